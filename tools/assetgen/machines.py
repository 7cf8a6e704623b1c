"""Machines: a small car's engine heard from inside it, and the hum of a room's machines.

An engine is its firings: a pulse each time a cylinder fires, at a rate set by
the engine speed (a three-cylinder engine fires 1.5 times a turn), through the
ringing of its exhaust and the car's body.  The speed, how hard it works, the
starter and the tyres on the road follow curves of points TIME:VALUE, so a
row says exactly what happens when:

    motor key=0.03 crank=0.12:0.95 rpm=0:0,0.95:250,1.2:1400,2:850 load=0:.3 road=0:0

Settings of "motor":
    rpm     the engine speed, points TIME:RPM (linear between them)
    crank   START:CATCH: the starter turns the engine from START, and at CATCH it
            fires for the first time (it coughs and runs); none: it is running already
    load    how hard it works, points TIME:0..1 (louder, brighter firings)
    road    the tyres on the road, points TIME:0..1
    key     the time the ignition key is turned (a small click); none: no key
    rough   how unevenly it fires (0 to 1): an old engine idling
    fade    the last seconds fade out to the low hum of the engine alone
    inside  1 (the default) for the cabin: dull, boomy, the engine in front

"roomtone" is a bed for a music row: an air conditioner's fan and compressor
humming on the mains, the buzz of fluorescent tubes' ballasts, the hiss of the
room.  Every tone completes whole cycles in the loop and the noise is blended
into its own start, so it loops without a seam:

    roomtone mains=50 fan=1 tubes=0.3
"""

import math

import numpy as np

from . import hits
from .audio import RATE, add, convolve, crossfade_loop, envelope, fx, gen, n_of, silence, wobble

CYLINDERS = 3


def curve(spec, L, default=0.0):
    """Points TIME:VALUE,... as a value per sample over L seconds (held past the ends)."""
    t = np.arange(n_of(L)) / RATE
    if not spec:
        return np.full(len(t), default)
    pts = sorted(tuple(float(v) for v in item.split(":")) for item in spec.split(","))
    return np.interp(t, [a for a, _ in pts], [b for _, b in pts])


def firings(rpm, start, rough, rnd):
    """Sample indices and strengths of the firings from 'start' on: 1.5 a turn, each a
    little early or late and uneven in strength, now and then one weak or missed."""
    n = len(rpm)
    phase = np.cumsum(rpm / 60.0 * CYLINDERS / 2) / RATE
    phase -= phase[min(n - 1, n_of(start))]
    idx = np.nonzero(np.diff(np.floor(phase)) > 0)[0] + 1
    idx = idx[phase[idx] > 0]
    out = []
    for i in idx:
        j = int(i + rnd.uniform(-1, 1) * rough * RATE / max(300.0, rpm[i]) * 0.06)
        strength = rnd.uniform(1 - 0.5 * rough, 1)
        if rnd.random() < 0.06 * rough:
            strength *= 0.2
        out.append((max(0, min(n - 1, j)), strength))
    return out


def engine(rpm, load, start, rough, rnd, cough=False):
    """The running engine: its firings through the exhaust, brighter under load, with the
    tick of its valves and the whine of its belt riding on the speed.  An engine that has
    just caught coughs: its first firings hard and uneven, one of them missed."""
    n = len(rpm)
    pulses = np.zeros(n)
    for k, (i, s) in enumerate(firings(rpm, start, rough, rnd)):
        if cough and k < 6:
            s *= 0.15 if k == 2 else rnd.uniform(1.4, 2.2)
        pulses[i] = s * (0.45 + 0.55 * load[i])
    out = convolve(pulses, hits.modes("exhaust", 0.25, rnd))
    # each firing's crack, louder under load
    crack = fx(pulses, "sinc", "600-4000")
    add(out, crack * (0.2 + 0.8 * load), 0, 0.5)
    running = (np.arange(n) >= n_of(start)).astype(float)
    turn = np.cumsum(rpm / 60.0) / RATE * 2 * math.pi
    whine = np.sin(turn * 7.3) * (rpm / 3000.0) * running
    add(out, whine, 0, 0.015)
    valves = gen(n / RATE, "whitenoise", fx=["sinc", "2500-6000"])[:n] * (0.5 + 0.5 * np.sin(turn * 3) ** 8)
    add(out, valves * running, 0, 0.01)
    return out


