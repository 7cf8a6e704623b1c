"""Pictures of the asset pack, drawn with ImageMagick.

Each recipe paints onto a Canvas: a base (a colour, a gradient or a scene rendered
by POV-Ray), then layers of MVG shapes or image expressions (surfaces, glows),
then words, and last the look: grade, bloom, vignette and film grain.  All
randomness comes from a seed made from the file name, so a picture comes out the
same on every run.
"""

import math

from . import glyphs

W, H = 720, 1280

# Hands that fit a horror story, by file (with the package that installs each):
# a brush, a calligraphic one for titles, and a child's rounded longhand for the letter.
FONT_FILES = {
    "brush": ("/usr/share/fonts/truetype/kouzan-mouhitsu/kouzan-mouhitsu.ttf", "fonts-kouzan-mouhitsu"),
    "calligraphy": ("/usr/share/fonts/truetype/aoyagi-kouzan-t/AoyagiKouzanT.ttf", "fonts-aoyagi-kouzan-t"),
    "hand": ("/usr/share/fonts/truetype/kiloji/kiloji_b.ttf", "fonts-kiloji"),
}
# A character a hand leaves out is drawn in the first of these that has it; one that
# none of them has fails the row.
FALLBACKS = {"calligraphy": ("brush",), "brush": ("calligraphy",)}


def lerp(a, b, t):
    return a + (b - a) * t


def pt(x, y):
    return "%.1f,%.1f" % (x, y)


class Layer:
    def __init__(self, blur=0.0, compose="over"):
        self.blur = blur
        self.compose = compose
        self.ops = []

    def _style(self, fill, stroke, width, opacity, stroke_opacity=None):
        s = ["push graphic-context"]
        s.append("fill %s" % (fill or "none"))
        s.append("stroke %s" % (stroke or "none"))
        if stroke:
            s.append("stroke-width %.1f" % width)
            s.append("stroke-linecap round")
            s.append("stroke-linejoin round")
        if opacity != 1:
            s.append("fill-opacity %.3f" % opacity)
            if stroke:
                s.append("stroke-opacity %.3f" % (stroke_opacity if stroke_opacity is not None else opacity))
        return s

    def _emit(self, shape, fill=None, stroke=None, width=1.0, opacity=1.0):
        s = self._style(fill, stroke, width, opacity)
        s.append(shape)
        s.append("pop graphic-context")
        self.ops.append("\n".join(s))

    def rect(self, x0, y0, x1, y1, **kw):
        self._emit("rectangle %s %s" % (pt(x0, y0), pt(x1, y1)), **kw)

    def rrect(self, x0, y0, x1, y1, r, **kw):
        self._emit("roundrectangle %s %s %.1f,%.1f" % (pt(x0, y0), pt(x1, y1), r, r), **kw)

    def poly(self, pts, **kw):
        self._emit("polygon " + " ".join(pt(x, y) for x, y in pts), **kw)

    def polyline(self, pts, **kw):
        self._emit("polyline " + " ".join(pt(x, y) for x, y in pts), **kw)

    def line(self, x0, y0, x1, y1, **kw):
        self._emit("line %s %s" % (pt(x0, y0), pt(x1, y1)), **kw)

    def ellipse(self, cx, cy, rx, ry, a0=0, a1=360, **kw):
        self._emit("ellipse %s %.1f,%.1f %d,%d" % (pt(cx, cy), rx, ry, a0, a1), **kw)

    def circle(self, cx, cy, r, **kw):
        self.ellipse(cx, cy, r, r, **kw)

    def path(self, d, **kw):
        self._emit("path '%s'" % d, **kw)

    def mvg(self):
        return "\n".join(self.ops)

    def args(self, w, h):
        """The layer drawn on a clear w x h sheet and composited (convert arguments)."""
        if not self.ops:
            return []
        a = ["(", "-size", "%dx%d" % (w, h), "xc:none", "-draw", self.mvg()]
        if self.blur:
            a += ["-channel", "RGBA", "-blur", "0x%.1f" % self.blur, "+channel"]
        return a + [")", "-compose", self.compose, "-composite"]


