"""A young man's head, in millimetres, the point between the eyes at the origin, the face
towards -z: an ordinary face, full young cheeks, a straight nose. What is wrong is set by
the row (the scene's head.inc places the eyes, teeth and hair to match):

    Grin  0 a shut mouth .. 1 the lips drawn back far past where a mouth ends, into the
          cheeks, the cheeks pushed up by it
    Roar  0 .. 1 the jaw dropped and the mouth torn open into a tall black hole
    Eyes  1 wide open; 0 no eyes, only shallow hollows of skin where they should be
    Nose  how much nose there is, 0 (a faint rise) .. 1
"""

import numpy as np

from assetgen.sculpt import cap, ell, smax, smin

BOUNDS = ((-94, -135, -112), (94, 122, 126))
STEP = 0.8


def mouth(s):
    """Half the mouth's width, and its line at the middle (mm)."""
    g, r = s.get("Grin", 0), s.get("Roar", 0)
    return 24 + 30 * g, -60 - 15 * r


def lens(x, y, cx, cy, half, up, down):
    """An almond in x-y: the opening between two lids, corners at cx +- half, the upper lid
    'up' above cy and the lower 'down' below it."""
    ru = (half * half + up * up) / (2 * up)
    rd = (half * half + down * down) / (2 * down)
    a = np.sqrt((x - cx) ** 2 + (y - (cy + up - ru)) ** 2) - ru
    b = np.sqrt((x - cx) ** 2 + (y - (cy - down + rd)) ** 2) - rd
    return np.maximum(a, b)


def sdf(x, y, z, s):
    g, r = s.get("Grin", 0), s.get("Roar", 0)
    e, n = s.get("Eyes", 1), s.get("Nose", 1)
    jd = 30 * r
    mw, my = mouth(s)
    ax = np.abs(x)
    # the skull, the face's mass and the jaw down to the chin
    d = ell(x, y, z, (0, 28, 22), (74, 90, 96))
    d = smin(d, ell(x, y, z, (0, -30 - 0.3 * jd, -12), (57, 60 + 0.3 * jd, 60)), 22)
    d = smin(d, smin(cap(ax, y, z, (50, -24, 12), (30, -84 - jd, -28), 14),
                     ell(x, y, z, (0, -93 - jd, -46), (22, 17, 21)), 12), 14)
    # the cheeks, full and young, pushed up and out by a grin; the cheekbones
    d = smin(d, smin(ell(ax, y, z, (39 + 3 * g, -31 + 7 * g, -47 - 3 * g), (22, 19 - 2 * g, 18)),
                     ell(ax, y, z, (47, -9, -44), (18, 12, 16)), 10), 12)
    # the brow, the rise of the mouth and its lips, the ears, the neck
    d = smin(d, cap(x, y, z, (-37, 17, -61), (37, 17, -61), 8.5), 12)
    d = smin(d, ell(x, y, z, (0, my, -68), (30 + 8 * g, 20 + 0.5 * jd, 22)), 12)
    lip = 1 - 0.6 * g                      # a grin stretches the lips thin
    d = smin(d, ell(x, y, z, (0, my + 4 + 2 * r, -86 + 2 * g), (mw * 0.78 + 6 * r, 3.6 * lip + 1, 5)), 4)
    d = smin(d, ell(x, y, z, (0, my - 4.5 - 14 * r, -85 + 3.5 * g), (mw * 0.5 + 6 * r, 4.4 * lip + 0.3, 4.5)), 5)
    d = smin(d, ell(ax, y, z, (75, -8, 14), (8, 27, 16)), 8)
    d = smin(d, cap(x, y, z, (0, -62, 28), (0, -230, 36), 45), 8)
    # the nose: its bridge, tip and wings
    d = smin(d, smin(cap(x, y, z, (0, 5, -68), (0, -27, -68 - 22 * n), 4 + 1.5 * n),
                     smin(ell(x, y, z, (0, -31.5, -71 - 17 * n), (5 + 1.2 * n, 4.6 + n, 6.5)),
                          ell(ax, y, z, (8.5 + n, -35, -73 - 7 * n), (4.4 + 1.4 * n, 4.4 + n, 6)), 8), 5), 5)
    # under the eyes a little fullness; the groove under the nose
    d = smin(d, ell(ax, y, z, (31, -13, -66), (13, 5, 6)), 5)
    d = smax(d, -cap(x, y, z, (0, -44, -86), (0, my + 5, -88), 2.0), 2.5)
    # the eyes' openings, almond shaped, wide; or shallow hollows where eyes should be
    if e > 0:
        opening = lens(ax, y, 32, 0.5, 16, 4.5 + 3 * e, 3.5 + 1.5 * e)
        d = smax(d, -np.maximum(opening, z + 60), 1.6)
        # the fold of the upper lid, tucked back under the brow
        d = smax(d, -cap(ax, y, z, (21, 10.5 + 2 * e, -70), (44, 8 + 2 * e, -64), 1.3), 2)
    else:
        d = smax(d, -ell(ax, y, z, (32, 1, -66), (15, 7, 8)), 7)
    # the nostrils
    d = smax(d, -ell(ax, y, z, (7.5, -37, -68 - 12 * n), (3 + n, 2.2, 5)), 1)
    # the creases from the nose's wings to the mouth's corners, deep in a grin
    d = smax(d, -cap(ax, y, z, (15, -38, -80), (mw + 2, my + 19 * g, -70 + 1.5 * g), 1 + 2.2 * g), 4)
    # the mouth's opening, a flat shape pushed back into the face
    if r > 0:
        q = np.sqrt((x / (22 + 12 * r)) ** 2 + ((y - my - 2) / (7 + 31 * r)) ** 2)
        hole = (q - 1) * (7 + 6 * r)
    else:
        k = np.minimum(ax, mw) / mw
        hole = (np.sqrt(np.maximum(ax - mw, 0) ** 2 + (y - my - 19 * g * k ** 2.4) ** 2)
                - (1.2 + 3.2 * g) * (1 - 0.88 * k * k) - 0.3)
    return smax(d, -np.maximum(hole, z + 52), 1.5)
