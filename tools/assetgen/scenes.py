"""The places and moments the pictures show.

A scene function takes the canvas, the row's parameters (strings from the
table), a seeded random generator and the row's words, and paints.  A
background carries no words; titles, credits, buttons, the logo and the letter
place their own.

`rendered` is the recipe of every picture that shows a real place or thing: a
POV-Ray scene from tools/pov/, finished by the look.  The flat recipes below it
are the older drawings some episodes still use.
"""

from . import figure, paint, render, sculpt
from .paint import (W, H, Box, door, eye, face, fog, hand, house, lerp, man, old_woman, pole,
                    stains, stairs, street_lamp, window_frame, wires, woman)


def grad(top, bottom):
    return "gradient:%s-%s" % (top, bottom)


def colours(p, key, default):
    return p.get(key, default).split(":")


def num(p, key, default):
    return float(p.get(key, default))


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


# ---------------------------------------------------------------- outdoors

def rooftop(c, p, rnd, words):
    sky = colours(p, "sky", "#03050b:#1d2536")
    c.base = grad(*sky)
    S = c.layer()
    for _ in range(90):
        S.circle(rnd.uniform(0, W), rnd.uniform(0, 600), rnd.uniform(0.8, 2.0), fill="#c8d0e0",
                 opacity=rnd.uniform(0.2, 0.8))
    G = c.layer(blur=25, compose="screen")
    mx, my = 540, 300
    G.circle(mx, my, 110, fill="#8090a8", opacity=0.5)
    M = c.layer()
    M.circle(mx, my, 55, fill="#c9cbbf")
    M.circle(mx + 22, my - 12, 50, fill=sky[0], opacity=0.9)
    # the city far below, a band of lights
    C = c.layer()
    x = 0
    while x < W:
        bw = rnd.uniform(30, 80)
        bh = rnd.uniform(40, 200)
        C.rect(x, 760 - bh, x + bw, 800, fill="#070910")
        for _ in range(int(bh / 25)):
            if rnd.random() < 0.35:
                wx = rnd.uniform(x + 4, x + bw - 10)
                wy = rnd.uniform(770 - bh, 790)
                C.rect(wx, wy, wx + 5, wy + 6, fill="#d8b060", opacity=0.7)
        x += bw + rnd.uniform(0, 10)
    R = c.layer()
    R.poly([(0, 800), (W, 760), (W, H), (0, H)], fill="#15171c")
    R.poly([(0, 800), (W, 760), (W, 780), (0, 830)], fill="#2a2d34")
    # the fence: posts, two rails and a diamond mesh
    for i in range(13):
        x = i * 60
        y = 800 - x * 40 / W
        R.rect(x - 4, y - 330, x + 4, y, fill="#050607")
    for dy in (330, 180):
        R.line(0, 800 - dy, W, 760 - dy, stroke="#050607", width=8)
    for i in range(-30, 60):
        x = i * 26
        R.line(x, 470, x + 320, 800, stroke="#0a0c10", width=2, opacity=0.8)
        R.line(x + 320, 470, x, 800, stroke="#0a0c10", width=2, opacity=0.8)
    R.rect(0, 1000, W, H, fill="#000000", opacity=0.35)
    if flag(p, "figure"):
        man(R, 560, 1180, 560, color="#020202")
    fog(c, rnd, "#40506a", n=5, y0=700, y1=900, opacity=0.1)


def slope(c, p, rnd, words):
    sky = colours(p, "sky", "#05060a:#22202a")
    c.base = grad(*sky)
    who = p.get("man", "none")
    L = c.layer()
    # hillside and houses along the slope
    L.poly([(0, 420), (W, 640), (W, H), (0, H)], fill="#0c0c0f")
    for i in range(6):
        x = i * 130 - 20
        y = 430 + x * 220 / W
        L.rect(x, y - 120, x + 100, y + 40, fill="#08080a")
        L.poly([(x - 10, y - 120), (x + 50, y - 170), (x + 110, y - 120)], fill="#08080a")
        if rnd.random() < 0.35:
            L.rect(x + 30, y - 90, x + 60, y - 60, fill="#b08a48", opacity=0.7)
    # the road runs up towards the top left
    L.poly([(120, H), (W, H), (W, 1020), (240, 520), (170, 500)], fill="#1b1b1f")
    L.poly([(170, 500), (240, 520), (W, 1020), (W, 1060), (150, 520)], fill="#2a2a2e", opacity=0.6)
    for i in range(9):
        t = i / 9
        x = lerp(560, 205, t)
        y = lerp(1240, 520, t)
        L.line(x, y, x - lerp(40, 8, t), y - lerp(60, 12, t), stroke="#8a8670", width=lerp(8, 2, t), opacity=0.6)
    # guard rail on the right
    L.polyline([(W, 960), (260, 530)], stroke="#3a3a3e", width=6)
    for i in range(10):
        t = i / 10
        x, y = lerp(W, 260, t), lerp(960, 530, t)
        L.line(x, y, x, y + lerp(60, 14, t), stroke="#2a2a2e", width=lerp(6, 2, t))
    G = c.layer(blur=20, compose="screen")
    street_lamp(L, G, 460, 860, 380, light=p.get("lamp", "#d8d0a0"))
    if who == "far":
        man(L, 215, 540, 95, color="#000000")
    elif who == "near":
        F = c.layer()
        man(F, 380, 1330, 1050, color="#020202", grin=True, eyes=True)
        R = c.layer(blur=30, compose="screen")
        R.ellipse(380, 330, 120, 60, fill="#802020", opacity=0.35)
    fog(c, rnd, "#505060", n=6, y0=450, y1=900, opacity=0.09)