class Canvas:
    """A picture being built: a base image, layers over it, words, then the look.

    The base is any ImageMagick image: a colour (xc:#000), a gradient, the file of a
    rendered scene, or an expression (a list of convert arguments) such as a figure
    laid over its set.  Layers are MVG drawings (Layer) or image expressions
    (textures, glows) composited in order.  The look (grade, bloom, vignette, grain)
    is applied to everything at the end, words included, so that they sit in the
    same light and grain as the picture.
    """

    def __init__(self, w, h, base):
        self.w, self.h = w, h
        self.base = base
        self.layers = []
        self.texts = []
        self.alpha = False
        self.look = dict(LOOK)
        self.temp_files = []      # rendered scenes to delete once the picture is written

    def layer(self, blur=0.0, compose="over"):
        layer = Layer(blur, compose)
        self.layers.append(layer)
        return layer

    def image(self, args, compose="over", opacity=1.0):
        """An image expression (a list of convert arguments making one image) as a layer."""
        self.layers.append(ImageLayer(args, compose, opacity))

    def text(self, text, size, fill="#d9d2c6", gravity="north", x=0, y=0,
             font="serif", shadow=True, stroke=None, stroke_width=0, kerning=0):
        self.texts.append(dict(text=text, size=size, fill=fill, gravity=gravity,
                               x=x, y=y, font=font, shadow=shadow,
                               stroke=stroke, stroke_width=stroke_width, kerning=kerning))

    def convert_args(self, fonts, seed):
        """Arguments for ImageMagick's convert, without the output file."""
        # The base is one image: a name (xc:, gradient:, a file) or an expression (a list).
        base = ["("] + self.base + [")"] if isinstance(self.base, list) else [self.base]
        a = ["-size", "%dx%d" % (self.w, self.h)] + base
        a += ["-resize", "%dx%d!" % (self.w, self.h)]
        if self.alpha:
            a += ["-alpha", "set"]
        for layer in self.layers:
            a += layer.args(self.w, self.h)
        a += ["-compose", "over"]
        for t in self.texts:
            a += text_args(t, fonts)
        return a + look_args(self.look, self.w, self.h, seed, self.alpha)


class ImageLayer:
    def __init__(self, expr, compose, opacity):
        self.expr, self.compose, self.opacity = expr, compose, opacity

    def args(self, w, h):
        a = ["("] + self.expr
        if self.opacity < 1:
            a += ["-alpha", "set", "-channel", "A", "-evaluate", "multiply", "%.3f" % self.opacity, "+channel"]
        return a + [")", "-compose", self.compose, "-composite"]


def text_args(t, fonts):
    """Words drawn with -annotate, each character in a font that has it.  fonts maps a
    key to (the -font argument, its file, its family in a collection)."""
    key = t["font"]
    def hand(k):
        return (k,) + fonts[k][1:]

    lines = glyphs.runs(t["text"], hand(key), [hand(k) for k in FALLBACKS.get(key, ())], "the words %r" % t["text"])
    common = ["-pointsize", str(t["size"]), "-kerning", str(t["kerning"]),
              "-interline-spacing", str(int(t["size"] * 0.25))]
    ink = ["-stroke", t["stroke"], "-strokewidth", str(t["stroke_width"])] if t["stroke"] else ["-stroke", "none"]
    passes = [(["-fill", "#000000c0", "-stroke", "none"], "+%d+%d" % (t["x"] + 3, t["y"] + 4))] if t["shadow"] else []
    passes.append((["-fill", t["fill"]] + ink, "%+d%+d" % (t["x"], t["y"])))
    a = []
    if all(run[0] == key for line in lines for run in line):
        for style, at in passes:
            a += ["-font", fonts[key][0]] + common + ["-gravity", t["gravity"]] + style + ["-annotate", at, t["text"]]
        return a + ["-gravity", "northwest"]
    # Another hand fills in: each line is set run by run on one baseline (a run shorter
    # in ascent is lowered by the difference), the lines centred one under the other,
    # and the block laid where -annotate would have put the words.
    top = max(glyphs.ascent(*fonts[k][1:]) for line in lines for k, _ in line)
    gap = int(t["size"] * 0.25)
    for style, at in passes:
        block = ["(", "+size", "-background", "none", "-gravity", "center"]
        for n, line in enumerate(lines):
            line = line or [(key, " ")]
            if n:
                block += ["-size", "1x%d" % gap, "xc:none", "+size"]
            block += ["("]
            for k, chars in line:
                drop = round((top - glyphs.ascent(*fonts[k][1:])) * t["size"])
                block += ["-font", fonts[k][0]] + common + style + ["label:" + chars.replace("%", "%%")]
                if drop:
                    block += ["-gravity", "north", "-splice", "0x%d" % drop, "-gravity", "center"]
            block += ["-gravity", "north", "+append", "-gravity", "center", ")"]
        block += ["-append", ")"]
        a += block + ["-gravity", t["gravity"], "-geometry", at, "-compose", "over", "-composite", "+geometry"]
    return a + ["-gravity", "northwest", "+background"]


# ---------------------------------------------------------------- the look

