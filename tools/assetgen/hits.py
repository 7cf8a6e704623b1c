"""Struck things: knocks, blows, slams, steps, latches, bells and phones.

A hit is a transient (a burst of filtered noise: the knuckle, fist, palm or
heel meeting the surface) that sets a body ringing: a set of modes, each a
decaying sine, of wood, steel, concrete or a bell.  A recipe gives the exact
hit times, so a page can say exactly what is heard:

    hits strike=knuckle body=wood at=0.04,0.31,1.02 gain=.85,.8,.9 room=20

Settings of "hits":
    strike  the transient (see STRIKES): one for all, or a pattern over the hits
    body    the resonance it sets going (see BODIES)
    at      the hit times in seconds
    gain    each hit's loudness (one value for all, or one per hit)
    far     0..1 per hit (or one value): how far off, darker and quieter
    splash  0..1 per hit (or one value): the water a wet foot or a puddle throws up
    creak   0..1 per hit (or one value): the board creaking under a step, just after it
    grit    0..1: sand and grit crunching under each step's sole
    room    reverb size 0..100 (0: none), wet how much of it
"""

import math

import numpy as np

from .audio import RATE, add, convolve, decay, envelope, fx, gen, n_of, room, silence, wobble

# Transient of each strike: noise band (Hz), decay (s), how hard it drives
# the body, the body's upper limit of modes it reaches (soft flesh dulls the
# highs), and a second smaller contact after a delay (a heel then its toe, a
# latch's bolt then its plate).
STRIKES = {
    "knuckle": dict(band=(900, 9000), tau=0.0025, drive=0.9, reach=4000, second=None),
    "fist": dict(band=(120, 7000), tau=0.006, drive=1.6, reach=1800, second=(0.014, 0.35)),
    "palm": dict(band=(300, 12000), tau=0.005, drive=1.4, reach=6000, second=None),
    "heel": dict(band=(250, 6000), tau=0.009, drive=0.7, reach=1200, second=(0.075, 0.4)),
    "latch": dict(band=(1800, 12000), tau=0.0018, drive=0.8, reach=9000, second=(0.05, 0.8)),
    "hammer": dict(band=(2000, 10000), tau=0.001, drive=1.0, reach=12000, second=None),
    # a slipper: its sole slaps the floor flat, then its back slaps up against the heel
    "slipper": dict(band=(350, 9000), tau=0.0035, drive=0.45, reach=2500, second=(0.065, 0.8)),
    # a running step in sneakers: the rubber sole slaps down, the heel an instant after
    "sneaker": dict(band=(300, 8000), tau=0.004, drive=0.8, reach=2200, second=(0.03, 0.45)),
    # a bare foot: soft flesh, no bright edge, the heel then the ball of the foot
    "barefoot": dict(band=(150, 3500), tau=0.007, drive=0.55, reach=800, second=(0.04, 0.5)),
}

