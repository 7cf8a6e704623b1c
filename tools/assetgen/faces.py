"""A human head as a distance function, for sculptures (sculpt.py).

One model for every face the episodes show close, so the care a face needs is taken
once: the skull and the jaw, brow, cheekbones and the soft cheeks over them, a nose
with its tip, wings and nostrils, lips round a mouth that can be shut, parted, drawn
back into a grin with the teeth bared or torn open, eyelids with their thickness and
fold over eyeballs the scene puts in, ears, the neck. Millimetres, the point between
the eyes at the origin, the face towards -z.

A sculpture picks a build and an expression and hands the row's settings over:

    from assetgen import faces
    BOUNDS, STEP = faces.BOUNDS, 0.6
    def sdf(x, y, z, s): return faces.sdf(x, y, z, faces.Face(faces.MAN, s))
    def declares(s): return faces.declares(faces.Face(faces.MAN, s), "H2")

The settings a face reads (capitalised, as the row gives them):

    Grin   0 .. 1  the lips drawn back far past where a mouth ends, the teeth bared
    Roar   0 .. 1  the jaw dropped and the mouth torn open into a tall black hole
    Smile  0 .. 1  a quiet smile, the corners drawn up, the cheeks lifted a little
    Part   0 .. 1  the lips parted (a breath, a whisper, a soft laugh), the teeth just seen
    Eyes   1 eyes in their lids (the scene puts the eyeballs in), 0 none: skin hollows
    Stare  0 .. 1  the lids drawn back off the iris, white above and below it
    Nose   how much nose there is, 0 (a faint rise) .. 1
    Tilt   the mouth a little higher on one side (mm at the right corner), for a face
           that is not a mirror of itself

`declares` gives the scene what it must place to match: the eyes' centres and radius,
the mouth's corners and opening, the arch the teeth stand on.
"""

import numpy as np

from .sculpt import cap, ell, smax, smin

# what a head stays inside, with its neck cut off under the jaw
BOUNDS = ((-92, -175, -112), (92, 128, 120))


class Build:
    """The proportions of a head (mm)."""

    def __init__(self, **k):
        # age: the flesh fallen off the bones and the teeth gone (0 .. 1); jawbody: the
        # lower jaw filled out between its angles and the chin
        self.age, self.jawbody = 0, 0
        self.__dict__.update(k)


MAN = Build(scale=1.0, brow=1.0, jaw=1.0, chin=1.0, nose=1.0, lips=0.85, cheek=0.9,
            eye_x=31.5, eye_z=-55.5, mouth_y=-63, mouth_w=24, apple=1.0, neck=47, jawbody=1)
WOMAN = Build(scale=0.93, brow=0.35, jaw=0.8, chin=0.8, nose=0.8, lips=1.15, cheek=1.1,
              eye_x=31.0, eye_z=-56.5, mouth_y=-61, mouth_w=22.5, apple=0.0, neck=39)
# a very old woman: small, the teeth gone so the chin has come up towards the nose and
# the lips are drawn in over the gums, the cheeks hollow, the eyes deep
OLD = Build(scale=0.9, brow=0.5, jaw=0.75, chin=0.86, nose=0.9, lips=0.5, cheek=0.55,
            eye_x=31.0, eye_z=-53.5, mouth_y=-58, mouth_w=18, apple=0.0, neck=33, jawbody=1, age=1)

EYE_R = 12.0


class Face:
    """A build with the row's settings, and what follows from them."""

    def __init__(self, build, s):
        b = self.b = build
        self.g = s.get("Grin", 0)
        self.r = s.get("Roar", 0)
        self.m = s.get("Smile", 0)
        self.o = s.get("Part", 0)
        self.e = s.get("Eyes", 1)
        self.st = s.get("Stare", 0)
        self.n = s.get("Nose", 1)
        self.tilt = s.get("Tilt", 0)
        self.jd = 34 * self.r                          # how far the jaw has dropped
        # the mouth: half its width, the line of its middle, how far the corners rise,
        # half the height of its opening at the middle
        self.mw = b.mouth_w + 18 * self.g + 3 * self.m - 4 * self.r
        self.my = b.mouth_y - 0.45 * self.jd
        self.lift = 14 * self.g + 4 * self.m - 3 * self.r
        self.open = 0.35 + 4.2 * self.g + 2.2 * self.o + 26 * self.r
        self.ex, self.ez = b.eye_x, b.eye_z

    def curve(self, x):
        """The line the lips meet along: its height at x (the corners drawn up)."""
        t = np.minimum(np.abs(x) / self.mw, 1)
        return self.my + self.lift * t ** 2.2 + self.tilt * np.clip(x / self.mw, -1, 1) * 0.5

    def half(self, x):
        """Half the opening's height at x, closing to the corners."""
        t = np.minimum(np.abs(x) / self.mw, 1)
        return self.open * (1 - t ** 2) ** 0.6