# The finishing chain every picture goes through, with its defaults; a table row
# overrides any of them by name (grain=0.06 vignette=0.4 ...).
LOOK = dict(
    exposure=1.0,      # brightness factor before anything else
    gamma=1.0,         # mid-tones: above 1 lifts them
    tint="",           # shadow:highlight colours of a duotone mixed in by tint_amount
    tint_amount=0.0,
    bloom=0.0,         # glow round the brightest parts (lamps, sun), 0 = none
    bloom_radius=14,
    vignette=0.45,     # darkening of the corners, 0 = none
    grain=0.055,       # film grain strength (standard deviation, fraction of full scale)
    grain_size=0.6,    # blur of the grain in pixels: larger is softer and costs fewer JPEG bytes
)


def look_args(look, w, h, seed, alpha):
    """Grade, bloom, vignette and grain, in this order."""
    L = {k: (float(v) if k != "tint" else v) for k, v in look.items()}
    a = []
    if alpha:
        # Buttons and the logo keep their edges clean: only grade and grain their colour.
        a += ["-channel", "RGB"]
    if L["exposure"] != 1:
        a += ["-evaluate", "multiply", "%.3f" % L["exposure"]]
    if L["gamma"] != 1:
        a += ["-gamma", "%.3f" % L["gamma"]]
    if L["tint"] and L["tint_amount"]:
        lo, hi = L["tint"].split(":")
        a += ["(", "+clone", "-colorspace", "gray", "-colorspace", "sRGB", "+level-colors", "%s,%s" % (lo, hi), ")",
              "-compose", "blend", "-define", "compose:args=%d" % int(L["tint_amount"] * 100), "-composite"]
    if alpha:
        a += ["+channel"]
    if L["bloom"] and not alpha:
        a += ["(", "+clone", "-level", "55%,100%", "-blur", "0x%.1f" % L["bloom_radius"],
              "-evaluate", "multiply", "%.3f" % L["bloom"], ")", "-compose", "screen", "-composite"]
    if L["vignette"] and not alpha:
        outer = int(255 * (1.0 - L["vignette"]))
        a += ["(", "-size", "%dx%d" % (int(w * 1.45), int(h * 1.25)),
              "radial-gradient:#ffffff-#%02x%02x%02x" % (outer, outer, outer),
              "-gravity", "center", "-crop", "%dx%d+0+0" % (w, h), "+repage", "-gravity", "northwest", ")",
              "-compose", "multiply", "-composite"]
    if L["grain"]:
        # Grey noise laid over with soft light: strongest in the mid-tones, as on film,
        # and enough to break up any gradient before the colours are reduced.
        a += ["(", "-size", "%dx%d" % (w, h), "xc:gray50", "-seed", str(seed),
              "-attenuate", "%.3f" % (L["grain"] * 10), "+noise", "Gaussian", "-colorspace", "gray"]
        if L["grain_size"]:
            a += ["-blur", "0x%.2f" % L["grain_size"]]
        a += [")", "-compose", "softlight" if not alpha else "overlay"]
        if alpha:
            a += ["-define", "compose:clip-to-self=true"]
        a += ["-composite"]
    return a + ["-compose", "over"]


# ---------------------------------------------------------------- surfaces

# Procedural surfaces drawn by ImageMagick: a base colour mottled by plasma, a relief
# of noise lit from one side (-shade) and, for grained materials, streaks drawn out
# by a motion blur.  One mechanism; the table says how much of each a surface has.
SURFACES = {
    #          mottle  mottle_blur  relief  relief_blur  streak  streak_angle  speckle
    "paper":    (0.10,  18,          0.22,   0.7,         0,      0,             0.03),
    "plaster":  (0.14,  30,          0.35,   1.2,         0,      0,             0.05),
    "concrete": (0.20,  12,          0.45,   0.9,         0,      0,             0.12),
    "asphalt":  (0.12,  8,           0.55,   0.5,         0,      0,             0.25),
    "wood":     (0.16,  10,          0.30,   0.6,         60,     90,            0.04),
    "rust":     (0.35,  6,           0.60,   0.8,         0,      0,             0.20),
    "cloth":    (0.08,  10,          0.40,   0.5,         14,     0,             0.02),
    "skin":     (0.08,  20,          0.15,   1.5,         0,      0,             0.02),
}


