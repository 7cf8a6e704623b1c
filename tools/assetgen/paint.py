"""Pictures of the asset pack, drawn with ImageMagick.

Each recipe paints onto a Canvas: a base (a colour, a gradient or a scene rendered
by POV-Ray), then layers of MVG shapes or image expressions (surfaces, glows),
then words, and last the look: grade, bloom, vignette and film grain.  All
randomness comes from a seed made from the file name, so a picture comes out the
same on every run.
"""

from . import glyphs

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

    def line(self, x0, y0, x1, y1, **kw):
        self._emit("line %s %s" % (pt(x0, y0), pt(x1, y1)), **kw)

    def ellipse(self, cx, cy, rx, ry, a0=0, a1=360, **kw):
        self._emit("ellipse %s %.1f,%.1f %d,%d" % (pt(cx, cy), rx, ry, a0, a1), **kw)

    def circle(self, cx, cy, r, **kw):
        self.ellipse(cx, cy, r, r, **kw)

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
# by a motion blur.  One mechanism; the table says how much of each a surface has
# (the letter's paper and the logo's seal; the buttons' lacquered wood).
SURFACES = {
    #          mottle  mottle_blur  relief  relief_blur  streak  streak_angle  speckle
    "paper":    (0.10,  18,          0.22,   0.7,         0,      0,             0.03),
    "wood":     (0.16,  10,          0.30,   0.6,         60,     90,            0.04),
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