def street(c, p, rnd, words):
    sky = colours(p, "sky", "#04050a:#1e2230")
    c.base = grad(*sky)
    L = c.layer()
    G = c.layer(blur=22, compose="screen")
    hz = 640
    L.poly([(0, hz), (W, hz), (W, H), (0, H)], fill="#111216")
    L.poly([(330, hz), (390, hz), (W + 200, H), (-200, H)], fill="#1d1e22")
    for i in range(7):
        t = 1 - 1 / (1 + i * 0.5)
        y = lerp(H, hz, t)
        L.rect(358 - lerp(10, 1, t), y - lerp(70, 3, t), 362 + lerp(10, 1, t), y, fill="#8a8468", opacity=0.6)
    for side in (-1, 1):
        for i in range(5):
            t = 1 - 1 / (1 + i * 0.55)
            x = lerp(360 + side * 420, 360 + side * 40, t)
            y = lerp(H + 40, hz, t)
            hh = lerp(520, 40, t)
            L.rect(x - lerp(60, 6, t) if side < 0 else x, y - hh * 0.6,
                   x if side < 0 else x + lerp(60, 6, t), y, fill="#08090c")
        for i in range(3):
            t = 1 - 1 / (1 + i * 0.9 + 0.3)
            x = lerp(360 + side * 300, 360 + side * 50, t)
            y = lerp(H, hz, t)
            hgt = lerp(620, 80, t)
            L.rect(x - lerp(6, 1, t), y - hgt, x + lerp(6, 1, t), y, fill="#070708")
            L.ellipse(x + side * lerp(-30, -4, t), y - hgt + lerp(10, 2, t), lerp(22, 3, t), lerp(8, 1.5, t),
                      fill="#e6dcaa")
            G.ellipse(x + side * lerp(-30, -4, t), y - hgt * 0.5, lerp(160, 20, t), hgt * 0.55,
                      fill="#c8b880", opacity=0.18)
    wires(L, [(0, 380), (200, 420), (360, 470), (520, 420), (W, 380)])
    if flag(p, "figure"):
        woman(L, 360, hz + 40, 120, color="#000000")
    fog(c, rnd, "#6a6a80", n=6, y0=560, y1=760, opacity=0.1)


def house_front(c, p, rnd, words):
    sky = colours(p, "sky", "#05070d:#1a2030")
    c.base = grad(*sky)
    L = c.layer()
    G = c.layer(blur=24, compose="screen")
    L.rect(0, 930, W, H, fill="#0e0f12")
    L.poly([(240, 930), (480, 930), (620, H), (100, H)], fill="#17181c")
    lit = tuple(int(x) for x in p.get("lit", "2").split(",") if x != "")
    lit_color = p.get("light", "#d49a44")
    wins = house(L, 360, 930, 470, 430, color=p.get("wall", "#0a0a0c"), lit=lit, lit_color=lit_color)
    for i in lit:
        fx, fy = wins[i]
        wx, wy = 360 - 235 + 470 * fx, 930 - 430 + 430 * fy - 430 * 0.12
        G.ellipse(wx + 47, wy + 39, 110, 80, fill=lit_color, opacity=0.45)
    # door and gate
    L.rect(330, 780, 395, 930, fill="#1a1410")
    L.rect(90, 870, 240, 940, fill="#050506")
    L.rect(480, 870, 630, 940, fill="#050506")
    for x in range(95, 240, 18):
        L.line(x, 870, x, 940, stroke="#1a1a1c", width=3)
    pole(L, 80, 300, 960)
    wires(L, [(0, 340), (80, 330), (W, 420)])
    who = p.get("figure", "")
    if who == "window" and lit:
        fx, fy = wins[lit[0]]
        wx, wy = 360 - 235 + 470 * fx, 930 - 430 + 430 * fy - 430 * 0.12
        woman(L, wx + 47, wy + 78, 90, color="#000000")
    elif who == "woman":
        woman(L, 560, 1150, 330, color="#010101", face="#a8a496")
    fog(c, rnd, "#506070", n=6, y0=880, y1=1150, opacity=0.12)


def hospital(c, p, rnd, words):
    sky = colours(p, "sky", "#04060a:#18222a")
    c.base = grad(*sky)
    L = c.layer()
    G = c.layer(blur=18, compose="screen")
    L.rect(60, 330, 660, 1000, fill="#0d1012")
    L.rect(240, 250, 480, 330, fill="#0d1012")
    for row in range(10):
        for col in range(8):
            x = 90 + col * 72
            y = 360 + row * 60
            lit = rnd.random() < 0.12
            L.rect(x, y, x + 40, y + 34, fill="#8fb0a0" if lit else "#060809", opacity=0.75 if lit else 1)
    # the red cross on the roof, the only warm light
    L.rect(345, 265, 375, 320, fill="#a01818")
    L.rect(330, 280, 390, 305, fill="#a01818")
    G.circle(360, 292, 70, fill="#c02020", opacity=0.45)
    L.rect(0, 1000, W, H, fill="#0a0b0c")
    L.rect(300, 900, 420, 1000, fill="#2a3a34")
    G.ellipse(360, 950, 140, 70, fill="#6a9080", opacity=0.4)
    for x in (40, 640):
        L.ellipse(x, 880, 90, 160, fill="#040505")
        L.rect(x - 8, 980, x + 8, 1040, fill="#040505")
    fog(c, rnd, "#405048", n=7, y0=900, y1=1150, opacity=0.12)