def lens(x, y, cx, cy, half, up, down, tilt=0.0):
    """An almond in x-y, signed distance (approximate): corners at cx +- half, the upper
    arc 'up' above cy and the lower 'down' below it; tilt raises the outer corner."""
    y = y - cy - tilt * (x - cx) / half
    x = x - cx
    ru = (half * half + up * up) / (2 * up)
    rd = (half * half + down * down) / (2 * down)
    a = np.sqrt(x ** 2 + (y + ru - up) ** 2) - ru
    b = np.sqrt(x ** 2 + (y - rd + down) ** 2) - rd
    return np.maximum(a, b)


def lid_heights(f):
    """How far the upper and lower lids stand from the eye's centre (mm)."""
    return 5.2 + 2.6 * f.st + 0.6 * f.e, 4.4 + 2.4 * f.st - 1.6 * f.m


def skull(x, y, z, f):
    b = f.b
    ax = np.abs(x)
    jd = f.jd
    # the cranium, the forehead's front, the temples flattened
    d = ell(x, y, z, (0, 30, 24), (75, 93, 99))
    d = smin(d, ell(x, y, z, (0, 42, -40), (62, 52, 40)), 18)
    d = smax(d, -ell(ax, y, z, (86, 22, -18), (16, 30, 30)), 14)
    # the brow ridge and the glabella between the brows
    d = smin(d, cap(ax, y, z, (6, 16, -70 - 2 * b.brow), (42, 17, -63), 6 + 1.5 * b.brow), 10)
    # the middle of the face (the upper jaw's mass), the cheekbones
    d = smin(d, ell(x, y, z, (0, -30, -26), (55, 52, 54)), 20)
    d = smin(d, ell(ax, y, z, (47, -12, -46), (15 + 2 * b.cheek, 10, 15)), 9)
    # the lower jaw: its angle, its line to the chin, the chin; all lowered when it drops
    ang = (56 * b.jaw + 4, -52 - 0.55 * jd, 6)
    front = (21, -103 * b.chin - 8 * (1 - b.chin) - jd, -44)
    d = smin(d, cap(ax, y, z, (58, -18, 12), ang, 12), 16)
    d = smin(d, cap(ax, y, z, ang, front, 10 + 2 * b.jaw), 14)
    d = smin(d, ell(x, y, z, (0, front[1] - 2, -49), (19 * b.chin + 3, 13, 17)), 12)
    # the body of the lower jaw between them, so the chin is not a ball hung under the mouth
    if b.jawbody:
        d = smin(d, ell(x, y, z, (0, -80 - 0.8 * jd, -30), (40 + 6 * b.jaw, 26 + 0.3 * jd, 34)), 18)
    # the neck, and the larynx at its front
    d = smin(d, cap(x, y, z, (0, -64, 28), (0, -240, 40), b.neck), 10)
    if b.apple:
        d = smin(d, ell(x, y, z, (0, -148 - 0.5 * jd, -20), (7, 12, 7)), 14)
    # the ears, and the hollow of the bowl in each
    ear = ell(ax, y, z, (76, -4, 14), (7, 29, 17))
    ear = smax(ear, -ell(ax, y, z, (83, -8, 12), (4, 14, 9)), 3)
    d = smin(d, ear, 5)
    return d


