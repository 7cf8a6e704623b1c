"""A figure finished apart from its set, then laid back into it.

A scene with a figure (tools/pov/include/passes.inc) renders three times: the set
alone (the figure's shadow still on it), the figure alone with alpha, and a matte of
whatever stands in front of the figure.  The figure is then graded, veiled, blurred,
smeared and wrapped in the light behind it, the way a figure half seen at night is,
and composited behind the things in front of it.  The row asks for it with keys that
begin with fig_:

    fig_exposure=0.7          the figure's light, a factor
    fig_light=0.4:0.3:0.12:0.1  only a pool of it: centre x and y (fractions of the
                              width and the height), radius and the width of its soft
                              edge (fractions of the width)
    fig_veil=#1a0c08:0.35     fog between us and the figure: its colour and how much
    fig_motion=14:250         a smear of its movement: length in pixels, direction in
                              degrees (0 right, 90 down); the trail runs that way
    fig_blur=2.5              out of focus: the blur's radius in pixels
    fig_smear=2:0             colour fringes: red and blue pulled apart by 2 pixels
                              along the direction (degrees)
    fig_wrap=0.8:18           the light behind the figure wrapping over its edges:
                              how much, and how far in (pixels)

Each step is done on the figure's light premultiplied by its alpha and on the alpha
itself, so a blur spreads the edge instead of darkening it; red, green and blue keep
an alpha each, so colour fringes fall on both sides of an edge.
"""

import concurrent.futures
import math

from . import render

KEYS = ("fig_exposure", "fig_light", "fig_veil", "fig_motion", "fig_blur", "fig_smear", "fig_wrap")


def wanted(p):
    unknown = sorted(k for k in p if k.startswith("fig_") and k not in KEYS)
    if unknown:
        raise ValueError("unknown figure setting %s (known: %s)" % (", ".join(unknown), ", ".join(KEYS)))
    return any(k in p for k in KEYS)


def _floats(value, n):
    parts = [float(v) for v in str(value).split(":")]
    if len(parts) != n:
        raise ValueError("expected %d numbers separated by ':', got %r" % (n, value))
    return parts


def _blurs(p):
    """The blur and smear steps, the same for the light and for the alpha."""
    steps = []
    if "fig_motion" in p:
        length, angle = _floats(p["fig_motion"], 2)
        # ImageMagick draws the trail against its angle: turn it round.
        steps += ["-motion-blur", "0x%.2f+%.1f" % (length, (angle + 180) % 360)]
    if "fig_blur" in p:
        steps += ["-blur", "0x%.2f" % float(p["fig_blur"])]
    return steps


def _smear(name, p):
    """mpr:name with its red and blue channels moved apart, as a new image."""
    if "fig_smear" not in p:
        return ["mpr:" + name]
    k, angle = _floats(p["fig_smear"], 2)
    dx, dy = k * math.cos(math.radians(angle)), k * math.sin(math.radians(angle))
    a = []
    for channel, sign in (("R", 1), ("G", 0), ("B", -1)):
        a += ["(", "mpr:" + name, "-channel", channel, "-separate", "+channel"]
        if sign:
            a += ["-virtual-pixel", "edge", "-distort", "SRT", "0,0 1 0 %.2f,%.2f" % (sign * dx, sign * dy)]
        a += [")"]
    return a + ["-set", "colorspace", "sRGB", "-combine"]


def composite(c, p, settings):
    """Make the canvas's base the row's scene with its figure finished apart."""
    scene = p["scene"]
    # the three passes at once, each POV-Ray on one thread as always
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        jobs = [pool.submit(render.render, scene, c.w, c.h, settings, k)
                for k in (render.SET, render.FIGURE, render.FRONT)]
    files, failed = [], None
    for job in jobs:
        try:
            files.append(job.result())
        except Exception as e:  # the passes that did render are still deleted
            failed = failed or e
    c.temp_files += files
    if failed:
        raise failed
    plate, figure, front = files
    a = ["(", plate, "-alpha", "off", "-write", "mpr:plate", "+delete", ")"]
    # the figure's light, premultiplied by its alpha (laid on black), and its alpha
    a += ["(", figure, "-background", "black", "-alpha", "remove", "-alpha", "off"]
    if "fig_exposure" in p:
        a += ["-evaluate", "multiply", "%.3f" % float(p["fig_exposure"])]
    if "fig_light" in p:
        # a face at the edge of the light: the rest of the figure falls into the dark
        x, y, r, soft = _floats(p["fig_light"], 4)
        x, y, r, soft = x * c.w, y * c.h, r * c.w, soft * c.w
        a += ["(", "-size", "%dx%d" % (c.w, c.h), "xc:black", "-fill", "white",
              "-draw", "circle %.1f,%.1f %.1f,%.1f" % (x, y, x + r, y), "-blur", "0x%.1f" % (soft / 2), ")",
              "-compose", "multiply", "-composite"]
    a += ["-write", "mpr:light", "+delete", ")"]
    a += ["(", figure, "-alpha", "extract", "-set", "colorspace", "sRGB", "-type", "TrueColor",
          "-write", "mpr:alpha", "+delete", ")"]
    if "fig_veil" in p:
        colour, amount = p["fig_veil"].split(":")
        amount = float(amount)
        a += ["(", "mpr:light", "-evaluate", "multiply", "%.3f" % (1 - amount),
              "(", "mpr:alpha", "-fill", colour, "-colorize", "100%", "mpr:alpha",
              "-compose", "multiply", "-composite", "-evaluate", "multiply", "%.3f" % amount, ")",
              "-compose", "plus", "-composite", "-write", "mpr:light", "+delete", ")"]
    steps = _blurs(p)
    # what stands in front keeps the figure out: the matte is linear coverage
    keep = ["(", front, "-alpha", "off", "-set", "colorspace", "sRGB", "-type", "TrueColor", "-negate", ")",
            "-compose", "multiply", "-composite"]
    for name in ("light", "alpha"):
        a += ["(", "mpr:" + name] + steps + ["-write", "mpr:" + name, "+delete", ")"]
        a += ["("] + _smear(name, p) + keep + ["-write", "mpr:" + name, "+delete", ")"]
    # set * (1 - alpha) + light, channel by channel
    a += ["mpr:plate", "(", "mpr:alpha", "-negate", ")", "-compose", "multiply", "-composite",
          "mpr:light", "-compose", "plus", "-composite"]
    if "fig_wrap" in p:
        amount, radius = _floats(p["fig_wrap"], 2)
        # the set's light, blurred, over the inner rim of the figure
        a += ["(", "mpr:plate", "-blur", "0x%.1f" % radius,
              "(", "mpr:alpha", "(", "mpr:alpha", "-blur", "0x%.1f" % radius, "-negate", ")",
              "-compose", "multiply", "-composite", "-evaluate", "multiply", "%.3f" % (2 * amount), ")",
              "-compose", "multiply", "-composite", ")", "-compose", "screen", "-composite"]
    c.base = a + ["-compose", "over"]
