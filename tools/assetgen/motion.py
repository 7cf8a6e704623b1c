"""Things moved over things: a body dragged along a floor, a frame slid in its groove, a
vessel knocked over and emptying.

A slide is friction: noise in the band the two surfaces make together, roughened by
stick-slip (the contact catching and letting go 'grain' times a second) and shaped by
the speed of the pull, quick to start and slowing to its end.  A wet, heavy thing adds
a tacky crackle (skin and cloth pulling off the boards) and a low squelch; a light
lattice frame adds its own chatter.  Hits at the start and the end come from hits.py.

    drag at=0,1.2 pull=0.62 band=110-1800 grain=45 thump=fist:boards:0.5 sticky=0.6
    spill at=0.04 roll=0.3 bumps=0.2,0.31 glugs=5 cup=0.42

Settings of "drag":
    at      the start of each pull, seconds
    pull    how long each slide lasts
    band    LO-HI, the friction's band in Hz (soft and heavy: low; a wooden frame: high)
    grain   stick-slip catches a second; rough how unevenly they catch (0..1)
    body    what the rubbing sets ringing under it (boards: the floor), as in hits.py
    sticky  0..1 the tacky crackle and squelch of something wet
    rattle  BODY:GAIN a loose frame chattering along the slide (shoji)
    thump   STRIKE:BODY:GAIN a hit as each pull begins (an elbow planted on the boards)
    end     STRIKE:BODY:GAIN a hit as each slide stops (a frame against its post)
    speed   how the pull goes: "even", or "faster" (pushed harder to the end, slammed)
    room, wet  reverb as in the other recipes

A music row with "drag" is a loop: what rings past its end is folded onto its start.

Settings of "spill" (a jug knocked over on the mats):
    at      when it is knocked; body its ringing (ceramic), floor what it falls on (mat)
    roll    how long it rolls after, bumps the times it knocks on something while rolling
    glugs   how many times it gulps air as the water runs out, from 'pour' seconds
    cup     when the cup beside it is knocked and rattles once
"""

import math

import numpy as np

from . import hits
from .audio import RATE, add, convolve, envelope, fx, gen, n_of, room, silence, wobble, wrap


def triple(value, default_gain):
    """STRIKE:BODY[:GAIN] as its three parts."""
    parts = value.split(":")
    if len(parts) not in (2, 3):
        raise ValueError("expected STRIKE:BODY[:GAIN], got %r" % value)
    return parts[0], parts[1], float(parts[2]) if len(parts) == 3 else default_gain


def speed_curve(n, how):
    """The speed of one pull over n samples, 0..1: a quick start, then slowing to a stop;
    or, pushed, gathering speed to the very end."""
    t = np.arange(n) / max(1, n - 1)
    if how == "faster":
        return np.clip(t / 0.08, 0, 1) * (0.45 + 0.55 * t ** 1.5)
    return np.clip(t / 0.07, 0, 1) * (1 - t) ** 0.8


def slide(seconds, lo, hi, grain, rough, how, rnd):
    """The friction of one slide: band noise scraped by stick-slip, loud as it is fast."""
    n = n_of(seconds)
    v = speed_curve(n, how)
    noise = gen(seconds + 0.05, "whitenoise", fx=["sinc", "%d-%d" % (lo, hi)])[:n]
    # stick-slip: the contact catches and slips, faster as the pull is faster
    rate = grain * (0.4 + 0.6 * v) * wobble(rnd, seconds, 12, 0.25 * rough + 0.05)[:n]
    phase = np.cumsum(rate) / RATE
    catch = 0.5 + 0.5 * np.cos(2 * math.pi * phase)
    catch = catch ** (1 + 4 * rough)
    out = noise * v * (0.35 + 0.65 * catch)
    # the weight shifting: the pressure on the floor comes and goes
    out *= np.clip(wobble(rnd, seconds, 5, 0.3), 0.2, None)[:n]
    return envelope(out, 0.004, 0.03)


def tacky(seconds, how, amount, rnd):
    """Wet skin and cloth pulling off the boards: a sparse crackle, and a low squelch."""
    n = n_of(seconds)
    v = speed_curve(n, how)
    rng = np.random.default_rng(rnd.randrange(1 << 32))
    clicks = np.zeros(n)
    for i in np.nonzero(rng.random(n) < 90 * amount * v / RATE)[0]:
        clicks[i] = rng.uniform(0.3, 1.0) * (1 if rng.random() < 0.5 else -1)
    crackle = fx(clicks, "sinc", "1200-6500")
    squelch = gen(seconds + 0.05, "brownnoise", fx=["lowpass", 380, "highpass", 40])[:n]
    squelch *= v * np.clip(wobble(rnd, seconds, 14, 0.8), 0, None)[:n]
    return (crackle * 0.9 + squelch * 0.5) * amount