def soft_face(d, x, y, z, f):
    """The flesh over the bones: cheeks, the mound of the mouth, the lips, the chin."""
    b = f.b
    ax = np.abs(x)
    g, m, r = f.g, f.m, f.r
    mw, my, jd = f.mw, f.my, f.jd
    # the cheeks: young and full, bunched up and out under the eyes by a grin or a smile
    lift = 9 * g + 4 * m
    d = smin(d, ell(ax, y, z, (37 + 3 * g, -34 + lift, -51 - 3 * g), (21, 19 - 2 * g, 17 * b.cheek)), 13)
    d = smin(d, ell(ax, y, z, (mw - 3 + 2 * g, my + 13 + 6 * g, -66 - 2 * g), (11 + 3 * g, 10, 9)), 8)
    # the fullness under the eyes and their bags
    d = smin(d, ell(ax, y, z, (f.ex + 1, -10 + 2 * g, -64), (12, 4.5, 5)), 5)
    # the mound the teeth push the lips out on
    d = smin(d, ell(x, y, z, (0, my + 3, -70 + 2 * g + 7 * b.age), (32 + 6 * g, 22 + 0.55 * jd, 20)), 12)
    # the chin's pad over the bone
    d = smin(d, ell(x, y, z, (0, my - 34 - 0.6 * jd, -70), (15, 10, 11)), 8)
    # the lips, following the line they meet along
    c = f.curve(x)
    h = f.half(x)
    v = y - c
    t = np.minimum(ax / mw, 1)
    thin = (1 - 0.55 * g - 0.2 * m) * (1 - 0.45 * b.age)  # a grin stretches them thin; age draws them in
    up = (3.2 + 1.4 * b.lips) * thin
    lo = (3.8 + 2.0 * b.lips) * thin
    zl = -84.5 + 2.5 * g + 3.5 * r - (1 - b.nose) * 2 + 6 * b.age
    upper = ell(x, v, z, (0, h + up * 0.72, zl + 0.3 * t * 10), (mw * 0.98 + 1, up, 4.6))
    lower = ell(x, v, z, (0, -h - lo * 0.7, zl + 1.2 + 0.25 * t * 10 + 0.7 * r * 10), (mw * 0.86 + 1, lo, 5.2))
    d = smin(d, upper, 3.5)
    d = smin(d, lower, 4)
    # the bow of the upper lip: its two peaks and the groove between them
    d = smin(d, ell(ax, v, z, (3.8, h + up * 1.35, zl - 0.2), (3.5, 1.2, 2.5)), 1.5)
    return d


def carve(d, x, y, z, f):
    """What is cut into the face: the groove under the nose, the eyes, the nostrils,
    the creases of a smile, the mouth's opening."""
    b = f.b
    ax = np.abs(x)
    g, m = f.g, f.m
    mw, my = f.mw, f.my
    c = f.curve(x)
    h = f.half(x)
    # the groove from the nose down to the lip's bow, between its two ridges
    top = -44
    bow = my + f.open + 5
    # (with the teeth gone the lip has fallen back, and the ridges with it)
    back = 5 * b.age
    d = smax(d, -cap(x, y, z, (0, top, -86), (0, -52 + 8 * g, -89.5 + 2 * g + back), 1.6), 2.2)
    d = smin(d, smin(cap(x, y, z, (-4.2, top, -83.5), (-4.8, bow, -86.5 + back), 1.2),
                     cap(x, y, z, (4.2, top, -83.5), (4.8, bow, -86.5 + back), 1.2), 1), 1.8)
    # the fold under the lower lip, above the chin
    d = smax(d, -cap(x, y, z, (-12, my - 17 - 0.6 * f.jd, -80), (12, my - 17 - 0.6 * f.jd, -80), 1.6 + 1.2 * f.r), 5)
    # the creases from the nose's wings round the mouth, deep in a grin
    for k in (0, 1):
        a = (16 + k * 0, -36, -78)
        e = (mw + 4 + 3 * g, my + f.lift - 6 - 4 * k, -67 + 2 * g)
        d = smax(d, -cap(ax, y, z, a, e, 0.6 + 2.0 * g + 0.8 * m - 0.5 * k), 4)
    # the corners of the mouth pressed in
    d = smax(d, -ell(ax, y, z, (mw + 0.5, f.curve(np.array(mw)) - 0.5, -76 + 2 * g), (2.6, 3, 5)), 2)
    # the eyes
    d = eyes(d, x, y, z, f)
    # the nostrils, open underneath
    n = f.n
    d = smax(d, -ell(ax, y, z, (6.5 * b.nose + 1, -38.5, -76 - 9 * n * b.nose), (3.2 + n, 2.1, 4.5 + n)), 1.2)
    # the mouth's opening: between the lips, pushed back into the dark of the mouth
    ay = np.abs(y - c) - h
    hole = np.maximum(ay, ax - mw) if f.open > 0.5 else np.sqrt(np.maximum(ax - mw, 0) ** 2 + (y - c) ** 2) - h - 0.25
    depth = -74 + 2 * g if f.open > 0.5 else -79
    return smax(d, -np.maximum(hole, z - depth), 1.2 if f.open > 0.5 else 0.9)


