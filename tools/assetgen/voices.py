"""Human voices: speech synthesised by espeak-ng in Japanese, made into a person with sox.

A voice recipe is a list of syllables, each its own small utterance with its
own pitch contour, length and loudness, with breaths and gaps between them:

    speak voice=man syl=ふ:120>105:.16:.5:.2,は:150>120:.14,in::.5:.5 room=8

An item is TEXT:PITCH:LENGTH[:GAIN[:GAP]]: TEXT is kana (or an espeak phoneme
string in [[ ]]), PITCH is a start pitch in Hz with an optional >END glide,
LENGTH the syllable's length in seconds, GAIN its loudness (1 by default)
and GAP the silence after it (below 0, the next item overlaps its end).  The
items "in" and "out" are an inhaled and an exhaled breath (PITCH empty, or a
pitch for a voiced gasp).  Settings:

    voice   man | oldman | woman | oldwoman | boy (see VOICES)
    breath  how much breath noise rides on the voiced sound (0 to 1)
    whisper 1 replaces the voice by noise shaped like it (a noise vocoder)
    rough   hoarseness: fast irregular pitch and loudness wobble (0 to 1)
    shake   slow tremble of pitch and loudness, as in an old or frightened voice
    near    1 for a mouth close to the ear: more low end and breath, no room
    air     breath noise going on under and between the syllables (0 to 1)
    room    reverb size 0 to 100 (0: none), wet how much of it
    tape    the whole voice played as a tape at this speed (0.8: lower and slower);
            wow its pitch wavering as the tape drags, in cents
    drive   the voice roared through a loudspeaker past its limit (overdrive gain in
            dB); boom the cone's thud where it begins (its loudness against the voice)
    at      start time of the first item in seconds
"""

import math

import numpy as np

from .audio import (RATE, add, envelope, follow, fx, gen, n_of, pad, peak_of, read_file, room, run, scratch,
                   silence, wobble)
from .hits import chime_tone

# espeak-ng variant, its base pitch setting, and how far the vocal tract is
# stretched (formants scaled by this, pitch kept), plus a tilt of the spectrum.
VOICES = {
    "man": dict(variant="m3", formant=0.92, tilt=-2, hoarse=0.0),
    "oldman": dict(variant="m7", formant=0.9, tilt=-4, hoarse=0.25),
    "woman": dict(variant="f2", formant=1.0, tilt=0, hoarse=0.0),
    "oldwoman": dict(variant="f4", formant=0.96, tilt=-3, hoarse=0.3),
    "boy": dict(variant="m1", formant=1.12, tilt=0, hoarse=0.0),
}

# Bands of the noise vocoder, log spaced over the range that carries speech.
VOCODER_BANDS = [int(160 * (10500 / 160) ** (k / 18)) for k in range(19)]


class Item:
    def __init__(self, spec):
        f = spec.split(":")
        if len(f) < 3:
            raise ValueError("voice item %r: expected TEXT:PITCH:LENGTH[:GAIN[:GAP]]" % spec)
        self.text = f[0]
        pitch = f[1]
        if pitch:
            a, _, b = pitch.partition(">")
            self.f0a, self.f0b = float(a), float(b or a)
        else:
            self.f0a = self.f0b = 0.0
        self.length = float(f[2])
        self.gain = float(f[3]) if len(f) > 3 and f[3] else 1.0
        self.gap = float(f[4]) if len(f) > 4 and f[4] else 0.0

    @property
    def is_breath(self):
        return self.text in ("in", "out")


def items_of(syl):
    return [Item(s) for s in syl.split(",") if s]


# ---------------------------------------------------------------- analysis