def entrance(c, p, rnd, words):
    """A building's way in seen from close by: glass doors or a house's front door."""
    style = p.get("style", "glass")
    c.base = grad(*colours(p, "sky", "#05080a:#141c1e"))
    L = c.layer()
    G = c.layer(blur=26, compose="screen")
    if style == "glass":
        L.rect(0, 200, W, 1020, fill="#101416")
        L.rect(120, 360, 600, 1020, fill="#1a2624")
        for x0 in (130, 365):
            L.rect(x0, 370, x0 + 225, 1010, fill="#0c1816")
            L.rect(x0, 370, x0 + 225, 1010, stroke="#3a4442", width=8)
            L.rect(x0 + 200, 600, x0 + 210, 760, fill="#6a7472")
        G.ellipse(360, 720, 200, 260, fill="#50786a", opacity=0.35)
        L.rect(170, 250, 550, 320, fill="#1c2826")
        L.rect(0, 1020, W, H, fill="#0b0d0e")
        for i in range(6):
            L.line(0, 1040 + i * 45, W, 1040 + i * 45, stroke="#15191a", width=3)
        if flag(p, "figure"):
            woman(L, 470, 1000, 300, color="#000000", opacity=0.8)
    else:
        L.rect(0, 0, W, H, fill=p.get("wall", "#17130f"))
        L.rect(0, 0, W, H, fill="#000000", opacity=0.3)
        door(L, 170, 300, 550, 1020, color="#2a1e16", frame="#0d0a08", peephole=False)
        L.rect(110, 1020, 610, 1090, fill="#2a2622")
        L.rect(0, 1090, W, H, fill="#0e0c0b")
        L.rect(600, 520, 680, 600, fill="#c8b888", opacity=0.55)
        G.circle(640, 560, 110, fill="#c8a860", opacity=0.35)
        for i in range(6):
            L.line(0, 1110 + i * 32, W, 1110 + i * 32, stroke="#1a1716", width=2)


def pool(c, p, rnd, words):
    c.base = grad("#03060a", "#0e2024")
    L = c.layer()
    G = c.layer(blur=16, compose="screen")
    L.rect(0, 0, W, 420, fill="#05080a")
    L.rect(0, 380, W, 470, fill="#1a2224")
    L.poly([(0, 470), (W, 470), (W, H), (0, H)], fill="#06242c")
    for i in range(40):
        y = 480 + (i ** 1.6) * 1.9
        if y > H:
            break
        L.line(0, y, W, y + rnd.uniform(-6, 6), stroke="#3a8088", width=1 + i * 0.08, opacity=0.25)
    for k in (-2, -1, 0, 1, 2):
        L.line(360 + k * 80, 470, 360 + k * 400, H, stroke="#7a1a1a", width=5, opacity=0.55)
    L.rect(560, 380, 575, 600, fill="#8a9290")
    L.rect(620, 380, 635, 600, fill="#8a9290")
    for y in (420, 470, 520):
        L.line(560, y, 635, y, stroke="#8a9290", width=5)
    G.ellipse(120, 60, 140, 50, fill="#b0c8c0", opacity=0.5)
    for x in range(0, W, 60):
        L.line(x, 0, x, 380, stroke="#0b1114", width=6)
    if flag(p, "hand"):
        hand(L, 300, 900, 70, color="#9aa8a0", opacity=0.75)
        L.rect(0, 930, W, H, fill="#06242c", opacity=0.7)


def car_room(c, p, rnd, words):
    c.base = grad("#05060a", "#0a0b10")
    L = c.layer()
    G = c.layer(blur=20, compose="screen")
    # windscreen with the road ahead in the headlights
    L.poly([(60, 160), (660, 160), (720, 620), (0, 620)], fill="#0a0d14")
    G.poly([(300, 430), (420, 430), (640, 620), (80, 620)], fill="#c8c090", opacity=0.35)
    L.poly([(345, 430), (375, 430), (420, 620), (300, 620)], fill="#2a2a24", opacity=0.6)
    for i in range(4):
        y = 450 + i * 45
        L.rect(357, y, 363, y + 20, fill="#c0b890", opacity=0.5)
    L.rect(0, 0, W, 170, fill="#030304")
    L.rect(320, 160, 400, 200, fill="#101010")
    # dashboard and wheel
    L.poly([(0, 600), (W, 600), (W, H), (0, H)], fill="#07070a")
    L.rect(0, 600, W, 640, fill="#121216")
    G.rect(430, 680, 620, 720, fill="#30a090", opacity=0.6)
    L.rect(430, 680, 620, 720, fill="#40c0a0", opacity=0.5)
    L.ellipse(220, 900, 230, 230, stroke="#141418", width=38)
    L.circle(220, 900, 60, fill="#141418")
    L.line(220, 900, 40, 880, stroke="#141418", width=30)
    L.line(220, 900, 400, 880, stroke="#141418", width=30)
    if p.get("mirror", "") == "face":
        L.rect(320, 200, 400, 240, fill="#1a1a1c")
        face(L, 360, 220, 14, skin="#9a9488")


# ---------------------------------------------------------------- indoors