def surface(kind, w, h, colour, seed):
    """An image expression of a w x h patch of the surface in its base colour."""
    mottle, mblur, relief, rblur, streak, angle, speckle = SURFACES[kind]
    a = ["-size", "%dx%d" % (w, h), "xc:%s" % colour]
    # large stains: plasma, made grey and laid over with soft light
    a += ["(", "-size", "%dx%d" % (w, h), "-seed", str(seed), "plasma:gray50-gray50",
          "-colorspace", "gray", "-blur", "0x%d" % mblur, "-auto-level",
          "+level", "%d%%,%d%%" % (50 - mottle * 100, 50 + mottle * 100), ")",
          "-compose", "softlight", "-composite"]
    # relief: noise lit from the upper left
    a += ["(", "-size", "%dx%d" % (w, h), "xc:gray50", "-seed", str(seed + 1), "+noise", "Random",
          "-colorspace", "gray", "-blur", "0x%.1f" % rblur]
    if streak:
        a += ["-motion-blur", "0x%dx%d" % (streak, angle)]
    a += ["-shade", "120x40", "-auto-level", "+level", "%d%%,%d%%" % (50 - relief * 50, 50 + relief * 50), ")",
          "-compose", "overlay", "-composite"]
    if speckle:
        a += ["(", "-size", "%dx%d" % (w, h), "xc:gray50", "-seed", str(seed + 2),
              "-attenuate", "%.2f" % (speckle * 4), "+noise", "Impulse", "-colorspace", "gray", ")",
              "-compose", "softlight", "-composite"]
    return a + ["-compose", "over"]


# ---------------------------------------------------------------- figures

def man(L, cx, base, h, color="#050505", grin=False, eyes=False, hat=False, opacity=1.0):
    """A standing man seen from the front; base is the y of his feet."""
    hr = h * 0.068
    top = base - h
    hy = top + hr
    sh = top + h * 0.17        # shoulder line
    L.circle(cx, hy, hr, fill=color, opacity=opacity)
    L.poly([(cx - hr * 0.45, hy + hr * 0.8), (cx + hr * 0.45, hy + hr * 0.8),
            (cx + hr * 0.5, sh), (cx - hr * 0.5, sh)], fill=color, opacity=opacity)
    L.path("M %s Q %s %s L %s L %s L %s L %s L %s L %s Q %s %s Z" % (
        pt(cx - h * 0.13, sh + h * 0.05), pt(cx - h * 0.13, sh), pt(cx - h * 0.05, sh),
        pt(cx + h * 0.05, sh), pt(cx + h * 0.13, sh + h * 0.02),
        pt(cx + h * 0.16, top + h * 0.58), pt(cx + h * 0.11, top + h * 0.58),
        pt(cx + h * 0.1, base), pt(cx - h * 0.1, base),
        pt(cx - h * 0.16, top + h * 0.58), pt(cx - h * 0.15, sh + h * 0.08)),
        fill=color, opacity=opacity)
    L.poly([(cx - h * 0.01, top + h * 0.6), (cx + h * 0.01, top + h * 0.6),
            (cx + h * 0.015, base), (cx - h * 0.015, base)], fill="#000000", opacity=0.6)
    if hat:
        L.rect(cx - hr * 1.1, top - hr * 0.2, cx + hr * 1.1, top + hr * 0.35, fill=color, opacity=opacity)
        L.rect(cx - hr * 1.6, top + hr * 0.3, cx + hr * 1.6, top + hr * 0.45, fill=color, opacity=opacity)
    if eyes:
        for dx in (-0.38, 0.38):
            L.ellipse(cx + hr * dx, hy - hr * 0.1, hr * 0.16, hr * 0.09, fill="#f4f0e0")
    if grin:
        L.path("M %s Q %s %s Q %s %s Z" % (
            pt(cx - hr * 0.62, hy + hr * 0.28), pt(cx, hy + hr * 1.05), pt(cx + hr * 0.62, hy + hr * 0.28),
            pt(cx, hy + hr * 0.62), pt(cx - hr * 0.62, hy + hr * 0.28)), fill="#f1ead8")


def woman(L, cx, base, h, color="#060606", face=None, opacity=1.0):
    """A woman with long hanging hair and a long dress; face is a skin colour or None."""
    hr = h * 0.075
    top = base - h
    hy = top + hr
    L.path("M %s Q %s %s L %s L %s Q %s %s Z" % (
        pt(cx - hr * 1.15, hy), pt(cx, top - hr * 0.4), pt(cx + hr * 1.15, hy),
        pt(cx + hr * 1.5, top + h * 0.42), pt(cx - hr * 1.5, top + h * 0.42),
        pt(cx - hr * 1.3, hy + hr), pt(cx - hr * 1.15, hy)), fill=color, opacity=opacity)
    L.path("M %s L %s L %s L %s Z" % (
        pt(cx - h * 0.1, top + h * 0.2), pt(cx + h * 0.1, top + h * 0.2),
        pt(cx + h * 0.2, base), pt(cx - h * 0.2, base)), fill=color, opacity=opacity)
    if face:
        for k in (-1, 1):
            L.ellipse(cx + k * h * 0.14, top + h * 0.56, hr * 0.26, hr * 0.48, fill=face, opacity=opacity * 0.8)
        L.ellipse(cx, hy + hr * 0.15, hr * 0.62, hr * 0.85, fill=face, opacity=opacity)
        L.rect(cx - hr * 0.7, hy - hr * 0.85, cx + hr * 0.7, hy - hr * 0.05, fill=color, opacity=opacity)
        for dx in (-0.28, 0.28):
            L.ellipse(cx + hr * dx, hy + hr * 0.12, hr * 0.12, hr * 0.08, fill="#000000")
        # hair falling over one side of the face
        L.poly([(cx - hr * 0.75, hy - hr * 0.5), (cx + hr * 0.1, hy - hr * 0.4),
                (cx - hr * 0.2, hy + hr * 1.2), (cx - hr * 0.8, hy + hr * 1.1)], fill=color, opacity=opacity)