def pitch_of(buf):
    """Median fundamental of the voiced part (autocorrelation over 40 ms frames)."""
    lo, hi = int(RATE / 500), int(RATE / 60)
    frame = n_of(0.04)
    loud = follow(buf, 0.02)
    thr = 0.3 * float(np.max(loud))
    found = []
    for s in range(0, len(buf) - frame - hi, frame // 2):
        if loud[s + frame // 2] < thr:
            continue
        x = buf[s:s + frame + hi] - np.mean(buf[s:s + frame + hi])
        ac = np.array([np.dot(x[:frame], x[k:k + frame]) for k in range(lo, hi)])
        k = int(np.argmax(ac))
        if ac[k] > 0.3 * np.dot(x[:frame], x[:frame]):
            found.append(RATE / (lo + k))
    return float(np.median(found)) if found else 0.0


def trim(buf, floor_db=-40):
    """Cut leading and trailing silence."""
    loud = follow(buf, 0.005)
    keep = np.nonzero(loud > peak_of(loud) * 10 ** (floor_db / 20))[0]
    if not len(keep):
        return buf[:0]
    return buf[max(0, keep[0] - n_of(0.005)):keep[-1] + n_of(0.01)]


# ---------------------------------------------------------------- making

def espeak(text, variant, speed=150, pitch=40):
    """One utterance from espeak-ng's Japanese voice, at our rate."""
    with scratch() as tmp:
        wav = tmp + "/v.wav"
        run(["espeak-ng", "-v", "ja+" + variant, "-s", speed, "-p", pitch, "-a", 120, "-w", wav, text])
        return read_file(wav)


def bend(by, seconds):
    """One segment of sox's bend; it refuses a bend of 0 cents, so none is less than 1."""
    by = round(by)
    return "0,%d,%.3f" % (by or 1, seconds)


def cents(a, b):
    return 1200 * math.log2(b / a)


def vocode(buf, rnd, bands=VOCODER_BANDS):
    """Noise shaped band by band like the sound: a whisper of the same words."""
    out = silence(len(buf) / RATE)
    noise = gen(len(buf) / RATE + 0.01, "whitenoise")[:len(buf)]
    for lo, hi in zip(bands, bands[1:]):
        band = fx(buf, "sinc", "%d-%d" % (lo, hi))[:len(buf)]
        nb = fx(noise, "sinc", "%d-%d" % (lo, hi))[:len(buf)]
        env = follow(band, 0.006)
        nb /= max(1e-9, float(np.sqrt(np.mean(nb ** 2))))
        out[:len(nb)] += nb * env[:len(nb)]
    return out


def syllable(item, voice, p, rnd):
    """One voiced syllable at its pitch, length and contour, with jitter and breath."""
    v = VOICES[voice]
    raw = trim(espeak(item.text, v["variant"], int(p.get("speed", 150)), 40))
    if not len(raw):
        raise ValueError("espeak-ng said nothing for %r" % item.text)
    f0 = pitch_of(raw) or 120.0
    effects = []
    formant = v["formant"] * float(p.get("formant", 1.0))
    if formant != 1.0:
        # speed scales pitch and formants together; pitch puts the pitch back
        effects += ["speed", "%.4f" % formant]
    shift = cents(f0 * formant, item.f0a) if item.f0a else 0
    effects += ["pitch", "%.0f" % shift]
    now = len(raw) / RATE / formant
    effects += ["tempo", "-s", "%.4f" % max(0.3, min(3.0, now / item.length))]
    # the glide, then small random bends: a held pitch is what sounds made
    rough = float(p.get("rough", 0)) + v["hoarse"]
    # a glide split into a few uneven steps, each off by a little: no pitch is held still
    steps = 4
    total = cents(item.f0a, item.f0b) if item.f0a else 0
    swing = 12 + 60 * rough
    bends, done = [], 0.0
    for k in range(steps):
        aim = total * (k + 1) / steps + (rnd.uniform(-swing, swing) if k < steps - 1 else 0)
        bends.append(bend(aim - done, item.length * 0.9 / steps))
        done = aim
    out = fx(fx(raw, *effects), "bend", *bends)
    n = len(out)
    jitter = wobble(rnd, n / RATE, 25, 0.15 * rough + 0.04)
    shake = float(p.get("shake", 0))
    if shake:
        t = np.arange(n) / RATE
        jitter *= 1 + shake * 0.5 * np.sin(2 * math.pi * rnd.uniform(5, 7) * t)
    out *= jitter
    breath = float(p.get("breath", 0.2)) + 0.3 * rough
    if breath:
        hiss = vocode(out, rnd)
        out = out * (1 - 0.5 * breath) + hiss * breath * 1.5
    return envelope(out, 0.01, 0.04)


def breath(item, p, rnd):
    """An inhaled or exhaled breath: noise through the throat's resonances, swelling and fading."""
    d = item.length
    src = gen(d, "pinknoise")
    if item.text == "in":
        shape = ["highpass", 500, "equalizer", 1300, "1.2q", 8, "equalizer", 2600, "2q", 6, "lowpass", 6000]
    else:
        shape = ["highpass", 200, "equalizer", 700, "1q", 6, "equalizer", 1500, "1.5q", 4, "lowpass", 4500]
    out = fx(src, *shape)
    n = len(out)
    t = np.arange(n) / n
    out *= np.sin(np.pi * t ** (0.6 if item.text == "in" else 0.35)) ** 2
    out *= wobble(rnd, d, 12, 0.25)[:n]
    if item.f0a:
        # a gasp: a little voicing caught in the breath
        g = gen(d, "sawtooth", "%g:%g" % (item.f0a, item.f0b), fx=["lowpass", 1800, "equalizer", 900, "1q", 6])
        add(out, g * np.sin(np.pi * t) ** 3 * 0.35, 0)
    return out


def render(p, rnd, L):
    voice = p.get("voice", "man")
    if voice not in VOICES:
        raise ValueError("unknown voice %r (known: %s)" % (voice, ", ".join(VOICES)))
    items = items_of(p["syl"])
    out = silence(L + 2)
    t = float(p.get("at", 0.03))
    spans = [(t + sum(i.length + i.gap for i in items[:k]), 0) for k in range(len(items))]
    spans = [(s, s + it.length) for (s, _), it in zip(spans, items) if not it.is_breath]
    for it in items:
        if it.is_breath:
            s = breath(it, p, rnd)
        elif p.get("whisper"):
            plain = syllable(it, voice, dict(p, breath=0, rough=0), rnd)
            s = envelope(vocode(plain, rnd), 0.01, 0.05)
            s *= it.gain / max(1e-9, peak_of(s)) * 0.6
            add(out, s, t)
            t += it.length + it.gap
            continue
        else:
            s = syllable(it, voice, p, rnd)
        add(out, s * it.gain / max(1e-9, peak_of(s)), t)
        t += it.length + it.gap
    air = float(p.get("air", 0))
    if air and len(spans) > 1:
        # the breath goes on between the syllables of a laugh or a sob
        a, b = spans[0][0], spans[-1][1]
        bed = breath(Item("out::%.3f" % (b - a)), p, rnd)
        add(out, bed / max(1e-9, peak_of(bed)), a, air)
    v = VOICES[voice]
    eq = ["highpass", 70]
    if v["tilt"]:
        eq += ["treble", v["tilt"], 3000]
    if p.get("near"):
        # a mouth at the ear: close low end, lips and breath in front
        eq += ["bass", 6, 180, "equalizer", 5000, "1q", 4]
    out = fx(out, *eq)
    if float(p.get("tape", 1)) != 1:
        out = tape(out, float(p["tape"]), float(p.get("wow", 0)), rnd)
    if float(p.get("drive", 0)):
        out = blown(out, float(p["drive"]), float(p.get("boom", 0)), float(p.get("at", 0.03)))
    if float(p.get("room", 0)):
        out = room(out, float(p["room"]), 0.5, int(p.get("wet", 30)))
    return out


def tape(buf, speed, wow, rnd):
    """The voice as a tape played at 'speed' (under 1: lower and slower, the mouth too) whose
    pitch wavers by up to 'wow' cents as the tape drags unevenly."""
    out = fx(buf, "speed", "%.4f" % speed)
    if wow:
        step, bends, done = 0.18, [], 0.0
        for _ in range(int(len(out) / RATE / step)):
            aim = rnd.uniform(-wow, wow)
            bends.append(bend(aim - done, step))
            done = aim
        out = fx(out, "bend", *bends)
    return out


def blown(buf, drive, boom, at):
    """The voice through a loudspeaker driven far past its limit: its low end swollen, the
    cone slamming ('boom', a deep thud where the voice begins) and everything clipped."""
    out = buf / max(1e-9, peak_of(buf))
    if boom:
        thud = gen(1.2, "sine", "70:28") * np.exp(-np.arange(n_of(1.2)) / (0.35 * RATE))
        add(out, envelope(thud, 0.004, 0.1), at, boom)
    out = fx(out, "bass", 14, 120, "overdrive", drive, 30)
    # the cone and its cabinet: nothing below it, a rasp at the top
    return fx(out, "highpass", 45, "lowpass", 5500, "equalizer", 2200, "1q", 6)


def e_speak(p, rnd, L):
    return render(p, rnd, L)


def e_announce(p, rnd, L):
    """An announcement over a building's loudspeakers: the microphone switched on (the
    amplifier's hiss), the chime ('chime' its tones in Hz, 'step' seconds apart, the last
    ringing on), the voice read into it (every setting of speak, from 'at'), and at 'cut'
    the microphone switched off: the cone thrown and let go (ブツッ), the hiss gone with it.
    All of it comes through a small horn speaker high on a wall, in a 'room'."""
    on, cut = float(p.get("on", 0.01)), float(p["cut"])
    out = silence(L + 1.0)
    tones = [float(f) for f in p.get("chime", "").split(",") if f]
    step = float(p.get("step", 0.16))
    for k, f in enumerate(tones):
        last = k == len(tones) - 1
        tone = chime_tone(f, 1.2 if last else step + 0.06, 0.55 if last else 0.4, rnd)
        add(out, envelope(tone, 0.002, 0.3 if last else 0.05), on + 0.04 + k * step, 0.5)
    voice = {k: v for k, v in p.items() if k not in ("room", "wet")}
    said = render(voice, rnd, L)
    add(out, said, 0, 0.9 / max(1e-9, peak_of(said)))
    hiss = gen(cut - on, "pinknoise", fx=["highpass", 900])
    add(out, envelope(hiss, 0.003, 0.001), on, 0.006)
    # the switch: the cone pushed out and falling back, a crackle of the contact
    pop = gen(0.06, "sine", "95:40") * np.exp(-np.arange(n_of(0.06)) / (0.012 * RATE))
    add(out, envelope(pop, 0.0005, 0.01), cut, 0.6)
    crackle = gen(0.03, "whitenoise", fx=["sinc", "700-5000"]) * np.exp(-np.arange(n_of(0.03)) / (0.006 * RATE))
    add(out, envelope(crackle, 0.0003, 0.005), cut + 0.004, 0.25)
    out[n_of(cut) + n_of(0.08):] *= 0  # nothing comes through once it is off
    # the horn: no low end, a peak in the middle, a little break-up at the top
    out = fx(out, "highpass", 320, "lowpass", 5200, "equalizer", 1700, "1q", 6, "overdrive", 4, 20)
    return room(out, float(p.get("room", 40)), 0.8, int(p.get("wet", 35)))


EFFECTS = {"speak": e_speak, "announce": e_announce}
__all__ = ["EFFECTS", "VOICES", "render", "vocode", "pad"]
