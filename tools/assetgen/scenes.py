"""The places and moments the pictures show.

A scene function takes the canvas, the row's parameters (strings from the
table), a seeded random generator and the row's words, and paints.  A
background carries no words; titles, credits, buttons, the logo and the letter
place their own.

`rendered` is the recipe of every picture that shows a real place or thing: a
POV-Ray scene from tools/pov/, finished by the look.  The letter is drawn.
"""

from . import figure, paint, render, sculpt


def grad(top, bottom):
    return "gradient:%s-%s" % (top, bottom)


def colours(p, key, default):
    return p.get(key, default).split(":")


def flag(p, key):
    return p.get(key, "0") not in ("0", "", "no")


# ---------------------------------------------------------------- rendered scenes

def pov_settings(p):
    """The row's settings meant for the scene: those whose names begin with a capital."""
    return {k: v for k, v in p.items() if k[:1].isupper()}


def render_base(c, p):
    """Make the canvas's base the POV-Ray scene the row names (scene=folder/name); with
    fig_ keys its figure is finished apart and laid back in (figure.py)."""
    if figure.wanted(p):
        figure.composite(c, p, pov_settings(p))
        return
    # sculpt=head: the scene's sculptures made into meshes first (sculpt.py); soft=2
    # renders at half the size, so the picture comes out soft, as if a little out of focus
    includes = [sculpt.make(p["scene"], p["sculpt"].split(","), pov_settings(p))] if "sculpt" in p else []
    c.temp_files += includes
    soft = float(p.get("soft", 1))
    path = render.render(p["scene"], int(c.w / soft), int(c.h / soft), pov_settings(p), includes=includes)
    c.temp_files.append(path)
    c.base = path


def rendered(c, p, rnd, words):
    """A scene rendered by POV-Ray, as it is; the look finishes it."""
    render_base(c, p)
    if "haze" in p:
        # Depth haze, thickest where the picture is farthest: a soft band of the haze
        # colour over the horizon line at y (fraction of the height).
        colour, y = p["haze"].split(":")
        y = float(y) * c.h
        F = c.layer(blur=60, compose="screen")
        F.rect(-50, y - c.h * 0.08, c.w + 50, y + c.h * 0.08, fill=colour, opacity=0.5)


def letter_sheet(c, p, rnd, words):
    """A letter held open in a dim entry: a sheet unfolded from four, its panels
    tilted a little against each other at the creases, lit from behind the reader's
    left; the words in a child's hand, in ink that has bled into the fibres.  The
    words are what is written, in columns from right to left (vertical writing): each
    word of the row is one column."""
    w, h = 590, 760                          # the sheet, above the message window
    x0, y0 = 62, 14
    # the entry behind it: a dark steel door out of focus, the kitchen's light on the left
    c.base = grad(*colours(p, "bg", "#0a0a0a:#121110"))
    B = c.layer(blur=40)
    B.rect(470, -40, 780, 1320, fill="#1a1c1c", opacity=0.8)
    B.rect(455, -40, 470, 1320, fill="#050505", opacity=0.8)
    G = c.layer(blur=120, compose="screen")
    G.ellipse(-40, 300, 260, 700, fill=p.get("light", "#4a4436"), opacity=0.55)
    seed = zlib_seed(words, 1)
    sheet = paint.surface("paper", w, h, p.get("paper", "#d2cbbb"), seed)
    ink = child_hand(words, w, h, rnd, p.get("ink", "#b80e0c"), seed + 7)
    S = c.layer(blur=16)
    S.poly([(x0 + 14, y0 + 30), (x0 + w + 24, y0 + 18), (x0 + w + 18, y0 + h + 36), (x0 + 6, y0 + h + 26)],
           fill="#000000", opacity=0.75)
    c.image(sheet + ["("] + folds(w, h) + [")", "-compose", "overlay", "-composite",
                     "("] + ink + [")", "-compose", "multiply", "-composite",
                     "-background", "none", "-rotate", p.get("tilt", "-2"),
                     "-gravity", "northwest", "-geometry", "+%d+%d" % (x0 - 10, y0)])
    # the light: weak, from the upper left, gone by the lower right corner
    D = c.layer(blur=140, compose="multiply")
    D.rect(-200, -200, 920, 1480, fill="#3c3c3c")
    D.ellipse(40, 160, 360, 460, fill="#bcb8b0")
    c.look.update(vignette=0.6, grain=0.05)


def zlib_seed(words, k):
    import zlib
    return (zlib.crc32("|".join(words).encode()) + k) % 100000