def old_woman(L, cx, base, h, color="#080807", hair="#b8b4aa", face=None):
    """A hunched old woman with a white bun and a stick."""
    hr = h * 0.085
    top = base - h
    L.path("M %s Q %s %s Q %s %s L %s Q %s %s Z" % (
        pt(cx - h * 0.05, top + h * 0.2), pt(cx + h * 0.3, top + h * 0.08), pt(cx + h * 0.34, top + h * 0.5),
        pt(cx + h * 0.36, top + h * 0.8), pt(cx + h * 0.3, base),
        pt(cx - h * 0.2, base), pt(cx - h * 0.25, top + h * 0.55), pt(cx - h * 0.05, top + h * 0.2)),
        fill=color)
    hx, hy = cx - h * 0.1, top + h * 0.22
    L.circle(hx, hy, hr, fill=face or color)
    L.ellipse(hx, hy - hr * 0.75, hr * 0.95, hr * 0.55, 180, 360, fill=hair)
    L.circle(hx + hr * 0.2, hy - hr * 1.2, hr * 0.42, fill=hair)
    if face:
        L.ellipse(hx - hr * 0.35, hy, hr * 0.16, hr * 0.08, fill="#000000")
        L.ellipse(hx + hr * 0.3, hy, hr * 0.16, hr * 0.08, fill="#000000")
        L.path("M %s Q %s %s" % (pt(hx - hr * 0.4, hy + hr * 0.5), pt(hx, hy + hr * 0.3),
                                 pt(hx + hr * 0.4, hy + hr * 0.5)), stroke="#000000", width=hr * 0.08)
    L.line(cx - h * 0.28, top + h * 0.5, cx - h * 0.36, base, stroke=color, width=h * 0.018)
    L.poly([(cx - h * 0.24, top + h * 0.42), (cx - h * 0.1, top + h * 0.38),
            (cx - h * 0.27, top + h * 0.55)], fill=color)


def face(L, cx, cy, s, skin="#bdb6a6", mood="blank", hair="#050505", eyes_color="#000000"):
    """A pale face of height 2*s; mood is blank, grin, scream or stare."""
    L.ellipse(cx, cy - s * 0.05, s * 1.0, s * 1.25, fill=hair)
    L.ellipse(cx, cy, s * 0.72, s * 0.98, fill=skin)
    for k in (-1, 1):
        L.path("M %s Q %s %s L %s Z" % (pt(cx + k * s * 0.55, cy - s * 0.7), pt(cx + k * s * 0.9, cy),
                                         pt(cx + k * s * 0.62, cy + s * 0.75), pt(cx + k * s * 0.4, cy - s * 0.3)),
               fill=hair)
    L.ellipse(cx, cy + s * 0.1, s * 0.6, s * 0.75, fill="#ffffff", opacity=0.06)
    ey = cy - s * 0.15
    if mood == "stare":
        for dx in (-0.3, 0.3):
            L.ellipse(cx + s * dx, ey, s * 0.15, s * 0.1, fill="#f0ece0")
            L.circle(cx + s * dx, ey, s * 0.055, fill=eyes_color)
    else:
        for dx in (-0.3, 0.3):
            L.ellipse(cx + s * dx, ey, s * 0.16, s * 0.12 if mood != "scream" else s * 0.17, fill=eyes_color)
            L.ellipse(cx + s * dx, ey + s * 0.03, s * 0.2, s * 0.09, fill="#000000", opacity=0.35)
    L.poly([(cx, cy - s * 0.05), (cx - s * 0.07, cy + s * 0.2), (cx + s * 0.07, cy + s * 0.2)],
           fill="#000000", opacity=0.18)
    my = cy + s * 0.48
    if mood == "grin":
        L.path("M %s Q %s %s Q %s %s Z" % (
            pt(cx - s * 0.5, my - s * 0.12), pt(cx, my + s * 0.45), pt(cx + s * 0.5, my - s * 0.12),
            pt(cx, my + s * 0.1), pt(cx - s * 0.5, my - s * 0.12)), fill="#1a0303")
        for i in range(-4, 5):
            x = cx + i * s * 0.085
            L.line(x, my + s * 0.02 - abs(i) * s * 0.012, x, my + s * 0.12 - abs(i) * s * 0.02,
                   stroke="#d8d0bc", width=s * 0.03)
    elif mood == "scream":
        L.ellipse(cx, my + s * 0.05, s * 0.2, s * 0.3, fill="#0a0000")
    else:
        L.line(cx - s * 0.18, my, cx + s * 0.18, my + s * 0.01, stroke="#2a1a1a", width=s * 0.04)
    # straight bangs hanging over the forehead, their lower edge ragged
    d = "M %s Q %s %s" % (pt(cx - s * 0.82, cy - s * 0.3), pt(cx, cy - s * 1.78), pt(cx + s * 0.82, cy - s * 0.3))
    for k in range(12, -1, -1):
        x = cx - s * 0.8 + k * s * 1.6 / 12
        y = cy - s * (0.36 if k % 2 else 0.5)
        d += " L %s" % pt(x, y)
    L.path(d + " Z", fill=hair)