def e_drag(p, rnd, L):
    times = [float(x) for x in p.get("at", "0.03").split(",")]
    pull = float(p.get("pull", 0.6))
    lo, hi = (int(v) for v in p.get("band", "120-1800").split("-"))
    grain, rough = float(p.get("grain", 40)), float(p.get("rough", 0.4))
    how = p.get("speed", "even")
    sticky = float(p.get("sticky", 0))
    out = silence(L + 2.0)
    for t in times:
        rub = slide(pull, lo, hi, grain, rough, how, rnd)
        if "body" in p:
            # the floor under it rings with the rubbing, a little
            rub = rub * 0.6 + convolve(rub, hits.modes(p["body"], 0.15, rnd)) * 0.08
        add(out, rub, t + 0.01)
        if sticky:
            add(out, tacky(pull, how, sticky, rnd), t + 0.01)
        if "rattle" in p:
            body, gain = p["rattle"].split(":")
            add(out, rattle_along(pull, body, how, rnd), t, float(gain))
        if "thump" in p:
            strike, body, gain = triple(p["thump"], 0.6)
            add(out, hits.hit(strike, body, rnd, force=gain), t, gain)
        if "end" in p:
            strike, body, gain = triple(p["end"], 1.0)
            add(out, hits.hit(strike, body, rnd, force=gain), t + pull, gain)
            add(out, hits.chatter(body, rnd, 0.18), t + pull, gain * 0.25)
    if float(p.get("room", 0)):
        out = room(out, float(p["room"]), 1.0, int(p.get("wet", 30)))
    return out


def rattle_along(seconds, body, how, rnd):
    """A light frame rattling in its groove as it slides: small knocks, as many as it is fast."""
    n = n_of(seconds)
    v = speed_curve(n, how)
    out = silence(seconds + 0.2)
    t = 0.01
    while t < seconds:
        s = v[min(n - 1, n_of(t))]
        add(out, hits.modes(body, 0.05, rnd), t, 0.2 + 0.8 * s * rnd.uniform(0.5, 1.0))
        t += rnd.uniform(0.018, 0.045) / (0.4 + s)
    return out


def loop_drag(p, rnd, L):
    """A music row of pulls: its tails folded onto its start, so it loops without a seam."""
    return wrap(e_drag(p, rnd, L), L)


# ---------------------------------------------------------------- a vessel knocked over

def glug(rnd, size):
    """Air gulped into a vessel's mouth as it empties: one big bubble, its pitch rising as
    it rises and shrinks, a smaller one behind it, and the water slapping back."""
    out = silence(0.15)
    for k, (f0, d, g) in enumerate(((size, 0.05, 1.0), (size * rnd.uniform(1.4, 1.9), 0.03, 0.5))):
        t = np.arange(n_of(d)) / RATE
        f = f0 * (1 + 0.9 * t / d)
        bubble = np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-t / (d / 2.5))
        add(out, envelope(bubble, 0.002, 0.004), k * rnd.uniform(0.012, 0.025), g)
    slap = gen(0.04, "pinknoise", fx=["sinc", "300-2500"]) * np.exp(-np.arange(n_of(0.04)) / (0.008 * RATE))
    add(out, slap, rnd.uniform(0.02, 0.04), 0.25)
    return out


def e_spill(p, rnd, L):
    at = float(p.get("at", 0.04))
    body, floor = p.get("body", "ceramic"), p.get("floor", "mat")
    out = silence(L + 2.0)
    # knocked by a heel: it tips and lands on its side, a dull clunk, the glaze ringing short
    add(out, hits.hit("palm", body + "+" + floor, rnd, force=0.9), at, 1.0)
    # it rolls a little on the mats, knocking on the tray's edge and a mat's seam
    roll = float(p.get("roll", 0.3))
    rumble = gen(roll + 0.05, "brownnoise", fx=["lowpass", 700, "highpass", 60])[:n_of(roll)]
    turn = 0.6 + 0.4 * np.sin(2 * math.pi * 7 * np.arange(n_of(roll)) / RATE)
    add(out, envelope(rumble * turn * np.linspace(1, 0.3, n_of(roll)), 0.02, 0.05), at + 0.06, 0.35)
    for t in (float(x) for x in p.get("bumps", "").split(",") if x):
        add(out, hits.hit("knuckle", body + "+" + floor, rnd, force=0.5), t, 0.45)
    # the water running out of its mouth: gulps of air, quickening, then a trickle
    pour = float(p.get("pour", at + 0.3))
    glugs = int(p.get("glugs", 5))
    t, gap = pour, 0.15
    for k in range(glugs):
        add(out, glug(rnd, rnd.uniform(170, 260) * (1 + 0.06 * k)), t, 0.55 * (1 - 0.08 * k))
        t += gap * rnd.uniform(0.85, 1.15)
        gap *= 0.92
    trickle = gen(0.6, "pinknoise", fx=["sinc", "700-5000"]) * np.clip(wobble(rnd, 0.6, 30, 0.8), 0, None)[:n_of(0.6)]
    add(out, envelope(trickle, 0.05, 0.3), pour, 0.05)
    # the cup beside it knocked: it rattles once on the tray and settles
    if "cup" in p:
        c = float(p["cup"])
        for k, g in enumerate((0.5, 0.3, 0.16)):
            add(out, hits.hit("knuckle", "cup", rnd, force=g), c + k * rnd.uniform(0.02, 0.035), g)
    if float(p.get("room", 0)):
        out = room(out, float(p["room"]), 1.0, int(p.get("wet", 30)))
    return out


EFFECTS = {"drag": e_drag, "spill": e_spill}
MUSIC = {"drag": loop_drag}
