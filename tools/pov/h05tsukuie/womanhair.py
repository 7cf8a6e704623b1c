"""Her hair, in millimetres, round the head of womanhead.py: long, black, straight, parted
in the middle, a hood of it over the skull and down past her shoulders, open over the face,
hanging in heavy locks (ridges that run down it and wander a little)."""

import numpy as np

from assetgen.sculpt import ell, smax, smin

BOUNDS = ((-120, -380, -100), (120, 140, 130))
STEP = 1.2


def sdf(x, y, z, s):
    # the hood: the skull grown out a little and drawn down behind and beside the face
    d = smin(ell(x, y, z, (0, 30, 12), (80, 100, 96)), ell(x, y, z, (0, -150, 38), (105, 215, 62)), 40)
    # open over the face, and hollow inside where the head is
    d = smax(d, -ell(x, y, z, (0, -34, -112), (54, 84, 88)), 10)
    d = smax(d, -ell(x, y, z, (0, -60, 30), (62, 150, 52)), 6)
    # the parting, a shallow groove over the crown
    d = smax(d, -ell(x, y, z, (0, 128, -10), (2.5, 10, 60)), 2)
    # the locks: ridges running down, wandering as they fall
    wander = x + 4 * np.sin(y * 0.031 + z * 0.02) + 2.5 * np.sin(y * 0.07 + x * 0.05)
    return d + 1.4 * np.sin(wander * 0.55) + 0.8 * np.sin(wander * 1.3 + z * 0.2)