# Modes of each body: (frequency Hz, decay s, amplitude).
BODIES = {
    # a hollow wooden flat door in its frame: low panel thump, short bright modes
    "wood": ((105, 0.06, 1.0), (172, 0.05, 0.8), (248, 0.04, 0.65), (395, 0.03, 0.45),
             (610, 0.022, 0.35), (930, 0.015, 0.25), (1480, 0.01, 0.18), (2300, 0.006, 0.1)),
    # a steel flat door: a boom, then a dense clang damped by the door's filling
    "steel": ((84, 0.14, 1.0), (131, 0.1, 0.6), (197, 0.12, 0.7), (262, 0.09, 0.5), (331, 0.11, 0.5),
              (419, 0.08, 0.45), (517, 0.1, 0.45), (644, 0.07, 0.4), (786, 0.09, 0.35),
              (947, 0.06, 0.3), (1213, 0.08, 0.25), (1517, 0.05, 0.2), (1868, 0.06, 0.15),
              (2293, 0.04, 0.12), (2741, 0.05, 0.1), (3390, 0.03, 0.08), (3960, 0.04, 0.06),
              (5120, 0.02, 0.05)),
    # the concrete floor of an outdoor corridor: a dull short thud
    "concrete": ((72, 0.03, 1.0), (138, 0.02, 0.4), (410, 0.008, 0.2)),
    # old floorboards on joists, a hollow under them
    "boards": ((96, 0.05, 1.0), (151, 0.04, 0.7), (232, 0.035, 0.6), (338, 0.03, 0.5), (524, 0.02, 0.35),
               (806, 0.014, 0.25), (1250, 0.009, 0.15), (1920, 0.006, 0.08)),
    # the treads of a steep wooden staircase, boxed in and hollow beneath
    "stairs": ((68, 0.09, 1.0), (117, 0.07, 0.8), (186, 0.05, 0.6), (291, 0.04, 0.5), (452, 0.025, 0.35),
               (705, 0.016, 0.25), (1090, 0.01, 0.15), (1710, 0.006, 0.08)),
    # a pane of wired glass loose in a steel door's frame: short bright chatter
    "pane": ((1820, 0.018, 0.6), (2930, 0.022, 0.8), (4270, 0.015, 0.6), (6110, 0.01, 0.4),
             (8350, 0.006, 0.2)),
    # the loose metal of a knob and lock: small bright rattling parts
    "lock": ((1320, 0.04, 0.5), (2210, 0.05, 0.6), (3470, 0.04, 0.5), (5150, 0.03, 0.4),
             (240, 0.05, 0.4), (520, 0.08, 0.5)),
    # a small car's exhaust and body, rung by each firing of its engine (machines.py)
    "exhaust": ((78, 0.05, 1.0), (155, 0.04, 0.7), (241, 0.03, 0.5), (332, 0.025, 0.35), (520, 0.015, 0.2),
                (905, 0.008, 0.1)),
    # the steel pin and leaves of a dry door hinge
    "hinge": ((1180, 0.03, 0.6), (1730, 0.025, 0.5), (2650, 0.02, 0.4), (3890, 0.012, 0.25)),
    # a shoji: a light lattice of thin wood, its paper drumming low under it
    "shoji": ((180, 0.03, 0.4), (310, 0.02, 0.5), (520, 0.018, 0.7), (870, 0.015, 0.8), (1340, 0.012, 0.7),
              (2100, 0.01, 0.5), (3300, 0.006, 0.3)),
    # tatami: dull and soon still
    "mat": ((70, 0.025, 1.0), (130, 0.02, 0.6), (260, 0.01, 0.3)),
    # a stoneware water jug: thick glazed walls, the air inside it
    "ceramic": ((420, 0.03, 0.4), (1150, 0.08, 1.0), (1620, 0.06, 0.6), (2650, 0.05, 0.5), (3900, 0.035, 0.35),
                (5400, 0.02, 0.2)),
    # a small porcelain cup
    "cup": ((2900, 0.12, 1.0), (4300, 0.09, 0.6), (6900, 0.05, 0.35), (9100, 0.03, 0.15)),
    # the small bells of an alarm clock and of a telephone
    "alarmbell": ((2210, 0.35, 1.0), (2385, 0.35, 0.8), (5310, 0.2, 0.4), (6120, 0.15, 0.3),
                  (8870, 0.08, 0.15)),
    "phonebell": ((1050, 0.5, 1.0), (1460, 0.45, 0.8), (2780, 0.3, 0.45), (3550, 0.25, 0.3),
                  (5230, 0.12, 0.15)),
}


def modes_of(body):
    """The modes of a body, or of several joined by '+' (a lock in a steel door)."""
    try:
        return [m for name in body.split("+") for m in BODIES[name]]
    except KeyError:
        raise ValueError("unknown body %r (known: %s)" % (body, ", ".join(BODIES))) from None