def nose(d, x, y, z, f):
    b = f.b
    ax = np.abs(x)
    n = f.n * b.nose
    tip = -73 - 17 * n
    d = smin(d, smin(cap(x, y, z, (0, 6, -70), (0, -27, tip + 3), 4.5 + 1.5 * n),
                     smin(ell(x, y, z, (0, -32, tip + 1), (5.5 + 1.5 * n, 5 + n, 6.5)),
                          ell(ax, y, z, (9 + 2.5 * n, -35.5, -74 - 4 * n), (4.6 + 1.4 * n, 4.6 + n, 6.5)), 6), 5), 6)
    # the columella between the nostrils, meeting the lip
    return smin(d, cap(x, y, z, (0, -35, tip + 3), (0, -41, -83), 2.6), 3)


def eyes(d, x, y, z, f):
    """The eyes' openings in their lids over the eyeballs (which the scene puts in),
    or, with Eyes 0, shallow hollows of skin where eyes should be."""
    ax = np.abs(x)
    ex, ez = f.ex, f.ez
    if f.e <= 0:
        return smin(smax(d, -ell(ax, y, z, (ex, 1, -64), (15, 7, 8)), 7), ell(ax, y, z, (ex, 1, -58), (13, 6, 6)), 6)
    rho = np.sqrt((ax - ex) ** 2 + y ** 2 + (z - ez) ** 2)
    # room for the eyeball: its socket hollowed out of the face
    socket = ell(ax, y, z, (ex, 0.5, ez - 9), (17, 12.5, 12))
    d = smax(d, -socket, 4)
    # the lids: a shell over the eyeball, as thick as a lid is, filling the socket
    shell = np.abs(rho - (EYE_R + 1.35)) - 1.2
    d = smin(d, np.maximum(shell, socket - 1.5), 2.2)
    # the opening between the lids, the outer corner a little higher
    up, down = lid_heights(f)
    opening = lens(ax, y, ex + 0.5, 0.2, 14, up, down, tilt=1.2)
    d = smax(d, -np.maximum(opening, z - ez), 0.7)
    # the fold over the upper lid, a little above its edge
    fold = lens(ax, y, ex + 1, 1.2, 15.5, up + 3.2 - 0.8 * f.st, 1, tilt=1.4)
    band = np.maximum(np.abs(fold) - 0.45, -(y - 1.5))
    d = smax(d, -np.maximum(band, rho - EYE_R - 4.5), 1.0)
    # the inner corner, the small pink fold in it
    return smin(d, ell(ax, y, z, (ex - 13.2, -0.6, ez - 9.5), (1.6, 1.8, 1.8)), 0.8)


def aged(d, x, y, z, f):
    """What the years do: the cheeks hollow under the bones, the jowls hang, the folds
    from the nose and under the eyes deepen, the brow lined, the mouth puckered round,
    the cords of the neck stand out."""
    a = f.b.age
    ax = np.abs(x)
    mw, my = f.mw, f.my
    d = smax(d, -ell(ax, y, z, (39, -40, -71), (14, 17, 12)), 8 * a)
    d = smin(d, ell(ax, y, z, (mw + 9, my - 13, -57), (11, 11, 10)), 9 * a)
    for k in range(2):
        d = smax(d, -cap(ax, y, z, (15, -33, -77 + 2 * k), (mw + 6, my - 10 - 4 * k, -66), 1.1 * a), 3)
    d = smax(d, -cap(ax, y, z, (f.ex - 13, -12, -66), (f.ex + 11, -15, -60), 0.9 * a), 2.5)
    # lines across the brow, wavering
    w = np.clip((y - 16) / 8, 0, 1) * np.clip((58 - y) / 8, 0, 1) * (z < -30)
    w = w * np.clip((48 - ax) / 14, 0, 1)
    d = d + a * 0.12 * w * (0.5 + 0.5 * np.sin(x * 0.07 + y * 0.13)) * np.sin(y * 0.8 + 0.5 * np.sin(x * 0.06))
    # the pucker round a mouth with no teeth behind it
    r = np.sqrt(x ** 2 + 1.6 * (y - my) ** 2)
    w = np.clip((r - mw * 0.8) / 3, 0, 1) * np.clip((mw * 1.3 - r) / 4, 0, 1) * (z < -60)
    d = d + a * 0.08 * w * np.sin(np.arctan2(y - my, x) * 28)
    # the cords of the neck, from behind the ears down to the hollow of the throat
    return smin(d, cap(ax, y, z, (50, -45, 18), (12, -165, -1), 6 * a), 10)