def corridor(c, p, rnd, words):
    tint = p.get("tint", "hospital")
    pal = {
        "hospital": ("#1c2624", "#121a18", "#0d1211", "#000000", "#d8f0e0", "#90c0a8"),
        "office": ("#20222a", "#16171c", "#101116", "#020203", "#e8ecf0", "#a0b0c0"),
        "mortuary": ("#14181a", "#0c1010", "#080a0a", "#000000", "#a0b8b0", "#607870"),
        "house": ("#241a12", "#1a120c", "#100b08", "#020101", "#e0b070", "#a07030"),
    }[tint]
    c.base = "xc:#000000"
    b = Box(300, 470, 420, 690)
    L = c.layer()
    G = c.layer(blur=30, compose="screen")
    b.draw(L, pal[0], pal[1], pal[2], pal[3], side_shade=0.25)
    if tint == "house":
        b.floor_planks(L, 10, "#0a0604", opacity=0.6)
    else:
        b.floor_lines(L, 9, "#000000", opacity=0.35)
    for side in ("left", "right"):
        for i in range(int(num(p, "doors", 3))):
            ta, tb = Box.depth(0.5 + i * 1.1), Box.depth(0.85 + i * 1.1)
            L.poly(b.wall_quad(side, ta, tb, 0.22, 1.0), fill="#0a0c0c", opacity=0.85)
    dead = tuple(int(x) for x in p.get("dead", "").split(",") if x)
    b.ceiling_lights(L, G, int(num(p, "lights", 5)), color=pal[4], glow_color=pal[5], dead=dead)
    G.ellipse(360, 1150, 300, 90, fill=pal[5], opacity=0.12)
    who = p.get("figure", "")
    if who == "shadow":
        S = c.layer(blur=6)
        man(S, 360, 700, 260, color="#000000", opacity=0.95)
        S.ellipse(360, 760, 160, 30, fill="#000000", opacity=0.6)
    elif who == "face":
        F = c.layer()
        face(F, 360, 560, 62, skin="#a8aca0", mood="stare")
        F2 = c.layer(blur=35, compose="screen")
        F2.circle(360, 560, 110, fill="#506858", opacity=0.3)
    elif who == "nurse":
        F = c.layer()
        woman(F, 360, 1000, 560, color="#c8ccc4", face="#9a9a90")
        F.rect(320, 1000 - 560 - 12, 400, 1000 - 560 + 14, fill="#e0e4dc")
        F.rect(352, 1000 - 560 - 8, 368, 1000 - 560 + 10, fill="#a01010")
        F.rect(0, 0, W, H, fill="#000000", opacity=0.2)
        woman(F, 360, 1000, 560, color="#000000", opacity=0.35)
    elif who == "woman":
        F = c.layer()
        woman(F, 360, 720, 240, color="#010101")
    if flag(p, "stains"):
        stains(L, rnd, 14, 0, 700, W, H, color="#3a0808", opacity=0.45)
    fog(c, rnd, pal[5], n=4, y0=500, y1=800, opacity=0.06)


def office(c, p, rnd, words):
    c.base = grad("#0b0d12", "#121419")
    b = Box(120, 380, 600, 720)
    L = c.layer()
    G = c.layer(blur=24, compose="screen")
    b.draw(L, "#1a1c22", "#14151a", "#0e0f12", "#16181e", side_shade=0.2)
    for i in range(3):
        x0 = 160 + i * 150
        window_frame(L, x0, 430, x0 + 110, 610, frame="#202228", glass="#0b1426", width=8)
    b.ceiling_lights(L, G, 4, color="#dfe8f0", glow_color="#90a8c0", dead=(1,))
    for row in range(3):
        t = Box.depth(0.3 + row * 0.9)
        l, tp, r, btm = b.at(t)
        y = lerp(btm, tp, 0.28)
        sc = (r - l) / W
        for k in (-1, 1):
            x0 = 360 + k * 200 * sc
            L.rect(x0 - 150 * sc, y, x0 + 150 * sc, y + 24 * sc, fill="#2a2c32")
            L.rect(x0 - 120 * sc, y + 24 * sc, x0 - 110 * sc, y + 160 * sc, fill="#1a1b20")
            L.rect(x0 + 110 * sc, y + 24 * sc, x0 + 120 * sc, y + 160 * sc, fill="#1a1b20")
            on = rnd.random() < num(p, "screens", 0.5)
            L.rect(x0 - 60 * sc, y - 110 * sc, x0 + 60 * sc, y - 10 * sc, fill="#6a90b8" if on else "#08090c")
            L.rect(x0 - 10 * sc, y - 10 * sc, x0 + 10 * sc, y, fill="#101114")
            if on:
                G.ellipse(x0, y - 60 * sc, 110 * sc, 80 * sc, fill="#5080b0", opacity=0.5)
    if flag(p, "figure"):
        man(L, 540, 760, 280, color="#000000")
    if p.get("lamp"):
        L.poly([(500, 880), (560, 860), (600, 900), (520, 910)], fill="#2a2418")
        G.ellipse(540, 930, 200, 110, fill=p["lamp"], opacity=0.45)


def phone(c, p, rnd, words):
    c.base = grad("#0a0b0e", "#17181c")
    L = c.layer()
    G = c.layer(blur=18, compose="screen")
    L.poly([(0, 700), (W, 640), (W, H), (0, H)], fill="#1d1c1a")
    L.poly([(0, 700), (W, 640), (W, 660), (0, 722)], fill="#2c2a26")
    # desk telephone body
    L.poly([(150, 880), (570, 860), (610, 1060), (120, 1080)], fill="#0c0c0d")
    L.poly([(170, 870), (550, 852), (520, 790), (200, 800)], fill="#141416")
    # handset on its cradle
    L.path("M 140 760 Q 360 690 580 745 L 585 800 Q 360 760 135 815 Z", fill="#050506")
    L.ellipse(165, 790, 55, 38, fill="#050506")
    L.ellipse(560, 775, 55, 38, fill="#050506")
    for r in range(4):
        for k in range(3):
            x, y = 290 + k * 52, 900 + r * 38
            L.rrect(x, y, x + 40, y + 26, 5, fill="#24252a")
    on = p.get("light", "#e02020")
    L.circle(500, 920, 12, fill=on)
    G.circle(500, 920, 60, fill=on, opacity=0.6)
    L.path("M 560 1040 Q 700 1120 620 1280", stroke="#050506", width=10)
    if flag(p, "display"):
        L.rect(440, 960, 560, 1000, fill="#50a080", opacity=0.8)
        G.rect(440, 960, 560, 1000, fill="#50c090", opacity=0.5)
    G.ellipse(360, 560, 320, 200, fill="#606878", opacity=0.15)