def starter(rpm, t0, t1, rnd):
    """The starter motor turning the engine: a geared whine that drags at every compression."""
    n = len(rpm)
    on = np.zeros(n)
    a, b = n_of(t0), min(n, n_of(t1))
    on[a:b] = 1
    envelope(on[a:b], 0.03, 0.04)
    compress = np.cumsum(rpm / 60.0 * CYLINDERS / 2) / RATE * 2 * math.pi
    drag = 1 - 0.18 * (0.5 + 0.5 * np.cos(compress))
    freq = 140 * drag * wobble(rnd, n / RATE, 20, 0.01)[:n]
    phase = np.cumsum(freq) / RATE * 2 * math.pi
    motor = sum(np.sin(phase * k) / k for k in range(1, 8)) + 0.3 * np.sin(phase * 9.5)
    # its brushes on the commutator: a rasp that rides on the whine
    brushes = gen(n / RATE, "whitenoise", fx=["bandpass", 1800, "1.5q"])[:n] * (0.6 + 0.4 * np.sin(phase * 4))
    out = fx((motor + 0.5 * brushes) * on * (1.25 - drag), "lowpass", 3000)
    # the air pumped through the engine at each stroke, a soft chuff
    chuff = gen(n / RATE, "brownnoise", fx=["lowpass", 400])[:n] * (0.5 + 0.5 * np.cos(compress)) ** 4
    add(out, chuff * on, 0, 0.8)
    # the pinion thrown out when the engine runs: a small clunk
    add(out, hits.hit("latch", "lock", rnd, 0.5), t1, 0.25)
    return out


def road(level, rnd):
    """The tyres on an old country road: a low roar with a rumble that comes and goes."""
    n = len(level)
    roar = gen(n / RATE, "pinknoise", fx=["lowpass", 900, "highpass", 40])[:n]
    roar *= wobble(rnd, n / RATE, 3, 0.3)[:n]
    return roar * level


def e_motor(p, rnd, L):
    rpm, load, tyres = curve(p.get("rpm"), L, 850), curve(p.get("load"), L, 0.3), curve(p.get("road"), L)
    out = silence(L)
    start = 0.0
    if p.get("crank"):
        t0, start = (float(v) for v in p["crank"].split(":"))
        add(out, starter(rpm, t0, start, rnd), 0, 1.0)
    running = engine(rpm, load, start, float(p.get("rough", 0.3)), rnd, cough=bool(p.get("crank")))
    add(out, running, 0, 1.0)
    add(out, road(tyres, rnd), 0, 0.12)
    if p.get("key"):
        add(out, hits.hit("latch", "lock", rnd, 0.4), float(p["key"]), 0.2)
    if p.get("fade"):
        f = float(p["fade"])
        t = np.arange(len(out)) / RATE
        out *= np.clip(1 - (t - (L - f)) / f * 0.75, 0.25, 1)
    if p.get("inside", "1") != "0":
        # the cabin: the engine through the bulkhead, a boom in the low end, the highs gone
        out = fx(out, "lowpass", 2200, "equalizer", 90, "1q", 6, "highpass", 25)
    return out


def looping(freq, L):
    """The nearest frequency that fits whole cycles in L seconds."""
    return max(1, round(freq * L)) / L


def roomtone(p, rnd, L):
    """A room's machines humming, a loop of L seconds (see the module's note)."""
    x = 2.0
    n = n_of(L)
    t = np.arange(n) / RATE
    mains = float(p.get("mains", 50))
    # the air conditioner's fan: a broad low rush, its blades beating slowly
    fan = gen(L + x, "pinknoise", fx=["lowpass", 500, "highpass", 50, "equalizer", 160, "1q", 5])
    fan = crossfade_loop(fan, L, x)
    beat = looping(0.7, L)
    fan *= 1 + 0.12 * np.sin(2 * math.pi * beat * t)
    out = fan * float(p.get("fan", 1.0))
    # its compressor humming on the mains, a little rough
    for k, amp in ((1, 0.08), (2, 0.12), (3, 0.05), (4, 0.03), (6, 0.015)):
        f = looping(mains * k, L)
        out += amp * float(p.get("fan", 1.0)) * np.sin(2 * math.pi * f * t + rnd.uniform(0, 6.28))
    # the tubes' ballasts buzzing at twice the mains, many harmonics, faint
    tubes = float(p.get("tubes", 0.3))
    wave = sum(np.sin(2 * math.pi * looping(2 * mains * k, L) * t + rnd.uniform(0, 6.28)) / k ** 1.3
               for k in range(1, 14))
    out += tubes * 0.05 * wave * (1 + 0.2 * np.sin(2 * math.pi * looping(0.13, L) * t))
    hiss = crossfade_loop(gen(L + x, "whitenoise", fx=["highpass", 3000, "lowpass", 9000]), L, x)
    out += hiss * 0.01
    return out


EFFECTS = {"motor": e_motor}
MUSIC = {"roomtone": roomtone}
