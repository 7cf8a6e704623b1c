"""Pictures made mostly of words: episode titles, credits, buttons, the logo
and the game's own title and select screens."""

from . import paint, scenes


def backdrop(c, p, top="#000000", bottom="#140606"):
    """The picture behind a card: the rendered scene the row names, or a dark gradient."""
    if "scene" in p:
        scenes.render_base(c, p)
    else:
        c.base = scenes.grad(*scenes.colours(p, "bg", "%s:%s" % (top, bottom)))


def shade_band(c, y0, y1, opacity=0.6):
    """A soft darkening behind words, so they read over any picture."""
    D = c.layer(blur=50)
    D.rect(-60, y0, c.w + 60, y1, fill="#000000", opacity=opacity)


def title(c, p, rnd, words):
    """Episode title card: the episode number and its title, in a brush hand, over the
    episode's own picture."""
    backdrop(c, p)
    shade_band(c, 120, 520, 0.55)
    R = c.layer(blur=0.8)
    R.line(170, 470, 550, 470, stroke="#8a0c0a", width=3, opacity=0.9)
    number, name = words[0], words[1]
    c.text(number, 46, fill="#c8b8a0", gravity="north", y=150)
    size = 200 if len(name) <= 2 else 170 if len(name) <= 3 else 140
    c.text(name, size, fill=p.get("ink", "#ece2d2"), gravity="north", y=230 if size > 150 else 260,
           font="calligraphy", stroke="#300000", stroke_width=1)
    c.look.update(vignette=0.6, bloom=0.25)


def credit(c, p, rnd, words):
    """Closing credits of an episode over its picture sunk into the dark: its title,
    who made it, the end mark."""
    backdrop(c, p, "#020202", "#100808")
    c.look.update(exposure=0.45, vignette=0.65)
    shade_band(c, 240, 1080, 0.5)
    c.text(words[0], 60, fill="#d8d0c0", gravity="north", y=300, font="calligraphy")
    body = "\n".join(words[1:-1])
    c.text(body, 40, fill="#a89c8c", gravity="north", y=520)
    c.text(words[-1], 84, fill="#a01818", gravity="north", y=930, font="calligraphy")


def button(c, p, rnd, words):
    """A framed button with a centred label."""
    fill0, fill1 = scenes.colours(p, "fill", "#2a0606:#0c0202")
    c.base = "xc:none"
    c.alpha = True
    L = c.layer()
    r = min(c.w, c.h) * 0.18
    L.rrect(2, 2, c.w - 3, c.h - 3, r, fill=fill1)
    L.rrect(2, 2, c.w - 3, c.h * 0.55, r, fill=fill0, opacity=0.9)
    L.rrect(2, 2, c.w - 3, c.h - 3, r, stroke=p.get("edge", "#b08a5a"), width=max(3, c.h * 0.04))
    L.rrect(c.h * 0.1, c.h * 0.1, c.w - c.h * 0.1, c.h - c.h * 0.1, r * 0.7, stroke="#000000",
            width=2, opacity=0.5)
    # worn lacquer: a surface laid over the plate only
    c.image(paint.surface(p.get("surface", "wood"), c.w, c.h, "#808080", c.w * 7 + c.h), compose="atop",
            opacity=0.22)
    size = int(num_or(p, "text", c.h * 0.42))
    c.text(words[0], size, fill=p.get("ink", "#efe6d6"), gravity="center", y=int(c.h * -0.02),
           font=p.get("font", "serif"))
    c.look.update(grain=0, vignette=0)


def num_or(p, key, default):
    return float(p[key]) if key in p else default


def close_mark(c, p, rnd, words):
    """The backlog's close button: a cross in a ring; pressed looks sunk and red."""
    pressed = scenes.flag(p, "pressed")
    c.base = "xc:none"
    c.alpha = True
    c.look.update(grain=0, vignette=0)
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
    c.look.update(grain=0, vignette=0)
    L = c.layer()
    m = c.w / 2
    L.rrect(m - 150, 90, m + 150, 390, 26, fill="#8a0c0c")
    L.rrect(m - 138, 102, m + 138, 378, 20, stroke="#e8d0c0", width=5)
    # a seal pressed into paper takes the ink unevenly
    c.image(paint.surface("paper", c.w, c.h, "#808080", 4242), compose="atop", opacity=0.45)
    c.text(words[0], 210, fill="#f2e8dc", gravity="north", y=100, font="calligraphy")
    c.text(words[1], 64, fill="#d8d0c4", gravity="north", y=440, font="sans")


def black_card(c, p, rnd, words):
    """A black screen, with at most one dim line of words near the foot."""
    c.base = "xc:#000000"
    c.look.update(grain=0, vignette=0)   # black stays black
    if words and words[0]:
        c.text(words[0], 30, fill="#6a6460", gravity="south", y=200, shadow=False, font="sans")


def game_title(c, p, rnd, words):
    """The title screen: the game's name at the top and its line under it, over a
    picture that leaves the middle for the start button (placed at 0.575 of the height
    from the top) and the bottom for the link strip and the banner."""
    backdrop(c, p)
    shade_band(c, 60, 450, 0.6)
    G = c.layer(blur=60, compose="screen")
    G.ellipse(360, 290, 260, 150, fill="#601010", opacity=0.45)
    c.text(words[0], 230, fill="#eee2d4", gravity="north", y=110, font="calligraphy",
           stroke="#400000", stroke_width=2)
    c.text(words[1], 42, fill="#c0b0a0", gravity="north", y=372)
    c.look.update(vignette=0.55)


def select_screen(c, p, rnd, words):
    """The episode list's backdrop: a heading above the column of five buttons (their
    top is 0.196 of the height from the top), the picture around and under them."""
    backdrop(c, p)
    shade_band(c, 40, 300, 0.55)
    c.text(words[0], 50, fill="#e6d8c6", gravity="north", y=120)
    c.look.update(vignette=0.5)


CARDS = {
    "title": title, "credit": credit, "button": button, "close": close_mark, "logo": logo,
    "black": black_card, "gametitle": game_title, "select": select_screen,
}