def eye(L, cx, cy, s, iris="#3a2a1a", veins=True, rnd=None):
    """One wide-open eye of half-width s."""
    L.path("M %s Q %s %s Q %s %s Z" % (pt(cx - s, cy), pt(cx, cy - s * 0.95), pt(cx + s, cy),
                                       pt(cx, cy + s * 0.85), pt(cx - s, cy)), fill="#e4dccb")
    if veins and rnd:
        for _ in range(9):
            a = rnd.uniform(0, 2 * math.pi)
            r0 = s * 0.42
            x0, y0 = cx + math.cos(a) * s * 0.95, cy + math.sin(a) * s * 0.4
            x1, y1 = cx + math.cos(a) * r0, cy + math.sin(a) * r0 * 0.7
            L.line(x0, y0, x1, y1, stroke="#8a1010", width=s * 0.02, opacity=0.8)
    L.circle(cx, cy, s * 0.36, fill=iris)
    L.circle(cx, cy, s * 0.17, fill="#000000")
    L.circle(cx - s * 0.1, cy - s * 0.1, s * 0.05, fill="#ffffff", opacity=0.8)
    L.path("M %s Q %s %s" % (pt(cx - s * 1.05, cy), pt(cx, cy - s * 1.0), pt(cx + s * 1.05, cy)),
           stroke="#050303", width=s * 0.07)


def hand(L, cx, cy, s, color="#b9ab98", angle=0.0, opacity=1.0):
    """An open hand, palm towards the viewer, fingers up (rotated by angle)."""
    ca, sa = math.cos(angle), math.sin(angle)

    def r(x, y):
        return cx + x * ca - y * sa, cy + x * sa + y * ca

    L.poly([r(-s * 0.5, 0), r(s * 0.5, 0), r(s * 0.42, s * 0.75), r(-s * 0.38, s * 0.75)],
           fill=color, opacity=opacity)
    L.ellipse(*r(0, s * 0.05), s * 0.52, s * 0.45, fill=color, opacity=opacity)
    for i, (fx, fl) in enumerate(((-0.37, 0.95), (-0.12, 1.1), (0.13, 1.05), (0.36, 0.85))):
        x0, y0 = r(s * fx, -s * 0.1)
        x1, y1 = r(s * fx * 1.1, -s * fl)
        L.line(x0, y0, x1, y1, stroke=color, width=s * 0.2, opacity=opacity)
    x0, y0 = r(-s * 0.45, s * 0.3)
    x1, y1 = r(-s * 0.95, -s * 0.2)
    L.line(x0, y0, x1, y1, stroke=color, width=s * 0.22, opacity=opacity)


# ---------------------------------------------------------------- spaces