def elevator(c, p, rnd, words):
    c.base = grad("#0c0d0f", "#18191c")
    L = c.layer()
    G = c.layer(blur=20, compose="screen")
    L.rect(0, 0, W, H, fill="#141518")
    L.rect(120, 260, 600, 1100, fill="#26282c")
    L.rect(140, 290, 580, 1100, fill="#3a3d42")
    L.rect(140, 290, 358, 1100, fill="#43464c")
    L.rect(362, 290, 580, 1100, fill="#3c3f45")
    L.line(360, 290, 360, 1100, stroke="#0a0a0c", width=5)
    for x in (180, 400):
        L.line(x, 300, x + 140, 1090, stroke="#ffffff", width=2, opacity=0.05)
    L.rect(230, 160, 490, 230, fill="#090909")
    for i in range(5):
        x = 250 + i * 50
        lit = i == int(num(p, "floor", 2))
        L.circle(x + 10, 195, 14, fill="#f0a030" if lit else "#2a2620")
        if lit:
            G.circle(x + 10, 195, 40, fill="#f0a030", opacity=0.6)
    L.rrect(630, 620, 680, 720, 8, fill="#2a2b2e")
    L.circle(655, 650, 13, fill="#e8e0c0")
    L.circle(655, 692, 13, fill="#5a5a56")
    G.circle(655, 650, 30, fill="#e8e0c0", opacity=0.5)
    L.rect(0, 1100, W, H, fill="#0d0e10")
    G.ellipse(360, 1120, 260, 40, fill="#607080", opacity=0.2)
    if flag(p, "gap"):
        L.rect(352, 290, 368, 1100, fill="#000000")
        eye(L, 360, 640, 18, rnd=rnd)


def stairwell(c, p, rnd, words):
    down = p.get("dir", "down") == "down"
    pal = p.get("tint", "concrete")
    tread, riser, wall = {
        "concrete": ("#3a3c3e", "#1c1d1f", "#15171a"),
        "hospital": ("#34403c", "#18201e", "#0f1615"),
        "wood": ("#4a3322", "#21160e", "#140d08"),
        "basement": ("#2a2a26", "#121210", "#0a0a09"),
    }[pal]
    c.base = grad(wall, "#000000")
    L = c.layer()
    G = c.layer(blur=30, compose="screen")
    L.poly([(0, 0), (250, 420), (250, 1280), (0, 1280)], fill=wall)
    L.poly([(W, 0), (470, 420), (470, 1280), (W, 1280)], fill=wall)
    L.poly([(W, 0), (470, 420), (470, 1280), (W, 1280)], fill="#000000", opacity=0.3)
    stairs(L, down, tread, riser, "#000000")
    # hand rail along the left wall
    if down:
        L.line(0, 640, 290, 900, stroke="#5a5a58", width=10)
        L.rect(0, 1100, W, H, fill="#000000", opacity=0.6)
        D = c.layer(blur=40)
        D.ellipse(360, 1100, 260, 200, fill="#000000", opacity=0.9)
    else:
        L.line(0, 760, 300, 470, stroke="#5a5a58", width=10)
        L.rect(290, 160, 430, 360, fill="#0a0a0a")
        G.rect(300, 170, 420, 350, fill="#506a60", opacity=0.35)
    G.ellipse(360, 260, 200, 90, fill=p.get("light", "#a8b8a8"), opacity=0.25)
    who = p.get("figure", "")
    if who == "woman":
        F = c.layer()
        woman(F, 360, 560 if down else 420, 200 if down else 150, color="#000000")
    elif who == "old":
        F = c.layer()
        old_woman(F, 360, 1060, 330, face="#8a8278")


