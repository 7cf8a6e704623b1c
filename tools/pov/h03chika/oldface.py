"""The old woman's head: the shared human head (assetgen/faces.py) in a very old woman's
build, toothless, the point between the eyes at the origin, the face towards -z, mm.
The row sets how her face is:

    Part   0 .. 1  the mouth a little open over the gums, without a breath
    Roar   0 .. 1  the jaw hung down, the mouth a dark hole (the ending)
    Stare  0 .. 1  the lids drawn back, the white round the iris

The scene reads where her eyes and mouth are from the declarations (OW_...).
"""

from assetgen import faces

BOUNDS = faces.BOUNDS
STEP = 0.6


def face(s):
    return faces.Face(faces.OLD, s)


def sdf(x, y, z, s):
    return faces.sdf(x, y, z, face(s))


def declares(s):
    d = faces.declares(face(s), "OW")
    # her hair, pulled back: 520 strands of 6 points each, on her skull
    d["OW_Hair"] = faces.pulled_hair(face(s), 520, 17, lift=2.2)
    return d