def folds(w, h):
    """The shading of a sheet unfolded from four (an image expression around mid grey,
    for overlay): the two halves left and right meet in a valley, the top and bottom
    in a ridge, so each panel takes the light a little differently and the light
    steps at each crease, which shows as a dark and a light line."""
    fx = ("0.5 + (i < w/2 ? 0.07 - 0.06*i/(w/2) : -0.08 + 0.05*(i-w/2)/(w/2))"
          " + (j < h/2 ? 0.05*j/(h/2) : -0.07 + 0.03*(j-h/2)/(h/2))")
    return ["-size", "%dx%d" % (w, h), "xc:gray50", "-fx", fx, "-blur", "0x0.8",
            "-fill", "gray22", "-draw", "line %d,0 %d,%d" % (w // 2 + 1, w // 2 + 1, h),
            "-fill", "gray76", "-draw", "line %d,0 %d,%d" % (w // 2 - 1, w // 2 - 1, h),
            "-fill", "gray74", "-draw", "line 0,%d %d,%d" % (h // 2 - 1, w, h // 2 - 1),
            "-fill", "gray26", "-draw", "line 0,%d %d,%d" % (h // 2 + 1, w, h // 2 + 1),
            "-blur", "0x0.6"]


def child_hand(columns, w, h, rnd, ink, seed):
    """A child's writing in vertical columns filling a w x h sheet (convert arguments
    for the ink as colour over transparency): each character in a rounded longhand,
    bent out of shape on its own (a warp of its grid, strokes wobbling), of uneven
    size and slant, drifting off its column; the ink bled along the paper's fibres
    and unevenly loaded."""
    font = paint.FONT_FILES["hand"][0]
    m = ["-size", "%dx%d" % (w, h), "xc:black"]
    n = len(columns)
    colw = w * 0.80 / max(n, 1)
    for i, col in enumerate(columns):
        cx = w * 0.88 - colw * (i + 0.5)        # right to left
        # each character its own size (a mark half a square), the column fitted to the sheet
        rel = [0.5 if ch in "、。" else rnd.uniform(0.82, 1.15) for ch in col]
        size = min(colw * 1.0, h * 0.88 / sum(rel))
        y = h * 0.05
        drift = rnd.uniform(-0.06, 0.06) * colw    # a column that wanders as it goes down
        for k, ch in enumerate(col):
            mark = ch in "、。"
            adv = size * rel[k]
            s = size * (0.8 if mark else rel[k])
            b = int(s * 1.8)
            q = b / 4
            # a grid of nine points each moved a little: the character's own clumsy shape
            pts = []
            for gx in (1, 2, 3):
                for gy in (1, 2, 3):
                    pts += [gx * q, gy * q, gx * q + rnd.uniform(-0.15, 0.15) * s,
                            gy * q + rnd.uniform(-0.15, 0.15) * s]
            a = rnd.uniform(-16, 16)
            heavy = rnd.uniform(0.25, 0.5)          # how hard the pen was pressed
            # in vertical writing a comma sits in the upper right of its square
            dx = cx + drift * k + rnd.uniform(-0.07, 0.07) * colw + (colw * 0.3 if mark else 0)
            dy = y + adv * 0.5 - (s * 0.3 if mark else 0)
            m += ["(", "-size", "%dx%d" % (b, b), "-background", "black", "-fill", "white", "-font", font,
                  "-gravity", "center", "-pointsize", "%.0f" % (s * 1.2), "label:" + ch,
                  "-virtual-pixel", "black", "-distort", "Shepards", " ".join("%.1f" % v for v in pts),
                  "-distort", "SRT", "%.1f" % a, "-blur", "0x%.1f" % (s * 0.015),
                  "-level", "%d%%,%d%%" % (heavy * 100 - 12, heavy * 100 + 12),
                  # the strokes wobble: displaced by a smooth noise, differently in x and y
                  "(", "+clone", "-seed", str(seed + 11 * k + 101 * i), "+noise", "Random", "-blur", "0x%.0f" % (s * 0.03),
                  "-auto-level", ")", "-compose", "displace", "-define", "compose:args=%.1fx%.1f" % (s * 0.05, s * 0.05),
                  "-composite", "+repage", ")",
                  "-gravity", "northwest", "-geometry", "%+.0f%+.0f" % (dx - b / 2, dy - b / 2),
                  "-compose", "lighten", "-composite"]
            y += adv
    # bleed: the edge roughened; a halo run out along fibres (streaked noise) where
    # the ink lay thick; the load of the pen uneven
    m += ["+geometry", "-seed", str(seed), "-spread", "1.5", "-blur", "0x0.9", "-level", "10%,80%",
          "(", "+clone", "-blur", "0x9", "-level", "0%,45%",
          "(", "-size", "%dx%d" % (w, h), "xc:gray50", "-seed", str(seed + 1), "+noise", "Random",
          "-colorspace", "gray", "-threshold", "90%", "-motion-blur", "0x9x30",
          "(", "+clone", "-seed", str(seed + 3), "+noise", "Random", "-colorspace", "gray", "-threshold", "93%",
          "-motion-blur", "0x7x125", ")", "-compose", "lighten", "-composite", "-auto-level", "-blur", "0x0.5",
          ")", "-compose", "multiply", "-composite", "-evaluate", "multiply", "0.85", ")",
          "-compose", "lighten", "-composite",
          "(", "+clone", "-blur", "0x2.5", "-evaluate", "multiply", "0.45", ")", "-compose", "lighten", "-composite",
          "(", "-size", "%dx%d" % (w, h), "-seed", str(seed + 2), "plasma:gray62-gray100",
          "-colorspace", "gray", "-blur", "0x6", ")", "-compose", "multiply", "-composite"]
    # as multiply over the paper: white where there is no ink
    return ["-size", "%dx%d" % (w, h), "xc:white", "(", "-size", "%dx%d" % (w, h), "xc:%s" % ink, "("] + m + [
        ")", "-alpha", "off", "-compose", "copy_opacity", "-composite", ")", "-compose", "over", "-composite"]


SCENES = {"render": rendered, "lettersheet": letter_sheet}