def room(c, p, rnd, words):
    kind = p.get("kind", "bedroom")
    pal = {
        "bedroom": ("#1c1e26", "#121318", "#0e0f12", "#181a22"),
        "apartment": ("#22201c", "#17140f", "#0f0d0a", "#1e1b17"),
        "washitsu": ("#2a2418", "#20241a", "#14110c", "#2c2618"),
        "flooring": ("#241e18", "#2e2216", "#110e0b", "#201a14"),
        "mortuary": ("#1a2020", "#101414", "#0a0c0c", "#151b1b"),
        "classroom": ("#26302c", "#2a2218", "#161a18", "#222c28"),
        "old": ("#221c16", "#1a1610", "#0e0b08", "#1e1812"),
    }[kind]
    c.base = "xc:#000000"
    b = Box(110, 330, 610, 820)
    L = c.layer()
    G = c.layer(blur=28, compose="screen")
    b.draw(L, pal[0], pal[1], pal[2], pal[3], side_shade=0.3)
    dark = num(p, "dark", 0)
    if kind == "washitsu":
        # tatami mats, a tokonoma alcove and paper screens
        for i in range(7):
            t = Box.depth(i * 0.45)
            l, tp, r, btm = b.at(t)
            L.line(l, btm, r, btm, stroke="#0c0e08", width=3)
        L.line(360, H, 360, 820, stroke="#0c0e08", width=3)
        L.rect(130, 360, 300, 800, fill="#120f0a")
        if p.get("variant", "") == "altar":
            # a family altar with two candles and a dark photograph
            L.rect(150, 430, 285, 800, fill="#050403")
            L.rect(165, 450, 270, 560, fill="#1a1208")
            L.rect(190, 470, 245, 540, fill="#6a6a64")
            L.ellipse(217, 495, 12, 16, fill="#141414")
            for x in (180, 255):
                L.rect(x - 5, 600, x + 5, 640, fill="#e8e0d0")
                L.ellipse(x, 592, 4, 8, fill="#ffd890")
                G.circle(x, 590, 34, fill="#f0b050", opacity=0.6)
        else:
            L.rect(175, 400, 255, 640, fill="#b8ac88", opacity=0.5)
            L.line(215, 420, 215, 620, stroke="#2a2418", width=5)
        for k in range(4):
            x0 = 320 + k * 72
            L.rect(x0, 350, x0 + 68, 800, fill="#c8bc98", opacity=0.35)
            for j in range(1, 6):
                L.line(x0, 350 + j * 75, x0 + 68, 350 + j * 75, stroke="#2a2418", width=3)
            L.line(x0 + 34, 350, x0 + 34, 800, stroke="#2a2418", width=3)
        G.rect(320, 350, 610, 800, fill="#c0b080", opacity=0.25)
    elif kind == "flooring":
        b.floor_planks(L, 9, "#140e08", opacity=0.7)
        window_frame(L, 250, 420, 470, 640, frame="#120e0a", glass="#142030")
        G.poly([(250, 640), (470, 640), (560, 1180), (140, 1180)], fill="#506888", opacity=0.2)
    elif kind == "bedroom":
        window_frame(L, 380, 400, 560, 620, glass="#13223a")
        G.poly([(380, 620), (560, 620), (640, 1100), (300, 1100)], fill="#7088b0", opacity=0.22)
        L.poly([(0, 900), (300, 800), (380, 830), (380, 960), (0, 1200)], fill="#2a2c38")
        L.poly([(0, 900), (300, 800), (300, 760), (0, 840)], fill="#35374a")
        L.rect(460, 760, 590, 900, fill="#0e0e10")
    elif kind == "apartment":
        L.rect(160, 420, 330, 640, fill="#0b1220")
        L.rect(160, 420, 330, 640, stroke="#0a0806", width=10)
        L.rect(380, 520, 600, 820, fill="#15120e")
        L.rect(400, 560, 580, 680, fill="#20304a" if not dark else "#0a0c10")
        G.rect(400, 560, 580, 680, fill="#4060a0", opacity=0.4 if not dark else 0)
        L.poly([(0, 1000), (260, 880), (420, 920), (200, 1120)], fill="#1a1612")
    elif kind == "mortuary":
        L.rect(110, 330, 610, 820, fill="#111716")
        L.poly([(170, 900), (560, 900), (640, 1120), (90, 1120)], fill="#6a7470")
        L.path("M 140 900 Q 250 830 330 860 Q 420 820 520 850 Q 580 870 600 900 Z", fill="#c8d0cc")
        L.poly([(170, 900), (560, 900), (640, 1120), (90, 1120)], fill="#b8c2bc", opacity=0.8)
        L.rect(120, 1120, 160, 1250, fill="#202624")
        L.rect(570, 1120, 610, 1250, fill="#202624")
        L.rect(330, 520, 390, 600, fill="#101010")
        L.rect(355, 480, 365, 520, fill="#e0d8c0")
        G.circle(360, 470, 30, fill="#f0c070", opacity=0.6)
        G.ellipse(360, 700, 260, 120, fill="#8aa8a0", opacity=0.15)
    elif kind == "classroom":
        L.rect(150, 400, 570, 600, fill="#132a1e")
        L.rect(150, 400, 570, 600, stroke="#3a2c1e", width=10)
        L.line(220, 470, 320, 470, stroke="#c8c8b8", width=3, opacity=0.4)
        L.line(400, 520, 520, 500, stroke="#c8c8b8", width=3, opacity=0.4)
        for row in range(4):
            t = Box.depth(0.15 + row * 0.55)
            l, tp, r, btm = b.at(t)
            sc = (r - l) / W
            y = lerp(btm, tp, 0.3)
            for k in (-2, -1, 0, 1, 2):
                x = 360 + k * 130 * sc
                L.rect(x - 45 * sc, y, x + 45 * sc, y + 12 * sc, fill="#3a2c1c")
                L.rect(x - 40 * sc, y + 12 * sc, x - 34 * sc, y + 90 * sc, fill="#1a1610")
                L.rect(x + 34 * sc, y + 12 * sc, x + 40 * sc, y + 90 * sc, fill="#1a1610")
        for k in range(3):
            L.poly(b.wall_quad("left", Box.depth(0.2 + k * 0.7), Box.depth(0.55 + k * 0.7), 0.15, 0.6),
                   fill="#2a3850")
            G.poly(b.wall_quad("left", Box.depth(0.2 + k * 0.7), Box.depth(0.55 + k * 0.7), 0.15, 0.6),
                   fill="#c08050", opacity=0.3)
    elif kind == "old":
        L.rect(110, 330, 610, 820, fill="#1a140e")
        for k in range(4):
            x0 = 120 + k * 122
            L.rect(x0, 340, x0 + 118, 815, fill="#2a2218")
            L.rect(x0 + 80, 560, x0 + 92, 600, fill="#0a0806")
        L.rect(300, 900, 420, 940, fill="#3a2a1a")
        G.circle(360, 880, 60, fill="#e0a050", opacity=0.5)
        L.rect(350, 860, 370, 900, fill="#e8d8b0")
    if dark:
        L.rect(0, 0, W, H, fill="#000000", opacity=dark)
    who = p.get("figure", "")
    if who == "woman":
        F = c.layer()
        woman(F, 470, 900, 460, color="#000000", face=p.get("skin", "") or None)
    elif who == "old":
        F = c.layer()
        old_woman(F, 420, 960, 380, face=p.get("skin", "") or None)
    elif who == "man_down":
        F = c.layer()
        F.ellipse(360, 1030, 250, 60, fill="#050505")
        F.circle(140, 1010, 45, fill="#050505")
        hand(F, 600, 1060, 40, color="#8a7e70", angle=1.4)
        stains(F, rnd, 10, 200, 1040, 560, 1120, color="#4a0505", opacity=0.7)
    elif who == "shadow":
        F = c.layer(blur=8)
        man(F, 300, 820, 420, color="#000000", opacity=0.9)
    if p.get("drag", ""):
        F = c.layer()
        for k in range(3):
            F.path("M %d 1280 Q %d 1000 %d 830" % (300 + k * 40, 330 + k * 15, 350 + k * 8),
                   stroke="#3a0404", width=14 - k * 3, opacity=0.7)


