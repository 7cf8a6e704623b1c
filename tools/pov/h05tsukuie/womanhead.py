"""Her head, in millimetres, the face towards -z, the point between the eyes at the origin:
a young woman's face, narrow at the chin, a small straight nose, the lips a little full;
the eyes in their lids (the shared head's, assetgen/faces.py) a little deep under a soft
brow, the scene puts the eyeballs in. The row sets her face:

    Smile  0 the mouth at rest .. 1 its corners drawn up into the cheeks, the cheeks lifted
    Stare  below 0 the lids heavy over the eyes, 0 as they are

The scene reads where her eyes and mouth are from the declarations (W5_...).
"""

import numpy as np

from assetgen import faces
from assetgen.sculpt import cap, ell, smax, smin

BOUNDS = ((-80, -190, -100), (80, 130, 110))
STEP = 0.6

# the eyes' centres (the lids' origin is moved there), the line of the lips
EYE_Y, EYE_X, EYE_Z = 11.0, 31.0, -59.5
MOUTH_Y = -51.5


def lids(s):
    """The shared head's eye settings for her eyes: where they are, how heavy the lids."""
    f = faces.Face(faces.WOMAN, {"Smile": s.get("Smile", 0.5), "Stare": s.get("Stare", 0)})
    f.ex, f.ez = EYE_X, EYE_Z
    return f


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
    d = smin(d, ell(x, y, z, (0, -47.5, -81.5), (16, 3.8, 5)), 4)
    d = smin(d, ell(x, y, z, (0, -55.5, -80.5), (13.5, 4.6, 5)), 4)
    # the nose: bridge, tip, small wings
    d = smin(d, smin(cap(x, y, z, (0, 6, -66), (0, -24, -80), 4.5),
                     smin(ell(x, y, z, (0, -28, -82), (5.5, 5, 6)),
                          ell(ax, y, z, (8, -31, -74), (4.5, 4.2, 5.5)), 6), 4), 5)
    # the eyes in their lids
    d = faces.eyes(d, x, y - EYE_Y, z, lids(s))
    # the nostrils, the groove under the nose
    d = smax(d, -ell(ax, y, z, (6, -33, -76), (1.9, 1.2, 3)), 1)
    d = smax(d, -cap(x, y, z, (0, -36, -83), (0, -44, -85), 1.8), 2)
    # where the lips meet: only a shallow crease, deeper at the corners, which the smile
    # draws up and presses in
    k = np.minimum(ax, 17) / 17
    line = np.sqrt(np.maximum(ax - 17, 0) ** 2 + (y - MOUTH_Y - (0.5 + 3.5 * m) * k ** 2.2) ** 2) - 0.35 - 0.25 * k
    d = smax(d, -np.maximum(line, z + 78.5 - 2.5 * k), 0.8)
    return smax(d, -ell(ax, y, z, (18, MOUTH_Y + 0.5 + 3.5 * m, -74), (2, 2.6, 4)), 1.5)


def declares(s):
    f = lids(s)
    up, down = faces.lid_heights(f)
    return {
        "W5_EyeL": (-EYE_X / 1000, EYE_Y / 1000, EYE_Z / 1000),
        "W5_EyeR": (EYE_X / 1000, EYE_Y / 1000, EYE_Z / 1000),
        "W5_EyeRad": faces.EYE_R / 1000,
        "W5_LidUp": up / 1000,
        "W5_LidDown": down / 1000,
        "W5_MouthW": 0.019,
        "W5_MouthY": MOUTH_Y / 1000,
    }
