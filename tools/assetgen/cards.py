"""Pictures made mostly of words: episode titles, credits, buttons, the logo
and the game's own title and select screens."""

from . import scenes
from .paint import W, H, fog, house, man, old_woman, woman


def _motif(c, name, rnd):
    """A faint picture behind a title, hinting at the episode."""
    L = c.layer(blur=3)
    if name == "grin":
        man(L, 360, 1400, 1200, color="#050303", grin=True, eyes=True)
    elif name == "phone":
        L.path("M 150 760 Q 360 660 570 760 L 575 830 Q 360 760 145 830 Z", fill="#0e0e12")
        L.ellipse(170, 800, 70, 50, fill="#0e0e12")
        L.ellipse(550, 800, 70, 50, fill="#0e0e12")
        for k in range(7):
            L.path("M %d 700 Q %d 640 %d 700" % (260 - k * 10, 360, 460 + k * 10), stroke="#3a0a0a",
                   width=3, opacity=0.6 - k * 0.07)
    elif name == "stairs":
        scenes.stairs(L, True, "#221e1a", "#0e0c0a", "#000000", n=10)
    elif name == "old":
        old_woman(L, 360, 1180, 700, color="#0a0807", hair="#6a665e", face="#4a4238")
    elif name == "house":
        house(L, 360, 1100, 520, 460, color="#060607", lit=(1,), lit_color="#8a2010")
        woman(L, 360 - 260 + 520 * 0.62 + 52, 1100 - 460 + 460 * 0.25 - 460 * 0.12 + 83, 90, color="#000000")
    fog(c, rnd, "#503030", n=6, y0=900, y1=1280, opacity=0.1)


def title(c, p, rnd, words):
    """Episode title card: the episode number and its title."""
    top, bottom = scenes.colours(p, "bg", "#000000:#1a0505")
    c.base = scenes.grad(top, bottom)
    _motif(c, p.get("motif", ""), rnd)
    D = c.layer(blur=20)
    D.rect(0, 380, W, 720, fill="#000000", opacity=0.55)
    R = c.layer()
    R.line(150, 660, 570, 660, stroke="#7a0a0a", width=4)
    for x in (210, 330, 470):
        R.line(x, 660, x, 660 + rnd.uniform(40, 140), stroke="#7a0a0a", width=rnd.uniform(3, 6))
    number, name = words[0], words[1]
    c.text(number, 54, fill="#b8a890", gravity="north", y=400)
    size = 170 if len(name) <= 3 else 140
    c.text(name, size, fill=p.get("ink", "#e8e0d0"), gravity="north", y=470 if size == 170 else 490,
           stroke="#400000", stroke_width=2)
    c.vignette = 0.7


def credit(c, p, rnd, words):
    """Closing credits of an episode: its title, who made it, the end mark."""
    top, bottom = scenes.colours(p, "bg", "#020202:#100808")
    c.base = scenes.grad(top, bottom)
    what = p.get("motif", "")
    if what:
        _motif(c, what, rnd)
        D = c.layer()
        D.rect(0, 0, W, H, fill="#000000", opacity=0.55)
    c.text(words[0], 60, fill="#d8d0c0", gravity="north", y=300)
    body = "\n".join(words[1:-1])
    c.text(body, 40, fill="#a89c8c", gravity="north", y=520)
    c.text(words[-1], 72, fill="#a01818", gravity="north", y=940)
    c.vignette = 0.6


def button(c, p, rnd, words):
    """A framed button with a centred label."""
    fill0, fill1 = scenes.colours(p, "fill", "#2a0606:#0c0202")
    c.base = "xc:none"
    c.alpha = True
    c.vignette = 0
    L = c.layer()
    r = min(c.w, c.h) * 0.18
    L.rrect(2, 2, c.w - 3, c.h - 3, r, fill=fill1)
    L.rrect(2, 2, c.w - 3, c.h * 0.55, r, fill=fill0, opacity=0.9)
    L.rrect(2, 2, c.w - 3, c.h - 3, r, stroke=p.get("edge", "#b08a5a"), width=max(3, c.h * 0.04))
    L.rrect(c.h * 0.1, c.h * 0.1, c.w - c.h * 0.1, c.h - c.h * 0.1, r * 0.7, stroke="#000000",
            width=2, opacity=0.5)
    size = int(num_or(p, "text", c.h * 0.42))
    c.text(words[0], size, fill=p.get("ink", "#efe6d6"), gravity="center", y=int(c.h * -0.02),
           font=p.get("font", "serif"))