# ---------------------------------------------------------------- close-ups

def door_scene(c, p, rnd, words):
    c.base = grad("#0b0a09", "#15120f")
    L = c.layer()
    G = c.layer(blur=22, compose="screen")
    L.rect(0, 0, W, H, fill=p.get("wall", "#1d1a17"))
    for y in range(0, H, 90):
        L.line(0, y, W, y, stroke="#000000", width=2, opacity=0.15)
    open_ = num(p, "open", 0)
    x0, y0, x1, y1 = 150, 220, 570, 1120
    edge = door(L, x0, y0, x1, y1, color=p.get("color", "#3b3128"), open_=open_)
    L.rect(0, 1120, W, H, fill="#0e0c0a")
    L.line(0, 1120, W, 1120, stroke="#2a2520", width=4)
    G.ellipse(360, 140, 240, 100, fill="#d0b890", opacity=0.25)
    what = p.get("show", "")
    if what == "hand":
        # a hand reaching round the door's edge
        hand(L, 560, 620, 70, color="#b4a898", angle=-1.75)
        stains(L, rnd, 8, 470, 560, 560, 700, color="#5a0a0a", opacity=0.6)
    elif what == "handprint":
        for k, (hx, hy) in enumerate(((300, 520), (420, 640), (330, 760))):
            hand(L, hx, hy, 55, color="#5a0808", angle=rnd.uniform(-0.4, 0.4), opacity=0.75)
    elif what == "eye" and open_:
        gx = (edge + x1) / 2
        eye(L, gx, 560, min(60, (x1 - edge) * 0.45), rnd=rnd)
        L.rect(edge, 480, x1, 500, fill="#000000", opacity=0.6)
    elif what == "dark" and open_:
        G.poly([(edge, y0 + 18), (x1, y0), (x1, y1), (edge, y1 - 10)], fill="#400808", opacity=0.25)
    elif what == "shadow":
        # a dark shape standing behind frosted glass
        L.rect(250, 300, 470, 700, fill="#3a4644", opacity=0.8)
        S = c.layer(blur=14)
        man(S, 360, 900, 640, color="#000000", opacity=0.9)
        L2 = c.layer()
        L2.rect(250, 300, 470, 700, stroke="#1c1612", width=14)
    if flag(p, "light_under"):
        G.rect(x0, y1 - 8, x1, y1 + 6, fill="#e0c080", opacity=0.7)


def eyes_closeup(c, p, rnd, words):
    c.base = "xc:#000000"
    L = c.layer()
    gap0, gap1 = num(p, "gap0", 280), num(p, "gap1", 440)
    L.rect(0, 0, gap0, H, fill="#2b241e")
    L.rect(gap1, 0, W, H, fill="#1f1a16")
    L.rect(gap0 - 20, 0, gap0, H, fill="#0e0b09")
    eye(L, (gap0 + gap1) / 2, 560, (gap1 - gap0) * 0.42, iris=p.get("iris", "#5a1a10"), rnd=rnd)
    if flag(p, "grin"):
        cx = (gap0 + gap1) / 2
        L.path("M %d 820 Q %d 900 %d 820 Q %d 860 %d 820 Z" % (gap0 + 5, cx, gap1 - 5, cx, gap0 + 5),
               fill="#e8e0cc")
        for i in range(6):
            x = gap0 + 20 + i * (gap1 - gap0 - 40) / 5
            L.line(x, 826, x, 846, stroke="#3a1010", width=3)
    G = c.layer(blur=40, compose="screen")
    G.ellipse((gap0 + gap1) / 2, 560, 160, 120, fill="#802010", opacity=0.3)


def face_scene(c, p, rnd, words):
    sky = colours(p, "bg", "#000000:#0a0606")
    c.base = grad(*sky)
    s = num(p, "size", 260)
    cy = num(p, "y", 560)
    L = c.layer()
    face(L, 360, cy, s, skin=p.get("skin", "#b8b2a4"), mood=p.get("mood", "blank"),
         eyes_color=p.get("eyes", "#000000"), hair=p.get("hair", "#050505"))
    if flag(p, "long"):
        # long hair falling past the shoulders
        for k in (-1, 1):
            L.path("M %s Q %s %s L %s Z" % (
                "%.1f,%.1f" % (360 + k * s * 0.7, cy - s * 0.4), "%.1f,%.1f" % (360 + k * s * 1.1, cy + s),
                "%.1f,%.1f" % (360 + k * s * 0.9, H), "%.1f,%.1f" % (360 + k * s * 0.4, H)),
                fill=p.get("hair", "#050505"))
    if flag(p, "blood"):
        stains(L, rnd, 12, 360 - s * 0.6, cy - s * 0.3, 360 + s * 0.6, cy + s * 0.8, color="#5a0404", opacity=0.7)
    G = c.layer(blur=50, compose="screen")
    G.ellipse(360, cy, s * 1.2, s * 1.4, fill=p.get("halo", "#402020"), opacity=0.35)
    D = c.layer(blur=30)
    D.rect(0, cy + s * 1.05, W, H, fill="#000000", opacity=0.7)


