"""The old woman's face, close: a very old woman's head with the teeth gone, the lips
drawn in over the gums and parting on a sound, the eyes wide in deep sockets (the
scene puts the eyeballs in, at the OLD build's eye centres)."""

from assetgen import faces

BOUNDS, STEP = faces.BOUNDS, 0.7


def sdf(x, y, z, s):
    return faces.sdf(x, y, z, faces.Face(faces.OLD, s))