class Box:
    """A room or corridor in one-point perspective, seen from its open end."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1   # far wall

    def at(self, t):
        """Cross-section at depth t (0 = the picture's edge, 1 = the far wall)."""
        return (lerp(0, self.x0, t), lerp(0, self.y0, t), lerp(W, self.x1, t), lerp(H, self.y1, t))

    @staticmethod
    def depth(d):
        # Even steps in d look even in depth.
        return 1 - 1 / (1 + d)

    def wall_quad(self, side, ta, tb, va, vb):
        """Quad on a side wall between depths ta, tb and heights va, vb (0 top, 1 floor)."""
        pts = []
        for t, v in ((ta, va), (tb, va), (tb, vb), (ta, vb)):
            l, tp, r, b = self.at(t)
            x = l if side == "left" else r
            pts.append((x, lerp(tp, b, v)))
        return pts

    def draw(self, L, wall, floor, ceil, end, side_shade=0.0):
        l0, t0, r0, b0 = 0, 0, W, H
        L.poly([(l0, t0), (self.x0, self.y0), (self.x0, self.y1), (l0, b0)], fill=wall)
        L.poly([(r0, t0), (self.x1, self.y0), (self.x1, self.y1), (r0, b0)], fill=wall)
        if side_shade:
            L.poly([(r0, t0), (self.x1, self.y0), (self.x1, self.y1), (r0, b0)], fill="#000000", opacity=side_shade)
        L.poly([(l0, t0), (r0, t0), (self.x1, self.y0), (self.x0, self.y0)], fill=ceil)
        L.poly([(l0, b0), (r0, b0), (self.x1, self.y1), (self.x0, self.y1)], fill=floor)
        L.rect(self.x0, self.y0, self.x1, self.y1, fill=end)

    def floor_lines(self, L, n, color, opacity=0.5, width=1.5):
        for i in range(1, n):
            t = self.depth(i * 0.6)
            l, tp, r, b = self.at(t)
            L.line(l, b, r, b, stroke=color, width=width, opacity=opacity)

    def floor_planks(self, L, n, color, opacity=0.5):
        for i in range(n + 1):
            f = i / n
            L.line(lerp(0, W, f), H, lerp(self.x0, self.x1, f), self.y1, stroke=color, width=2, opacity=opacity)

    def ceiling_lights(self, L, G, n, color="#e8f0e0", glow_color="#b8d8c8", dead=()):
        for i in range(n):
            t = self.depth(0.35 + i * 0.7)
            l, tp, r, b = self.at(t)
            cx = (l + r) / 2
            half = (r - l) * 0.12
            th = max(2.0, (b - tp) * 0.012)
            if i in dead:
                L.rect(cx - half, tp + th, cx + half, tp + th * 2.5, fill="#30302c")
                continue
            L.rect(cx - half, tp + th, cx + half, tp + th * 2.5, fill=color)
            G.ellipse(cx, tp + th * 6, half * 2.2, th * 14, fill=glow_color, opacity=0.45)


def stairs(L, down, tread, riser, rail, n=12, vx=360):
    """A stairway seen from its top (down) or its foot (up)."""
    if down:
        y = 560.0
        for i in range(n):
            t = i / n
            hw = lerp(430, 70, t ** 0.8)
            dy_t = lerp(70, 8, t ** 0.7)
            dy_r = dy_t * 0.55
            L.poly([(vx - hw, y), (vx + hw, y), (vx + hw * 0.97, y + dy_t), (vx - hw * 0.97, y + dy_t)],
                   fill=tread, opacity=max(0.12, 1 - t * 1.05))
            y += dy_t
            L.poly([(vx - hw * 0.97, y), (vx + hw * 0.97, y), (vx + hw * 0.95, y + dy_r), (vx - hw * 0.95, y + dy_r)],
                   fill=riser, opacity=max(0.1, 1 - t * 1.05))
            y += dy_r
        return
    y = 1280.0
    for i in range(n):
        t = i / n
        hw = lerp(400, 90, t ** 0.8)
        dr = lerp(95, 18, t ** 0.7)
        dt = dr * 0.3
        L.poly([(vx - hw, y), (vx + hw, y), (vx + hw * 0.97, y - dr), (vx - hw * 0.97, y - dr)],
               fill=riser, opacity=max(0.15, 1 - t))
        y -= dr
        L.poly([(vx - hw * 0.97, y), (vx + hw * 0.97, y), (vx + hw * 0.95, y - dt), (vx - hw * 0.95, y - dt)],
               fill=tread, opacity=max(0.15, 1 - t))
        y -= dt


def window_frame(L, x0, y0, x1, y1, frame="#14120f", glass="#0b1422", cross=True, width=14):
    L.rect(x0, y0, x1, y1, fill=glass)
    L.rect(x0, y0, x1, y1, stroke=frame, width=width)
    if cross:
        L.line((x0 + x1) / 2, y0, (x0 + x1) / 2, y1, stroke=frame, width=width * 0.7)
        L.line(x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, stroke=frame, width=width * 0.7)


def door(L, x0, y0, x1, y1, color="#3a2f26", frame="#1c1612", open_=0.0, gap="#000000",
         knob="#8a7a5a", peephole=True, panels=True):
    """A door in its frame; open_ is the fraction of its width standing ajar."""
    L.rect(x0 - 24, y0 - 24, x1 + 24, y1, fill=frame)
    L.rect(x0, y0, x1, y1, fill=gap)
    w = x1 - x0
    if open_ > 0:
        # The leaf swings inwards: its free edge moves left and shrinks with perspective.
        edge = x1 - w * open_
        L.poly([(x0, y0), (edge, y0 + 18), (edge, y1 - 10), (x0, y1)], fill=color)
        L.poly([(x0, y0), (edge, y0 + 18), (edge, y1 - 10), (x0, y1)], fill="#000000", opacity=0.25)
        L.line(edge, y0 + 18, edge, y1 - 10, stroke="#000000", width=4)
        return edge
    L.rect(x0, y0, x1, y1, fill=color)
    if panels:
        L.rect(x0 + w * 0.15, y0 + 60, x1 - w * 0.15, y0 + (y1 - y0) * 0.45, stroke="#000000", width=4, opacity=0.35)
        L.rect(x0 + w * 0.15, y0 + (y1 - y0) * 0.52, x1 - w * 0.15, y1 - 60, stroke="#000000", width=4, opacity=0.35)
    L.circle(x1 - w * 0.1, (y0 + y1) / 2 + 20, 14, fill=knob)
    L.rect(x1 - w * 0.12, (y0 + y1) / 2 + 40, x1 - w * 0.08, (y0 + y1) / 2 + 62, fill="#000000", opacity=0.6)
    if peephole:
        L.circle((x0 + x1) / 2, y0 + (y1 - y0) * 0.28, 9, fill="#0a0a0a")
        L.circle((x0 + x1) / 2, y0 + (y1 - y0) * 0.28, 5, fill="#3a3f3a")
    return x1


def house(L, cx, base, w, h, color="#070708", lit=(), lit_color="#d6a040"):
    """A two-storey house from the street; lit lists the windows with light."""
    x0, x1 = cx - w / 2, cx + w / 2
    L.rect(x0, base - h, x1, base, fill=color)
    L.poly([(x0 - w * 0.08, base - h), (cx, base - h - w * 0.35), (x1 + w * 0.08, base - h)], fill=color)
    wins = [(0.18, 0.25), (0.62, 0.25), (0.18, 0.62), (0.62, 0.62)]
    for i, (fx, fy) in enumerate(wins):
        wx, wy = x0 + w * fx, base - h + h * fy - h * 0.12
        if i in lit:
            L.rect(wx, wy, wx + w * 0.2, wy + h * 0.18, fill=lit_color)
        else:
            L.rect(wx, wy, wx + w * 0.2, wy + h * 0.18, fill="#10141a")
    return wins


def pole(L, x, top, base, color="#050505"):
    L.rect(x - 7, top, x + 7, base, fill=color)
    L.rect(x - 40, top + 30, x + 40, top + 38, fill=color)
    L.rect(x - 30, top + 70, x + 30, top + 76, fill=color)


def wires(L, pts, color="#050505"):
    for dy in (0, 40):
        d = "M %s" % pt(pts[0][0], pts[0][1] + dy)
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            d += " Q %s %s" % (pt((xa + xb) / 2, max(ya, yb) + dy + 45), pt(xb, yb + dy))
        L.path(d, stroke=color, width=2.5)


def street_lamp(L, G, x, base, h, color="#0a0a0a", light="#e0d8a0", on=True):
    L.rect(x - 5, base - h, x + 5, base, fill=color)
    L.path("M %s Q %s %s" % (pt(x, base - h), pt(x, base - h - 40), pt(x + 50, base - h - 30)),
           stroke=color, width=8)
    L.ellipse(x + 52, base - h - 24, 20, 8, fill=light if on else "#2a2a24")
    if on:
        G.poly([(x + 40, base - h - 20), (x + 64, base - h - 20), (x + 150, base), (x - 40, base)],
               fill=light, opacity=0.22)
        G.ellipse(x + 52, base - h - 20, 70, 50, fill=light, opacity=0.5)


def fog(c, rnd, color="#8090a0", n=7, y0=700, y1=1280, opacity=0.12, blur=45):
    F = c.layer(blur=blur, compose="screen")
    for _ in range(n):
        F.ellipse(rnd.uniform(-50, W + 50), rnd.uniform(y0, y1), rnd.uniform(180, 380), rnd.uniform(40, 110),
                  fill=color, opacity=opacity)


def stains(L, rnd, n, x0, y0, x1, y1, color="#3a0606", opacity=0.5):
    for _ in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        L.ellipse(x, y, rnd.uniform(6, 30), rnd.uniform(5, 22), fill=color, opacity=opacity)
        if rnd.random() < 0.6:
            L.line(x, y, x + rnd.uniform(-3, 3), y + rnd.uniform(30, 120), stroke=color,
                   width=rnd.uniform(2, 6), opacity=opacity)