def old_woman_scene(c, p, rnd, words):
    c.base = grad(*colours(p, "bg", "#070605:#1a1410"))
    L = c.layer()
    if flag(p, "close"):
        face(L, 360, 600, 300, skin=p.get("skin", "#9a8e7e"), mood=p.get("mood", "stare"),
             hair="#c8c4b8")
        L.ellipse(360, 1100, 420, 260, fill="#0a0807")
        for i in range(14):
            x = 130 + i * 33
            L.path("M %d 330 Q %d 600 %d 900" % (x, x + rnd.uniform(-40, 40), x + rnd.uniform(-60, 60)),
                   stroke="#b0aca0", width=3, opacity=0.6)
    else:
        old_woman(L, 360, 1100, 620, face=p.get("skin", "#8a8070"))
    G = c.layer(blur=50, compose="screen")
    G.ellipse(360, 560, 320, 400, fill=p.get("halo", "#3a2a18"), opacity=0.3)


def letter(c, p, rnd, words):
    c.base = grad("#0a0908", "#141210")
    L = c.layer()
    L.rect(0, 0, W, H, fill="#17130f")
    L.poly([(110, 250), (620, 220), (650, 1010), (90, 1050)], fill="#000000", opacity=0.5)
    L.poly([(100, 230), (610, 200), (640, 990), (80, 1030)], fill="#b0a68e")
    for i in range(14):
        y = 290 + i * 50
        L.line(130, y + 2, 590, y - 28, stroke="#6a604e", width=1.5, opacity=0.5)
    G = c.layer(blur=40, compose="screen")
    G.ellipse(330, 500, 300, 300, fill="#806848", opacity=0.3)
    if len(words) > 1:
        c.text(words[1], 96, fill="#7a0c0c", gravity="north", y=480, shadow=False)
    c.look.update(vignette=0.7)


def window_view(c, p, rnd, words):
    """A window seen from inside at night, and what waits behind the glass."""
    c.base = grad("#06070a", "#100e0c")
    L = c.layer()
    G = c.layer(blur=30, compose="screen")
    L.rect(0, 0, W, H, fill=p.get("wall", "#17140f"))
    L.rect(90, 240, 630, 900, fill="#0a1424")
    G.rect(90, 240, 630, 900, fill="#3a5070", opacity=0.35)
    for _ in range(40):
        L.circle(rnd.uniform(100, 620), rnd.uniform(250, 500), rnd.uniform(0.8, 1.6), fill="#c0c8d8",
                 opacity=rnd.uniform(0.2, 0.6))
    L.poly([(90, 760), (200, 700), (330, 740), (470, 690), (630, 730), (630, 900), (90, 900)], fill="#05070a")
    who = p.get("figure", "face")
    if who == "face":
        face(L, 250, 560, 90, skin="#a8aaa4", mood="stare")
        L.rect(90, 240, 630, 900, fill="#2a3a50", opacity=0.25)
    L.rect(90, 240, 630, 900, stroke="#221a12", width=26)
    L.line(360, 240, 360, 900, stroke="#221a12", width=18)
    L.rect(60, 900, 660, 950, fill="#2a2218")
    # curtains
    L.path("M 40 200 Q 120 550 60 960 L 0 960 L 0 200 Z", fill="#2a0e0e")
    L.path("M 680 200 Q 600 550 660 960 L 720 960 L 720 200 Z", fill="#2a0e0e")
    L.rect(0, 960, W, H, fill="#0c0a08")
    G.poly([(90, 900), (630, 900), (720, 1280), (0, 1280)], fill="#4a6080", opacity=0.12)


def standing_woman(c, p, rnd, words):
    """A woman standing in a lit doorway, near enough to see her pale face."""
    c.base = grad(*colours(p, "bg", "#050506:#0e0c10"))
    L = c.layer()
    L.rect(0, 0, W, H, fill="#0d0c10")
    L.rect(150, 200, 570, 1180, fill="#050404")
    G = c.layer(blur=40, compose="screen")
    G.rect(180, 230, 540, 1170, fill=p.get("halo", "#6a6a78"), opacity=0.55)
    D = c.layer()
    D.rect(180, 230, 540, 1170, fill="#8a8a96", opacity=0.35)
    woman(D, 360, 1230, 900, color="#020202", face=p.get("skin", "#b0aca2"))
    D.rect(0, 1170, W, H, fill="#08070a")
    fog(c, rnd, "#40404a", n=6, y0=950, y1=1280, opacity=0.12)


SCENES = {
    "rooftop": rooftop, "slope": slope, "street": street, "house": house_front,
    "hospital": hospital, "entrance": entrance, "pool": pool, "car": car_room,
    "corridor": corridor, "office": office, "phone": phone, "elevator": elevator,
    "stairs": stairwell, "room": room, "door": door_scene, "eyes": eyes_closeup,
    "face": face_scene, "oldwoman": old_woman_scene, "letter": letter,
    "window": window_view, "standwoman": standing_woman,
    "render": rendered, "lettersheet": letter_sheet,
}