def num_or(p, key, default):
    return float(p[key]) if key in p else default


def close_mark(c, p, rnd, words):
    """The backlog's close button: a cross in a ring; pressed looks sunk and red."""
    pressed = scenes.flag(p, "pressed")
    c.base = "xc:none"
    c.alpha = True
    c.vignette = 0
    L = c.layer()
    m = c.w / 2
    L.circle(m, m, m - 2, fill="#5a0808" if pressed else "#1a1a1a", opacity=0.9)
    L.circle(m, m, m - 3, stroke="#e8c8b0" if pressed else "#d8d8d8", width=3)
    k = m * 0.42
    ink = "#ffd8c8" if pressed else "#f4f4f4"
    width = c.w * (0.13 if pressed else 0.11)
    off = 1.5 if pressed else 0
    L.line(m - k + off, m - k + off, m + k + off, m + k + off, stroke=ink, width=width)
    L.line(m + k + off, m - k + off, m - k + off, m + k + off, stroke=ink, width=width)


def logo(c, p, rnd, words):
    """The makers' mark: a red seal with one character, the team name under it."""
    c.base = "xc:none"
    c.alpha = True
    c.vignette = 0
    L = c.layer()
    m = c.w / 2
    L.rrect(m - 150, 90, m + 150, 390, 26, fill="#8a0c0c")
    L.rrect(m - 138, 102, m + 138, 378, 20, stroke="#e8d0c0", width=5)
    c.text(words[0], 210, fill="#f2e8dc", gravity="north", y=100)
    c.text(words[1], 64, fill="#d8d0c4", gravity="north", y=440, font="sans")


def black_card(c, p, rnd, words):
    """A black screen, with at most one dim line of words near the foot."""
    c.base = "xc:#000000"
    c.vignette = 0
    if words and words[0]:
        c.text(words[0], 30, fill="#6a6460", gravity="south", y=200, shadow=False, font="sans")


def game_title(c, p, rnd, words):
    """The title screen behind the start button: the game's name over a night house."""
    c.base = scenes.grad("#020306", "#140808")
    L = c.layer()
    S = c.layer()
    for _ in range(60):
        S.circle(rnd.uniform(0, W), rnd.uniform(0, 500), rnd.uniform(0.8, 1.8), fill="#c8c0c0",
                 opacity=rnd.uniform(0.2, 0.7))
    G = c.layer(blur=30, compose="screen")
    G.circle(560, 200, 120, fill="#903030", opacity=0.35)
    M = c.layer()
    M.circle(560, 200, 60, fill="#b89a8a")
    L2 = c.layer()
    L2.rect(0, 1050, W, H, fill="#050404")
    house(L2, 380, 1060, 420, 300, color="#040404", lit=(1,), lit_color="#902818")
    for x in (60, 660):
        L2.ellipse(x, 930, 110, 220, fill="#030303")
    fog(c, rnd, "#603838", n=7, y0=950, y1=1200, opacity=0.12)
    c.text(words[0], 200, fill="#e8dcd0", gravity="north", y=170, stroke="#500000", stroke_width=3)
    c.text(words[1], 44, fill="#b8a898", gravity="north", y=430)
    c.vignette = 0.6


def select_screen(c, p, rnd, words):
    """The episode list's backdrop: five candles and a heading above the buttons."""
    c.base = scenes.grad("#030202", "#120606")
    L = c.layer()
    G = c.layer(blur=26, compose="screen")
    for i in range(5):
        x = 120 + i * 120
        h = 60 + (i % 3) * 25
        L.rect(x - 16, 250 - h, x + 16, 250, fill="#cfc4ac")
        L.ellipse(x, 250 - h - 16, 7, 16, fill="#ffd890")
        G.ellipse(x, 250 - h - 20, 50, 70, fill="#e0a040", opacity=0.55)
    L.rect(0, 250, W, 262, fill="#1a1008")
    c.text(words[0], 52, fill="#e0d4c4", gravity="north", y=70)
    c.vignette = 0.6


CARDS = {
    "title": title, "credit": credit, "button": button, "close": close_mark, "logo": logo,
    "black": black_card, "gametitle": game_title, "select": select_screen,
}