def sdf(x, y, z, f):
    k = f.b.scale
    x, y, z = x / k, y / k, z / k
    d = skull(x, y, z, f)
    d = nose(d, x, y, z, f)
    d = soft_face(d, x, y, z, f)
    d = carve(d, x, y, z, f)
    if f.b.age:
        d = aged(d, x, y, z, f)
    return d * k


def declares(f, prefix):
    """What the scene places to match this face, as POV-Ray values in metres."""
    k = f.b.scale / 1000
    up, down = lid_heights(f)
    c = f.curve(np.array(0.0))
    return {
        prefix + "_EyeL": (-f.ex * k, 0, f.ez * k),
        prefix + "_EyeR": (f.ex * k, 0, f.ez * k),
        prefix + "_EyeRad": EYE_R * k,
        prefix + "_LidUp": up * k,
        prefix + "_LidDown": down * k,
        prefix + "_MouthW": f.mw * k,
        prefix + "_MouthY": float(c) * k,
        prefix + "_MouthLift": f.lift * k,
        prefix + "_MouthOpen": f.open * k,
        prefix + "_Scale": f.b.scale,
    }


def on_surface(f, dirs, centre=(0, 20, 10), far=160.0):
    """Where rays from inside the skull along dirs (unit, n x 3) leave the face (mm)."""
    c = np.asarray(centre, float)
    lo, hi = np.zeros(len(dirs)), np.full(len(dirs), far)
    for _ in range(32):
        mid = (lo + hi) / 2
        p = c + dirs * mid[:, None]
        inside = sdf(p[:, 0], p[:, 1], p[:, 2], f) < 0
        lo, hi = np.where(inside, mid, lo), np.where(inside, hi, mid)
    return c + dirs * hi[:, None]


def pulled_hair(f, n, seed, points=6, lift=1.2):
    """Hair pulled back tight to a bun: n strands from the hairline over the skull to the
    back of the head, each as points lying lift mm above the skin; metres, a list."""
    rnd = np.random.RandomState(seed)
    a = np.radians(-88 + 176 * (np.arange(n) + rnd.rand(n)) / n)
    # the hairline high on the brow, coming down to the tops of the ears
    e = np.radians(24 - 29 * (a / np.radians(88)) ** 2 + 3 * rnd.rand(n))
    start = np.stack([np.sin(a) * np.cos(e), np.sin(e), -np.cos(a) * np.cos(e)], axis=1)
    end = np.array([0, 0.55, 0.83]) + np.stack([(rnd.rand(n) - 0.5) * 0.2, np.zeros(n), np.zeros(n)], axis=1)
    out = []
    for j in range(points):
        t = j / (points - 1)
        d = start * (1 - t) + end * t + np.array([0, 0.3, 0]) * np.sin(np.pi * t)
        d /= np.linalg.norm(d, axis=1)[:, None]
        # each strand comes out of the skin at the hairline and lies on the hair after it
        rise = min(1.0, 3 * t)
        p = on_surface(f, d) + d * (rise * (lift + 0.6 * rnd.rand(n)[:, None]) + 0.8 * np.sin(np.pi * t) - 0.3 * (1 - rise))
        out.append(p)
    pts = np.stack(out, axis=1).reshape(-1, 3) / 1000
    return [tuple(v) for v in pts]

