"""Her head, in millimetres, the face towards -z, the eyes at y = 11: a young woman's face,
narrow at the chin, a small straight nose, the lips a little full, the eyes deep under a
soft brow. The row sets how far she smiles:

    Smile  0 the mouth at rest .. 1 its corners drawn up into the cheeks, the cheeks lifted
"""

import numpy as np

from assetgen.sculpt import cap, ell, smax, smin

BOUNDS = ((-80, -190, -100), (80, 130, 110))
STEP = 0.8


def sdf(x, y, z, s):
    m = s.get("Smile", 0.5)
    ax = np.abs(x)
    # the skull, the face, the narrow jaw and the chin, the neck
    d = ell(x, y, z, (0, 30, 10), (70, 90, 88))
    d = smin(d, ell(x, y, z, (0, -26, -14), (58, 70, 62)), 20)
    d = smin(d, cap(ax, y, z, (40, -20, 6), (20, -82, -30), 12), 14)
    d = smin(d, ell(x, y, z, (0, -90, -42), (20, 15, 18)), 12)
    d = smin(d, cap(x, y, z, (0, -70, 20), (0, -190, 28), 40), 14)
    # the cheeks, lifted by the smile; the cheekbones
    d = smin(d, ell(ax, y, z, (34, -24 + 5 * m, -50), (20, 17, 16)), 12)
    d = smin(d, ell(ax, y, z, (42, -4, -46), (17, 11, 15)), 10)
    # a soft brow, the mouth's rise and the lips
    d = smin(d, cap(x, y, z, (-32, 22, -62), (32, 22, -62), 7), 14)
    d = smin(d, ell(x, y, z, (0, -52, -66), (26, 18, 20)), 12)
    d = smin(d, ell(x, y, z, (0, -47, -82), (17, 4.2, 5)), 4)
    d = smin(d, ell(x, y, z, (0, -56, -81), (14, 4.8, 5)), 4)
    # the nose: bridge, tip, small wings
    d = smin(d, smin(cap(x, y, z, (0, 6, -66), (0, -24, -80), 4.5),
                     smin(ell(x, y, z, (0, -28, -82), (5.5, 5, 6)),
                          ell(ax, y, z, (8, -31, -74), (4.5, 4.2, 5.5)), 6), 4), 5)
    # the sockets, deep, the eyes far back in them (the scene puts the eyes in)
    d = smax(d, -ell(ax, y, z, (31, 11, -74), (15, 10, 12)), 6)
    # the nostrils, the groove under the nose
    d = smax(d, -ell(ax, y, z, (6.5, -32, -76), (2.6, 2, 4)), 1)
    d = smax(d, -cap(x, y, z, (0, -36, -83), (0, -44, -85), 1.8), 2)
    # the line of the lips, its corners drawn up
    k = np.minimum(ax, 19) / 19
    line = np.sqrt(np.maximum(ax - 19, 0) ** 2 + (y + 51.5 - (1 + 4 * m) * k ** 2.2) ** 2) - 0.55 * (1 - 0.75 * k * k) - 0.15
    return smax(d, -np.maximum(line, z + 74), 1.2)