def pattern(value, n):
    """A comma list of n items, or a shorter one repeated over the n: one item for all,
    two for every other (the two feet, two walkers)."""
    vals = str(value).split(",")
    if n % len(vals):
        raise ValueError("expected 1 or %d values, or a pattern that repeats into %d, got %r" % (n, n, value))
    return vals * (n // len(vals))


def listed(value, n, default):
    """A comma list of n numbers, or a shorter pattern of them repeated (see pattern)."""
    if value is None:
        return [default] * n
    return [float(v) for v in pattern(value, n)]


def modes(body, seconds, rnd, reach=20000, detune=0.02):
    """The ringing of a body: decaying sines with a little random detune and phase."""
    n = n_of(seconds)
    t = np.arange(n) / RATE
    out = np.zeros(n)
    for f, tau, amp in modes_of(body):
        f *= 1 + rnd.uniform(-detune, detune)
        if f >= RATE / 2:
            continue
        # flesh reaches the low modes fully, the high ones less
        reach_gain = 1.0 / (1.0 + (f / reach) ** 2)
        out += amp * reach_gain * rnd.uniform(0.7, 1.0) * np.sin(2 * math.pi * f * t + rnd.uniform(0, 6.28)) \
            * np.exp(-t / tau)
    a = n_of(0.0008)
    out[:a] *= np.arange(a) / a
    return out


def transient(strike, rnd):
    s = STRIKES[strike]
    lo, hi = s["band"]
    burst = gen(0.06, "whitenoise", fx=["sinc", "%d-%d" % (lo, hi)])
    return decay(burst, s["tau"], attack=0.0003)


def hit(strike, body, rnd, force=1.0):
    """One hit: the transient plus the body it sets ringing, louder hits a little brighter."""
    s = STRIKES[strike]
    longest = max(tau for _, tau, _ in modes_of(body))
    out = silence(min(2.5, longest * 7 + 0.1))
    ring = modes(body, len(out) / RATE, rnd, reach=s["reach"] * (0.7 + 0.3 * force))
    add(out, ring, 0, s["drive"])
    add(out, transient(strike, rnd), 0, 0.8 + 0.4 * force)
    if s["second"]:
        delay, g = s["second"]
        delay *= rnd.uniform(0.8, 1.2)
        add(out, transient(strike, rnd), delay, g)
        add(out, modes(body, len(out) / RATE, rnd, reach=s["reach"]), delay, s["drive"] * g * 0.6)
    return out


def place(out, sound, at, gain, far):
    """Mix a hit in at its time, darker and quieter the farther it is."""
    if far > 0:
        sound = fx(sound, "lowpass", int(9000 * (1 - far) + 700 * far))
    return add(out, sound, at, gain * (1 - 0.7 * far))


def strikes_of(p, n):
    """The strike of each of n hits, a pattern like the numbers (sneaker,barefoot: every
    other step is a bare foot's)."""
    names = pattern(p.get("strike", "knuckle"), n)
    for name in set(names) - set(STRIKES):
        raise ValueError("unknown strike %r (known: %s)" % (name, ", ".join(STRIKES)))
    return names


def heard_as_one(p):
    """How close two onsets may be and still be one hit (a heel and its toe are one step)."""
    delay = max((STRIKES.get(s, {}).get("second") or (0,))[0] for s in p.get("strike", "knuckle").split(","))
    return 0.06 if not delay else delay * 1.2 * 1.3 + 0.02


def splash(rnd, amount):
    """Water under a wet foot: a short smack of spray, then drops falling back, each a
    little bubble whose pitch rises as it closes, all within 60 ms."""
    out = silence(0.12)
    smack = gen(0.05, "pinknoise", fx=["sinc", "600-6000"]) * np.exp(-np.arange(n_of(0.05)) / (0.012 * RATE))
    add(out, envelope(smack, 0.001, 0.01), 0.002, 0.6 * amount)
    for _ in range(int(4 + 6 * amount)):
        d = rnd.uniform(0.004, 0.012)
        t = np.arange(n_of(d)) / RATE
        f = rnd.uniform(1200, 3500)
        drop = np.sin(2 * math.pi * f * (t + t * t / d * 0.6)) * np.exp(-t / (d / 3))
        add(out, envelope(drop, 0.0005, 0.001), rnd.uniform(0.008, 0.055), amount * rnd.uniform(0.1, 0.35))
    return out


def chatter(body, rnd, seconds=0.3):
    """A loose part (a pane in its frame) shaken by a blow: quick small knocks dying away.
    They come close together so that each is heard inside the one before, not as a hit."""
    out = silence(seconds + 0.1)
    t, g = rnd.uniform(0.012, 0.02), 1.0
    while t < seconds:
        add(out, modes(body, 0.08, rnd), t, g * rnd.uniform(0.6, 1.0))
        t += rnd.uniform(0.012, 0.026)
        g *= rnd.uniform(0.72, 0.86)
    return out


def creak(seconds, f0, f1, body, rnd, rough=0.3):
    """Wood rubbed on wood, a dry hinge: stick-slip, tiny slips at a rate gliding from f0 to
    f1 Hz (the pitch heard), wandering and stuttering with 'rough', each slip a click that
    sets the body ringing; it swells in and dies away."""
    n = n_of(seconds)
    t = np.arange(n) / RATE
    rate = f0 * (f1 / f0) ** (t / seconds) * wobble(rnd, seconds, 6, 0.08 + 0.2 * rough)[:n]
    phase = np.cumsum(rate) / RATE
    slips = np.nonzero(np.diff(np.floor(phase)) > 0)[0] + 1
    swell = np.sin(np.pi / 2 * np.minimum(1, t / seconds * 1.6)) * np.exp(-2.5 * (t / seconds) ** 2)
    # the pressure comes and goes; now and then a slip catches and is missed
    press = np.clip(wobble(rnd, seconds, 9, 0.6 * rough + 0.1), 0, None)[:n] * swell
    train = np.zeros(n)
    for i in slips:
        if rnd.random() > 0.12 * rough:
            train[i] = press[i] * rnd.uniform(1 - 0.5 * rough, 1)
    out = convolve(train, modes(body, 0.12, rnd))
    add(out, fx(train, "sinc", "1500-7000"), 0, 0.6)  # the slip itself, a dry tick
    return envelope(out, 0.01, min(0.2, seconds / 3))


def grit(times, gains, amount, L, rnd):
    """Sand and grit under the soles: grains crunching for a tenth of a second after each step."""
    rng = np.random.default_rng(rnd.randrange(1 << 32))
    out = silence(L + 0.5)
    k = np.arange(n_of(0.004))
    for t, g in zip(times, gains):
        for _ in range(14):
            grain = rng.standard_normal(len(k)) * np.exp(-k / n_of(rnd.uniform(0.0003, 0.0015)))
            add(out, grain, t + rnd.uniform(0.004, 0.11), amount * g * rnd.uniform(0.1, 0.5))
    return fx(out, "sinc", "2500-11000")


def e_hits(p, rnd, L):
    body = p.get("body", "wood")
    times = [float(x) for x in p["at"].split(",")]
    strikes = strikes_of(p, len(times))
    splashes = listed(p.get("splash"), len(times), 0.0)
    gains = listed(p.get("gain"), len(times), 1.0)
    far = listed(p.get("far"), len(times), 0.0)
    creaks = listed(p.get("creak"), len(times), 0.0)
    loose, _, rattle = p.get("rattle", "").partition(":")
    out = silence(L + 1.5)
    for t, g, d, c, strike, w in zip(times, gains, far, creaks, strikes, splashes):
        place(out, hit(strike, body, rnd, force=g), t, g, d)
        if w:
            place(out, splash(rnd, w), t, g, d)
        if c:
            f0 = rnd.uniform(230, 520)
            board = creak(rnd.uniform(0.22, 0.4), f0, f0 * rnd.uniform(0.65, 1.3), body, rnd, rough=0.5)
            place(out, board, t + rnd.uniform(0.03, 0.07), c * g * 0.5, d)
        if loose:
            place(out, chatter(loose, rnd), t, g * float(rattle or 0.3), d)
    if float(p.get("grit", 0)):
        add(out, grit(times, gains, float(p["grit"]), L, rnd), 0)
    if float(p.get("room", 0)):
        out = room(out, float(p["room"]), 1.0, int(p.get("wet", 30)))
    return out


def e_creak(p, rnd, L):
    """Creaks at the 'at' times: a door swung slowly on a dry hinge, a board under a weight;
    length, f0 and f1 (the slip rate at its start and its end) one value or one per creak."""
    times = [float(x) for x in p.get("at", "0.03").split(",")]
    n = len(times)
    length, f0, f1 = listed(p.get("length"), n, 1.0), listed(p.get("f0"), n, 400), listed(p.get("f1"), n, 300)
    out = silence(L + 1.5)
    for t, d, a, b in zip(times, length, f0, f1):
        add(out, creak(d, a, b, p.get("body", "wood+hinge"), rnd, float(p.get("rough", 0.3))), t)
    if float(p.get("room", 0)):
        out = room(out, float(p["room"]), 1.0, int(p.get("wet", 30)))
    return out


def ringer(seconds, body, rate, rnd):
    """An electric bell: a hammer beating a bell 'rate' times a second, the ring building up."""
    out = silence(seconds + 1.0)
    k, t = 0, 0.0
    while t < seconds:
        side = k % 2  # the hammer swings between two gongs, a little apart in pitch
        h = modes(body, 0.6, rnd, detune=0.004)
        if side:
            h = fx(h, "pitch", 40)
        add(h, transient("hammer", rnd), 0, 0.5)
        add(out, h, t, rnd.uniform(0.8, 1.0))
        t += 1.0 / rate * rnd.uniform(0.96, 1.04)
        k += 1
    return out


def bursts(p, L, one, count, on, off):
    """'count' bursts made by one(seconds), 'on' seconds long with 'off' between, from 'at'
    (the row's settings, or these defaults): a phone ringing, a bell, a buzzer."""
    count, on, off = int(p.get("count", count)), float(p.get("on", on)), float(p.get("off", off))
    out = silence(L + 1.5)
    for k in range(count):
        add(out, one(on), float(p.get("at", 0.02)) + k * (on + off))
    return out


def heard(out, p, rnd):
    """line=1 puts a sound on a telephone line (heard through a handset), room= in a room."""
    if p.get("line"):
        out = line(out, rnd, float(p.get("crackle", 0)))
    if float(p.get("room", 0)):
        out = room(out, float(p["room"]), 1.0, int(p.get("wet", 30)))
    return out


def e_ringer(p, rnd, L):
    """Bursts of an electric bell: an alarm clock or a telephone ringing 'count' times."""
    body, rate = p.get("body", "alarmbell"), float(p.get("rate", 22))
    out = bursts(p, L, lambda on: envelope(ringer(on, body, rate, rnd), 0.002, 0.25), 1, L, 0.4)
    return heard(out, p, rnd)


def e_tone(p, rnd, L):
    """A line tone switched on and off: the busy tone (400 Hz, half a second on and off).

    freq=0 leaves only the line itself: its hum, hiss and crackle."""
    freq, on, off = float(p.get("freq", 400)), float(p.get("on", 0.5)), float(p.get("off", 0.5))
    count = int(p.get("count", 0))  # 0: as many as fit
    out = silence(L + 0.5)
    t, k = float(p.get("at", 0.02)), 0
    while freq and t < L and (not count or k < count):
        add(out, envelope(gen(on, "sine", freq), 0.004, 0.004), t, 0.7)
        t += on + off
        k += 1
    return line(out, rnd, float(p.get("crackle", 0.3)))


def e_static(p, rnd, L):
    """Line noise in an earpiece: a crackling burst (ザザッ) that stops short, then a soft
    hiss of static, fluttering like a detuned television, dying away over 'fade' seconds.

    grains: how many bursts make the crackle; burst: their whole length; hiss: the
    static's level against the burst."""
    at, burst = float(p.get("at", 0.02)), float(p.get("burst", 0.2))
    grains, hiss, fade = int(p.get("grains", 2)), float(p.get("hiss", 0.3)), float(p.get("fade", 1.0))
    out = silence(L + 0.5)
    # the grains of the burst, each its own rough slab of noise, the last cut off dead
    length = burst / (grains + 0.4 * (grains - 1))
    for k in range(grains):
        g = gen(length, "whitenoise", fx=["sinc", "500-6000"])
        g *= wobble(rnd, len(g) / RATE, 90, 0.6)
        add(out, envelope(g, 0.002, 0.004), at + k * length * 1.4, rnd.uniform(0.8, 1.0))
        for _ in range(int(length * 300)):
            c = decay(gen(0.02, "whitenoise", fx=["sinc", "1500-7000"]), rnd.uniform(0.0005, 0.002), 0.0002)
            add(out, c, at + k * length * 1.4 + rnd.uniform(0, length), rnd.uniform(0.4, 1.2))
    start = at + burst + 0.03
    tail = max(0.1, L - start)
    s = gen(tail, "whitenoise", fx=["sinc", "400-5000"])
    s *= wobble(rnd, len(s) / RATE, 50, 0.35) * np.exp(-np.arange(len(s)) / (fade / 3 * RATE))
    add(out, envelope(s, 0.05, 0.1), start, hiss)
    return line(out, rnd, float(p.get("crackle", 0.4)))


def trill(seconds, lo, hi, rate):
    """The tone of an electronic ringer: a small sounder swapping two pitches 'rate' times a
    second (the ルルル), its hard-edged wave dipping a little at each swap."""
    t = np.arange(n_of(seconds)) / RATE
    side = 0.5 + 0.5 * np.tanh(5 * np.sin(2 * math.pi * rate * t))
    phase = 2 * math.pi * np.cumsum(lo + (hi - lo) * side) / RATE
    wave = np.sin(phase) + 0.3 * np.sin(3 * phase) + 0.12 * np.sin(5 * phase)
    return wave * (1 - 0.3 * (1 - np.abs(2 * side - 1)))


def e_trill(p, rnd, L):
    """An office telephone's electronic ring (プルルル): 'count' bursts of 'on' seconds with
    'off' between, from the phone's small sounder in its plastic case; line=1 heard
    through a handset instead (the ringing tone of a call)."""
    lo, hi = (float(f) for f in p.get("tones", "1040:1310").split(":"))
    rate = float(p.get("rate", 16))
    out = bursts(p, L, lambda on: envelope(trill(on, lo, hi, rate), 0.004, 0.015), 2, 0.8, 0.4)
    # the case: a hollow plastic box, a peak where it resonates, nothing deep
    return heard(fx(out, "highpass", 380, "lowpass", 7000, "equalizer", 2500, "1q", 5), p, rnd)


def e_buzz(p, rnd, L):
    """A phone set to vibrate, buzzing on a table top: 'count' buzzes of 'on' seconds with
    'off' between.  Its motor spins up and down at each end; every turn knocks the case
    against the table ('body'), so the buzz is both a hum and a fast rattle."""
    freq, body = float(p.get("freq", 165)), p.get("body", "wood")
    response = modes(body, 0.15, rnd) * 0.6
    add(response, decay(gen(0.02, "whitenoise", fx=["sinc", "1200-7000"]), 0.0015, 0.0002), 0, 1.0)

    def one(on):
        t = np.arange(n_of(on)) / RATE
        spin = np.clip(t / 0.07, 0, 1) * np.clip((on - t) / 0.05, 0, 1)
        f = freq * (0.5 + 0.5 * spin) * wobble(rnd, on, 8, 0.02)[:len(t)]
        phase = np.cumsum(f) / RATE
        hum = np.sin(2 * math.pi * phase) + 0.5 * np.sin(4 * math.pi * phase) + 0.3 * np.sin(6 * math.pi * phase)
        knocks = np.zeros(len(t))
        turns = np.nonzero(np.diff(np.floor(phase)) > 0)[0]
        knocks[turns] = spin[turns] * np.array([rnd.uniform(0.5, 1.0) for _ in turns])
        return envelope(hum * spin * 0.25 + convolve(knocks, response), 0.003, 0.01)

    return heard(fx(bursts(p, L, one, 2, 0.8, 0.6), "highpass", 90, "lowpass", 7500), p, rnd)


def line(buf, rnd, crackle=0.3):
    """A telephone line: the narrow band of a handset, a hum, and crackles on it."""
    out = fx(buf, "highpass", 300, "lowpass", 3400)
    L = len(buf) / RATE
    add(out, gen(L, "sine", 50, fx=["lowpass", 200]), 0, 0.01)
    add(out, gen(L, "pinknoise", fx=["bandpass", 1500, "0.5q"]), 0, 0.02)
    for _ in range(int(crackle * L * 40)):
        c = decay(gen(0.02, "whitenoise", fx=["sinc", "1000-6000"]), rnd.uniform(0.0005, 0.003), attack=0.0002)
        add(out, c, rnd.uniform(0, L), rnd.uniform(0.05, 0.3) * crackle)
    return out


def chime_tone(freq, seconds, tau, rnd):
    """One tone of an electronic chime: a soft bell of a few partials, a little vibrato of the speaker."""
    n = n_of(seconds)
    t = np.arange(n) / RATE
    out = np.zeros(n)
    for mult, amp, dk in ((1, 1.0, 1.0), (2, 0.18, 0.5), (3, 0.06, 0.3), (4.1, 0.03, 0.2)):
        out += amp * np.sin(2 * math.pi * freq * mult * t) * np.exp(-t / (tau * dk))
    a = n_of(0.004)
    out[:a] *= np.arange(a) / a
    return out


def e_doorbell(p, rnd, L):
    """An apartment door chime pressed at the given times: a high tone, then a lower one that dies away."""
    hi, lo = float(p.get("hi", 830.6)), float(p.get("lo", 659.3))
    gap = float(p.get("gap", 0.32))
    out = silence(L + 1.5)
    for t in (float(x) for x in p.get("at", "0.03").split(",")):
        first = chime_tone(hi, gap + 0.05, 0.6, rnd)
        envelope(first, 0.003, 0.05)  # the second tone cuts the first
        add(out, first, t, 0.9)
        second = chime_tone(lo, float(p.get("ring", 1.2)), float(p.get("decay", 0.45)), rnd)
        add(out, envelope(second, 0.003, 0.3), t + gap, 1.0)
    # a small speaker in a wall unit, heard across a room
    out = fx(out, "highpass", 250, "lowpass", 6000, "equalizer", 1800, "1q", 3)
    return room(out, float(p.get("room", 25)), 1.0, int(p.get("wet", 25)))


EFFECTS = {"hits": e_hits, "creak": e_creak, "ringer": e_ringer, "tone": e_tone, "static": e_static, "trill": e_trill,
           "buzz": e_buzz, "doorbell": e_doorbell}
