"""Her hand, in millimetres: a thin woman's right hand raised from the wrist, the palm
towards -z (to whoever stands below the window), the fingers bent down towards it, as a
hand calls someone in; the forearm runs back and down into the dark. The wrist is at the
origin, the fingers point up (+y), the thumb is at +x. The row sets how far it beckons:

    Curl  0 the fingers straight up .. 1 bent down into the palm
"""

import numpy as np

from assetgen.sculpt import cap, ell, smin

BOUNDS = ((-60, -260, -90), (70, 200, 130))
STEP = 0.7

# the fingers from the thumb's side: knuckle x, knuckle y, the three bones' lengths, radius
FINGERS = ((24, 86, (46, 28, 22), 8.4), (8, 91, (50, 31, 23), 8.6),
           (-8, 88, (47, 29, 22), 8.2), (-23, 80, (37, 23, 19), 7.2))


def finger(x, y, z, base, bones, r, curl, splay):
    """One finger from its knuckle, each joint bent towards the palm (-z) a little more."""
    d = np.full(x.shape, 1e9)
    p = np.array(base, float)
    angle = 0.0
    for k, length in enumerate(bones):
        angle += curl * (0.45, 0.9, 0.7)[k]
        step = np.array((np.sin(splay) * np.cos(angle), np.cos(splay) * np.cos(angle), -np.sin(angle))) * length
        q = p + step
        rk = r * (1 - 0.12 * k)
        d = smin(d, cap(x, y, z, p, q, rk), 4)
        # the pad at each joint, on the palm's side
        d = smin(d, ell(x, y, z, p + step * 0.5 + np.array((0, 0, -rk * 0.2)), (rk * 0.9, length * 0.5, rk * 0.8)), 4)
        p = q
    return d


def sdf(x, y, z, s):
    curl = np.radians(70) * s.get("Curl", 0.7)
    # the forearm, thin, back and down into the dark; the wrist flattened
    d = cap(x, y, z, (0, -10, 4), (4, -250, 95), 21)
    d = smin(d, ell(x, y, z, (0, -4, 2), (26, 20, 15)), 8)
    # the palm, its heel and the mound under the thumb
    d = smin(d, ell(x, y, z, (1, 46, 0), (38, 46, 13)), 10)
    d = smin(d, ell(x, y, z, (20, 22, -6), (15, 24, 11)), 8)
    d = smin(d, ell(x, y, z, (-18, 24, -4), (13, 22, 10)), 8)
    for i, (fx, fy, bones, r) in enumerate(FINGERS):
        d = smin(d, finger(x, y, z, (fx, fy, 0), bones, r, curl * (1 + 0.12 * i), np.radians(-6 + 4 * i)), 5)
    # the thumb, out from the palm's side and bent in a little
    d = smin(d, cap(x, y, z, (26, 14, -4), (44, 46, -14), 10), 6)
    d = smin(d, cap(x, y, z, (44, 46, -14), (48, 72, -24), 8.5), 4)
    return smin(d, cap(x, y, z, (48, 72, -24), (47, 90, -32), 7.5), 3)
