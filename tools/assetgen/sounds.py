"""Sounds of the asset pack: effects and music, synthesised and encoded.

The recipes of one technique each live in their own module: voices.py
(human voices, espeak-ng and sox), hits.py (knocks, blows, steps, creaks, bells
and phones), machines.py (a car's engine, a room's hum), music.py (scores played
by fluidsynth).  The older recipes below
are simple sox syntheses still used by some episodes.  make() renders a
table row, checks it and encodes it with oggenc or lame.
"""

import math
import os
import random
import shutil
import subprocess
import zlib

import numpy as np

from . import hits, machines, motion, music as scores, voices
from .audio import (RATE, add, crossfade_loop, decay, envelope, fit, fx, gen, n_of, normalise, onsets, pad,
                    peak_of, read_file, room, scale, scratch, silence, wrap, write_wav)

EFFECT_PEAK_DB = -4.0    # leaves room for the lossy encoders' overshoot
MUSIC_PEAK_DB = -6.0
ENCODED_PEAK_DB = -3.2   # what the encoded file may reach at most


# ---------------------------------------------------------------- voices

def tone(freq, seconds, partials=((1, 1.0, 1.0),), tau=0.8, attack=0.004, inharm=0.0):
    """A struck tone: partials of (multiple, amplitude, decay factor), each decaying."""
    n = n_of(seconds)
    t = np.arange(n) / RATE
    out = np.zeros(n)
    for mult, amp, dk in partials:
        f = freq * mult * (1 + inharm * mult * mult)
        if f < RATE / 2:
            out += amp * np.sin(2 * math.pi * f * t) * np.exp(-t / (tau * dk))
    a = min(n, n_of(attack))
    out[:a] *= np.arange(a) / max(1, a)
    return out


PIANO = ((1, 1.0, 1.0), (2, 0.5, 0.7), (3, 0.3, 0.5), (4, 0.18, 0.4), (5, 0.1, 0.3), (6, 0.06, 0.25))
BELL = ((1, 1.0, 1.0), (2.0, 0.35, 0.6), (3.0, 0.15, 0.4), (4.2, 0.08, 0.3))
MUSICBOX = ((1, 1.0, 1.0), (3, 0.25, 0.3), (5.1, 0.1, 0.2), (8.2, 0.05, 0.1))
GLASS = ((1, 1.0, 1.0), (2.76, 0.4, 0.5), (5.4, 0.2, 0.3), (8.9, 0.1, 0.2))

VOWELS = {  # formant centres and their boosts, roughly as a voice shapes them
    "a": ((800, 18), (1200, 14), (2600, 6)),
    "i": ((300, 16), (2300, 16), (3000, 8)),
    "u": ((350, 16), (1250, 10), (2300, 4)),
    "e": ((450, 16), (1900, 14), (2600, 6)),
    "o": ((500, 18), (850, 14), (2500, 4)),
}


def voiced(seconds, f0a, f0b, vowel, breath=0.2, rough=0.0, wobble=0.0):
    """A sung or shouted vowel: a buzzing source shaped by formant boosts."""
    sweep = "%g:%g" % (f0a, f0b) if f0a != f0b else "%g" % f0a
    src = gen(seconds, "sawtooth", sweep)
    if wobble:
        src = fx(src, "tremolo", wobble, 25)
    if breath:
        add(src, scale(gen(seconds, "whitenoise"), breath), 0)
    effects = ["highpass", 90]
    for f, g in VOWELS[vowel]:
        effects += ["equalizer", f, "1.8q", g]
    effects += ["lowpass", 4200]
    if rough:
        effects += ["overdrive", rough, 10]
    out = fx(src, *effects)
    return envelope(out, 0.015, min(0.06, seconds / 3))


def whisper(seconds, vowel):
    src = gen(seconds, "pinknoise")
    effects = ["highpass", 300]
    for f, g in VOWELS[vowel]:
        effects += ["equalizer", f, "1.5q", g + 4]
    return envelope(fx(src, *effects), 0.03, seconds * 0.5)


def thump(freq, tau, seconds=None):
    """A dull hit: a falling low sine and a puff of dark noise."""
    seconds = seconds or tau * 6
    body = decay(gen(seconds, "sine", "%g:%g" % (freq * 1.6, freq)), tau)
    puff = decay(gen(seconds, "brownnoise", fx=["lowpass", freq * 6]), tau * 0.5)
    return add(body, puff, 0, 0.8)


def click(seconds, lo, hi, tau):
    return decay(gen(seconds, "whitenoise", fx=["sinc", "%d-%d" % (lo, hi)]), tau, attack=0.0005)


def footstep(surface, rnd):
    """One step: heel then toe, coloured by the floor."""
    lo, hi, body, tau = {
        "hard": (900, 5000, 0.5, 0.010),      # heels on tiles
        "soft": (150, 1400, 1.0, 0.018),      # shoes on linoleum or carpet
        "wood": (120, 2500, 1.0, 0.022),
        "gravel": (700, 7000, 0.3, 0.030),
        "asphalt": (200, 3000, 0.8, 0.012),
        "slipper": (500, 6000, 0.4, 0.008),
    }[surface]
    step = silence(0.25)
    heel = click(0.12, lo, hi, tau)
    add(heel, thump(rnd.uniform(70, 95), 0.03, 0.12), 0, body)
    add(step, heel, 0, 1.0)
    add(step, click(0.1, lo, hi, tau * 0.8), rnd.uniform(0.05, 0.08), 0.45)
    if surface == "gravel":
        for _ in range(10):
            add(step, click(0.03, 1500, 8000, 0.004), rnd.uniform(0, 0.15), rnd.uniform(0.1, 0.4))
    return step


def scream(seconds, f0, rise, rough, vowel="a"):
    v = voiced(seconds, f0, f0 * rise, vowel, breath=0.5, rough=rough, wobble=7)
    v = fx(v, "bend", "0.05,300,%.2f" % (seconds * 0.3), "%.2f,-450,%.2f" % (seconds * 0.4, seconds * 0.5))
    return envelope(v, 0.03, seconds * 0.4)


def laugh(count, f0, rate, vowel="a", drop=0.7, rough=0.0, breath=0.25, jitter=0.04, rnd=None):
    """Syllables of laughter: short voiced bursts, falling in pitch and loudness."""
    rnd = rnd or random.Random(1)
    gap = 1.0 / rate
    out = silence(count * gap + 0.5)
    for k in range(count):
        t = k / max(1, count - 1)
        f = f0 * (1 - (1 - drop) * t) * rnd.uniform(0.97, 1.03)
        syl = voiced(gap * 0.62, f * 1.08, f * 0.94, vowel, breath=breath, rough=rough)
        add(out, syl, k * gap + rnd.uniform(0, jitter), 1.0 - 0.45 * t)
    return out


# ---------------------------------------------------------------- effects

def e_knock(p, rnd, L):
    hits, gap, pitch = int(p.get("hits", 3)), float(p.get("gap", 0.2)), float(p.get("pitch", 220))
    out = silence(L + 1)
    for k in range(hits):
        knock = click(0.15, 300, 2500, 0.012)
        add(knock, decay(gen(0.2, "sine", pitch * rnd.uniform(0.97, 1.03)), 0.04), 0, 0.8)
        add(out, knock, 0.05 + k * gap + rnd.uniform(-0.01, 0.01), 1 - 0.1 * (k % 2))
    return room(out, float(p.get("room", 20)), 0.5, 30)


def e_pound(p, rnd, L):
    hits, gap = int(p.get("hits", 4)), float(p.get("gap", 0.45))
    metal = p.get("door", "wood") == "metal"
    out = silence(L + 1)
    for k in range(hits):
        hit = thump(rnd.uniform(70, 90), 0.08, 0.6)
        add(hit, click(0.3, 200, 1800, 0.03), 0, 0.6)
        if metal:
            add(hit, tone(rnd.uniform(430, 470), 0.6, GLASS, tau=0.15), 0, 0.25)
        add(out, hit, 0.03 + k * gap + rnd.uniform(-0.03, 0.03), rnd.uniform(0.8, 1.0))
    return room(out, 40, 0.8, 40)


def e_steps(p, rnd, L):
    surface, gap = p.get("floor", "soft"), float(p.get("gap", 0.55))
    n = int(p.get("n", int(L / gap)))
    grow = float(p.get("grow", 0.0))
    out = silence(L + 1.5)
    for k in range(n):
        t = k / max(1, n - 1)
        g = (1 - grow) + grow * t if grow >= 0 else 1 + grow * t
        add(out, footstep(surface, rnd), 0.05 + k * gap + rnd.uniform(-0.02, 0.02), g)
        if p.get("creak") and rnd.random() < 0.5:
            c = gen(0.25, "sawtooth", "%d:%d" % (rnd.uniform(300, 400), rnd.uniform(200, 260)),
                    fx=["bandpass", 900, "2q", "tremolo", 40, 60])
            add(out, envelope(c, 0.03, 0.1), 0.1 + k * gap, 0.25)
    if p.get("room"):
        out = room(out, float(p["room"]), 1.0, int(p.get("wet", 50)))
    return out


def e_bell(p, rnd, L):
    """Two-note door chime: a high note, then a lower one."""
    hi, lo = float(p.get("hi", 784)), float(p.get("lo", 659))
    out = silence(L + 1)
    add(out, tone(hi, 1.6, BELL, tau=0.5), 0.02)
    add(out, tone(lo, 1.8, BELL, tau=0.6), float(p.get("gap", 0.55)))
    return out


def e_chime(p, rnd, L):
    notes = [float(x) for x in p.get("notes", "440,523.3,659.3,523.3").split(",")]
    gap = float(p.get("gap", 0.6))
    out = silence(L + 2)
    for k, f in enumerate(notes):
        add(out, tone(f, 2.2, BELL, tau=0.7), 0.02 + k * gap, 0.8)
    return room(out, 60, 1.0, 40)


def e_ring(p, rnd, L):
    """A telephone's bell or warble: bursts of a tone switched at a fast rate."""
    style = p.get("style", "bell")
    on, off, bursts = float(p.get("on", 1.0)), float(p.get("off", 0.5)), int(p.get("bursts", 2))
    out = silence(L + 0.5)
    for k in range(bursts):
        if style == "bell":
            b = gen(on, "sine", 950, fx=["tremolo", 22, 90])
            add(b, gen(on, "sine", 1420, fx=["tremolo", 22, 90]), 0, 0.6)
            add(b, gen(on, "square", 1900, fx=["lowpass", 3000, "tremolo", 22, 90]), 0, 0.05)
        elif style == "warble":
            b = silence(on)
            step = 1 / 32.0
            i = 0
            while i * step < on:
                f = 1320 if i % 2 == 0 else 1640
                add(b, gen(step, "sine", f), i * step)
                i += 1
            b = fx(b, "lowpass", 5000)
        else:  # busy tone
            b = gen(on, "sine", float(p.get("freq", 400)))
        add(out, envelope(b, 0.005, 0.01), 0.02 + k * (on + off))
    return fx(out, "highpass", 300, "lowpass", 3400) if p.get("line") else out


def e_alarm(p, rnd, L):
    out = silence(L)
    for g in range(int(L / 0.5)):
        for k in range(4):
            b = gen(0.06, "square", 2050, fx=["lowpass", 4500])
            add(out, envelope(b, 0.003, 0.005), g * 0.5 + k * 0.09, 0.6)
    return out


def e_bang(p, rnd, L):
    """A blow, a bang or an explosion: one burst of noise with a falling boom."""
    size = float(p.get("size", 1.0))
    out = silence(L + 1.5)
    boom = decay(gen(L, "sine", "%g:%g" % (110 * size ** -0.3, 38)), 0.25 * size)
    body = decay(gen(L, "brownnoise", fx=["lowpass", 700 / size ** 0.5]), 0.35 * size)
    crack = decay(gen(0.3, "whitenoise", fx=["highpass", 1500]), 0.02)
    add(out, boom, 0.01, 1.0)
    add(out, body, 0.01, 1.4)
    add(out, crack, 0.01, float(p.get("crack", 0.5)))
    if p.get("debris"):
        for _ in range(int(p["debris"])):
            add(out, click(0.05, 1500, 8000, 0.005), rnd.uniform(0.2, L * 0.9), rnd.uniform(0.05, 0.25))
    out = fx(out, "overdrive", 6, 20)
    return room(out, 80, 1.0, int(p.get("wet", 40)))


def e_rattle(p, rnd, L):
    out = silence(L + 0.5)
    t = 0.03
    while t < L - 0.1:
        c = click(0.06, 1500, 7000, 0.006)
        add(c, tone(rnd.uniform(2200, 2800), 0.06, GLASS, tau=0.02), 0, 0.3)
        add(out, c, t, rnd.uniform(0.5, 1.0))
        add(out, thump(rnd.uniform(120, 160), 0.01, 0.06), t + 0.01, 0.3)
        t += rnd.choice((0.07, 0.09, 0.16, 0.2))
    return room(out, 20, 0.3, 20)


def e_crackle(p, rnd, L):
    out = silence(L + 0.5)
    for _ in range(int(p.get("n", 60))):
        t = rnd.betavariate(1.2, 3) * L
        add(out, click(0.03, 2000, 12000, rnd.uniform(0.001, 0.004)), t, rnd.uniform(0.2, 1))
    add(out, decay(gen(0.4, "whitenoise", fx=["bandpass", 3000, "1q"]), 0.05), 0.0, 0.6)
    return out


def e_chord(p, rnd, L):
    """A stinger: a clashing cluster struck hard, with a scratch of high strings."""
    freqs = [float(f) for f in p.get("freqs", "110,116.5,164.8,233,1760,1865").split(",")]
    out = silence(L + 1.5)
    for f in freqs:
        s = gen(L, "sawtooth", "%g" % f, fx=["lowpass", min(6000, f * 6)])
        add(out, decay(s, L * 0.45, attack=0.01), 0.01, 0.5 if f < 1000 else 0.2)
    if p.get("hit"):
        add(out, thump(55, 0.2, 1.2), 0.0, 2.0)
    return room(out, 70, 1.2, 50)


def e_laugh(p, rnd, L):
    out = silence(L + 1)
    add(out, laugh(int(p.get("n", 8)), float(p.get("f0", 160)), float(p.get("rate", 6)),
                   p.get("vowel", "a"), float(p.get("drop", 0.7)), float(p.get("rough", 0)),
                   rnd=rnd), 0.03)
    if p.get("shift"):
        out = fx(out, "pitch", p["shift"])
    if p.get("echo"):
        out = fx(pad(out, 1), "echo", 0.8, 0.7, 180, 0.45, 360, 0.25)
    if p.get("room"):
        out = room(out, float(p["room"]), 1.0, 50)
    return out


def e_voice(p, rnd, L):
    """Spoken or shouted syllables: 'vowels' like a-e with pitches f0a:f0b each."""
    out = silence(L + 1)
    t = 0.03
    for syl in p.get("syl", "a:180:220:0.3").split(","):
        vowel, fa, fb, d = syl.split(":")
        v = voiced(float(d), float(fa), float(fb), vowel, breath=float(p.get("breath", 0.2)),
                   rough=float(p.get("rough", 0)), wobble=float(p.get("wobble", 0)))
        add(out, v, t)
        t += float(d) * 0.92
    if p.get("room"):
        out = room(out, float(p["room"]), 1.0, int(p.get("wet", 50)))
    return out


def e_whisper(p, rnd, L):
    out = silence(L + 1.5)
    t = 0.05
    for syl in p.get("syl", "o:0.3").split(","):
        vowel, d = syl.split(":")
        add(out, whisper(float(d), vowel), t)
        t += float(d) * 0.9
    growl = fx(gen(t, "sawtooth", "70:55"), "lowpass", 300, "tremolo", 9, 60)
    add(out, envelope(growl, 0.2, 0.3), 0.05, float(p.get("growl", 0.25)))
    return room(out, 60, 1.2, 70)


def e_scream(p, rnd, L):
    out = silence(L + 1)
    add(out, scream(L * 0.85, float(p.get("f0", 700)), float(p.get("rise", 1.4)),
                    float(p.get("rough", 8)), p.get("vowel", "a")), 0.02)
    return room(out, float(p.get("room", 50)), 1.0, 40)


def e_groan(p, rnd, L):
    out = silence(L + 1)
    v = voiced(L * 0.9, float(p.get("f0", 95)), float(p.get("f1", 60)), p.get("vowel", "u"),
               breath=0.4, rough=12, wobble=float(p.get("wobble", 8)))
    add(out, v, 0.02)
    for _ in range(int(p.get("wet", 6))):
        b = gen(0.08, "sine", "%d:%d" % (rnd.uniform(200, 400), rnd.uniform(600, 900)))
        add(out, envelope(b, 0.01, 0.05), rnd.uniform(0.1, L * 0.8), 0.2)
    return room(out, 30, 0.5, 30)


def e_piano(p, rnd, L):
    notes = [float(f) for f in p.get("notes", "110,155.6,220").split(",")]
    out = silence(L + 0.5)
    for k, f in enumerate(notes):
        add(out, tone(f, L, PIANO, tau=1.4, inharm=0.0004), 0.01 + k * float(p.get("spread", 0.0)), 0.6)
    return room(out, 60, 1.0, 30)


def e_engine(p, rnd, L):
    out = silence(L + 1)
    crank = float(p.get("crank", 0.8))
    s = fx(gen(crank, "brownnoise"), "lowpass", 400, "tremolo", 11, 90)
    add(out, envelope(s, 0.02, 0.05), 0.02, 0.8)
    idle = fx(gen(L - crank, "sawtooth", "%g:%g" % (60, float(p.get("idle", 38)))),
              "lowpass", 350, "tremolo", 26, 50)
    add(idle, fx(gen(L - crank, "brownnoise"), "lowpass", 250), 0, 0.5)
    add(out, envelope(idle, 0.03, 0.2), crank, 1.0)
    return out


def e_pass(p, rnd, L):
    """Something heavy going past: it swells, its pitch drops, it fades away."""
    rumble = fx(gen(L, "sawtooth", "%g:%g" % (float(p.get("f0", 62)), float(p.get("f1", 45)))), "lowpass", 500)
    add(rumble, fx(gen(L, "brownnoise"), "lowpass", 900), 0, 1.2)
    t = np.arange(len(rumble)) / len(rumble)
    rumble *= np.exp(-((t - 0.45) / 0.2) ** 2)
    return rumble


def e_whoosh(p, rnd, L):
    out = silence(L + 1)
    for k, at in enumerate(float(x) for x in p.get("at", "0.05,0.5").split(",")):
        w = fx(gen(0.4, "pinknoise"), "bandpass", 900 + 500 * k, "0.7q")
        w *= np.sin(np.pi * np.arange(len(w)) / len(w)) ** 2
        add(out, w, at, 0.8)
    if p.get("hit"):
        add(out, thump(50, 0.25, 1.5), float(p["hit"]), 1.4)
        add(out, decay(gen(1.2, "sine", 2380, fx=["tremolo", 12, 40]), 0.5), float(p["hit"]), 0.2)
    return room(out, 60, 1.0, 40)


def e_slam(p, rnd, L):
    out = silence(L + 1)
    w = fx(gen(0.3, "pinknoise"), "lowpass", 800)
    w *= (np.arange(len(w)) / len(w)) ** 2
    add(out, w, 0.0, 0.5)
    add(out, thump(75, 0.07, 0.6), 0.3, 1.2)
    add(out, click(0.1, 1500, 6000, 0.01), 0.3, 0.5)
    add(out, click(0.05, 2500, 8000, 0.004), 0.42, 0.6)
    return room(out, 40, 0.8, 40)


def e_fall(p, rnd, L):
    out = silence(L + 1)
    add(out, thump(60, 0.12, 0.8), 0.02, 1.3)
    add(out, thump(90, 0.05, 0.4), 0.16, 0.7)
    for _ in range(int(p.get("clatter", 7))):
        add(out, click(0.08, 800, 6000, 0.015), rnd.uniform(0.1, L * 0.6), rnd.uniform(0.2, 0.6))
    return room(out, 40, 0.8, 40)


def e_blows(p, rnd, L):
    out = silence(L + 1)
    t = 0.02
    for _ in range(int(p.get("hits", 5))):
        h = thump(rnd.uniform(65, 85), 0.05, 0.4)
        add(h, click(0.1, 150, 1200, 0.02), 0, 0.8)
        add(out, h, t, rnd.uniform(0.7, 1.0))
        t += rnd.uniform(0.25, 0.45)
    return room(out, 30, 0.6, 30)


def e_ringtone(p, rnd, L):
    notes = [float(f) for f in p.get("notes", "1319,1568,1976,1568").split(",")]
    out = silence(L + 0.5)
    t = 0.02
    while t < L - 0.3:
        for f in notes:
            b = gen(0.11, "square", f, fx=["lowpass", 5000])
            add(out, envelope(b, 0.004, 0.02), t, 0.4)
            t += 0.13
        t += 0.35
    return out


def e_musicbox(p, rnd, L):
    notes = [float(f) for f in p.get("notes", "880,698.5,587.3").split(",")]
    out = silence(L + 2)
    for k, f in enumerate(notes):
        add(out, tone(f, 2.0, MUSICBOX, tau=0.6), 0.02 + k * float(p.get("gap", 0.5)), 0.7)
    add(out, fx(gen(L, "sine", 55), "tremolo", 0.5, 40), 0, 0.25)
    return room(out, 70, 1.0, 40)


EFFECTS = {
    "knock": e_knock, "pound": e_pound, "steps": e_steps, "bell": e_bell, "chime": e_chime,
    "ring": e_ring, "alarm": e_alarm, "bang": e_bang, "rattle": e_rattle, "crackle": e_crackle,
    "chord": e_chord, "laugh": e_laugh, "voice": e_voice, "whisper": e_whisper, "scream": e_scream,
    "groan": e_groan, "piano": e_piano, "engine": e_engine, "pass": e_pass, "whoosh": e_whoosh,
    "slam": e_slam, "fall": e_fall, "blows": e_blows, "ringtone": e_ringtone, "musicbox": e_musicbox,
}


# ---------------------------------------------------------------- music
# A piece is a bed (continuous sound, made seamless by a crossfade) plus
# events placed on a bar grid inside the loop (made seamless by folding
# their tails back onto the start).

def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def bed_drone(L, notes, tremolo=0.25, bright=600, noise=0.0):
    x = 3.0
    bed = silence(L + x)
    for n in notes:
        for det in (-0.12, 0.12):
            s = gen(L + x, "sawtooth", "%g" % (midi(n) * 2 ** (det / 12)), fx=["lowpass", bright])
            add(bed, s, 0, 0.25)
    if tremolo:
        bed = fx(bed, "tremolo", tremolo, 30)
    if noise:
        add(bed, fx(gen(L + x, "pinknoise"), "lowpass", 1200, "highpass", 200), 0, noise)
    return crossfade_loop(bed, L, x)


def events_notes(L, seq, voice, beat, tail=3.0, gain=0.6, octave=0):
    """seq: comma-separated 'note:beats' items (MIDI notes joined by '+', 'r' a rest)."""
    buf = silence(L + tail)
    t = 0.0
    for item in seq.split(","):
        note, beats = item.split(":")
        if note != "r":
            for n in note.split("+"):
                f = midi(int(n) + 12 * octave)
                if voice == "piano":
                    s = tone(f, tail, PIANO, tau=1.2, inharm=0.0003)
                elif voice == "musicbox":
                    s = tone(f, tail, MUSICBOX, tau=0.7)
                elif voice == "bell":
                    s = tone(f, tail, BELL, tau=1.2)
                elif voice == "pluck":
                    s = decay(gen(tail, "pluck", "%g" % f), 0.5)
                else:
                    raise ValueError("unknown voice %r" % voice)
                add(buf, s, t, gain)
        t += float(beats) * beat
    if t > L + 1e-6:
        raise ValueError("the melody lasts %.2f s, longer than its loop of %.2f s" % (t, L))
    return buf


def music(p, rnd, L):
    style = p.get("style")
    bpm = float(p.get("bpm", 60))
    beat = 60.0 / bpm
    tail = 3.0
    if style == "title":
        bed = bed_drone(L, [33, 40], tremolo=0.125, bright=500, noise=0.05)
        mel = events_notes(L, p["seq"], "musicbox", beat, tail, 0.35, octave=1)
        mel = wrap(room(mel, 80, 0, 50), L)
        return add(scale(bed, 0.6), mel, 0)
    if style == "piano":
        bed = bed_drone(L, [int(p.get("root", 38))], tremolo=0.125, bright=300)
        mel = events_notes(L, p["seq"], "piano", beat, tail, 0.5)
        mel = wrap(room(mel, 70, 0, 40), L)
        return add(scale(bed, 0.35), mel, 0)
    if style == "musicbox":
        mel = events_notes(L, p["seq"], "musicbox", beat, tail, 0.5, octave=1)
        mel = wrap(room(mel, 90, 0, 60), L)
        bed = bed_drone(L, [int(p.get("root", 45))], tremolo=0.25, bright=250)
        return add(scale(bed, 0.25), mel, 0)
    if style == "pulse":
        # a heartbeat under a wavering, detuned pad
        bed = bed_drone(L, [int(x) for x in p.get("pad", "45,46,52").split(",")], tremolo=0.5, bright=900)
        beats = silence(L + tail)
        t = 0.0
        while t < L - 0.01:
            add(beats, thump(55, 0.09, 0.7), t, 1.0)
            add(beats, thump(50, 0.07, 0.6), t + 0.28, 0.6)
            t += beat
        hi = events_notes(L, p.get("seq", "r:4"), "bell", beat, tail, 0.12, octave=2)
        return add(add(scale(bed, 0.5), wrap(beats, L), 0, 0.9), wrap(room(hi, 90, 0, 70), L), 0)
    if style == "chase":
        beats = silence(L + tail)
        t, k = 0.0, 0
        bass = [int(x) for x in p.get("bass", "40,40,43,41").split(",")]
        while t < L - 0.01:
            n = bass[(k // 8) % len(bass)]
            s = fx(gen(beat / 2, "sawtooth", "%g" % midi(n)), "lowpass", 700)
            add(beats, envelope(s, 0.005, 0.05), t, 0.5)
            if k % 2 == 0:
                add(beats, thump(60, 0.06, 0.4), t, 0.9)
            else:
                add(beats, click(0.1, 3000, 9000, 0.02), t, 0.25)
            t += beat / 2
            k += 1
        bed = bed_drone(L, [52, 53], tremolo=0, bright=1500)
        stab = events_notes(L, p["seq"], "pluck", beat, tail, 0.4, octave=1)
        return add(add(wrap(beats, L), scale(bed, 0.25), 0), wrap(stab, L), 0)
    if style == "ambience":
        x = 3.0
        hum = silence(L + x)
        for h, g in ((100, 0.5), (200, 0.25), (300, 0.12), (120, 0.2)):
            add(hum, gen(L + x, "sine", h), 0, g * 0.4)
        add(hum, fx(gen(L + x, "pinknoise"), "lowpass", 2500, "highpass", 100), 0, 0.25)
        hum = crossfade_loop(hum, L, x)
        typing = silence(L + tail)
        t = 0.5
        while t < L - 1:
            for _ in range(rnd.randint(3, 9)):
                add(typing, click(0.05, 1500, 6000, 0.006), t, rnd.uniform(0.1, 0.25))
                t += rnd.uniform(0.09, 0.2)
            t += rnd.uniform(0.8, 2.5)
        return add(hum, wrap(room(typing, 50, 0, 40), L), 0)
    if style == "tension":
        # a cluster that creeps upward and back, with breaths
        x = 3.0
        bed = silence(L + x)
        for k, n in enumerate((57, 58, 63, 64)):
            s = gen(L + x, "sine", "%g" % midi(n), fx=["tremolo", 0.25 * (k + 1), 30])
            add(bed, s, 0, 0.25)
        add(bed, fx(gen(L + x, "sawtooth", "%g" % midi(33)), "lowpass", 200, "tremolo", 0.5, 60), 0, 0.5)
        bed = crossfade_loop(bed, L, x)
        breaths = silence(L + tail)
        t = 1.0
        while t < L - 1:
            add(breaths, whisper(1.2, "a"), t, 0.3)
            t += beat * 4
        return add(bed, wrap(room(breaths, 80, 0, 60), L), 0)
    if style == "mortuary":
        bed = bed_drone(L, [28, 35, 40], tremolo=0.25, bright=350, noise=0.03)
        drips = silence(L + tail)
        for k in range(int(L / beat)):
            add(drips, thump(48, 0.08, 0.6), k * beat, 0.8)
            add(drips, thump(44, 0.06, 0.5), k * beat + 0.25, 0.5)
            if k % 3 == 1:
                add(drips, tone(rnd.uniform(1700, 2300), 1.0, GLASS, tau=0.15), k * beat + 0.6, 0.15)
        return add(scale(bed, 0.6), wrap(room(drips, 70, 0, 50), L), 0)
    if style == "drag":
        # something heavy hauled across a floor: slow scraping pulls
        x = 3.0
        scrape = fx(gen(L + x, "brownnoise"), "lowpass", 700, "highpass", 60)
        add(scrape, fx(gen(L + x, "pinknoise"), "bandpass", 1800, "1q"), 0, 0.15)
        pull = float(p.get("pull", 2.0))
        ph = np.arange(len(scrape)) / RATE / pull
        scrape *= 0.25 + 0.75 * np.sin(np.pi * (ph % 1.0)) ** 3
        scrape = crossfade_loop(scrape, L, x)
        steps = silence(L + tail)
        for k in range(int(L / pull)):
            add(steps, thump(70, 0.05, 0.4), k * pull + 0.02, 0.6)
        return add(scrape, wrap(steps, L), 0)
    if style == "discovery":
        bed = silence(L + 3.0)
        for n in (45, 46, 51, 57, 58):
            s = gen(L + 3.0, "sawtooth", "%g" % midi(n), fx=["lowpass", 1400, "tremolo", 9, 70])
            add(bed, s, 0, 0.22)
        bed = crossfade_loop(bed, L, 3.0)
        stab = silence(L + tail)
        add(stab, thump(45, 0.3, 2.0), 0.0, 1.2)
        for n in (69, 70, 75):
            add(stab, decay(gen(2.5, "sawtooth", "%g" % midi(n), fx=["lowpass", 5000]), 0.8), 0.0, 0.25)
        return add(scale(bed, 0.6), wrap(room(stab, 80, 0, 50), L), 0)
    raise ValueError("unknown music style %r" % style)


# ---------------------------------------------------------------- output

# Every recipe name, and the module whose technique makes it.
EFFECTS.update(voices.EFFECTS)
EFFECTS.update(hits.EFFECTS)
EFFECTS.update(scores.EFFECTS)
EFFECTS.update(machines.EFFECTS)
EFFECTS.update(motion.EFFECTS)
# Music rows made by a technique module; any other recipe is one of the old styles above.
MUSIC = dict(machines.MUSIC, **motion.MUSIC, midi=scores.music)
# Recipes whose "at" setting lists what is heard: the made sound must show that many onsets.
COUNTED = {"hits", "doorbell"}


def encode(wav, out, seed):
    if out.endswith(".ogg"):
        subprocess.run(["oggenc", "-Q", "-q", "2", "--serial", str(seed & 0x7FFFFFFF),
                        "-o", out, wav], check=True)
    elif out.endswith(".mp3"):
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "80", "--cbr", "-q", "2",
                        "--resample", "44.1", wav, out], check=True)
    else:
        raise ValueError("no encoder for %s" % out)


def length_of(size):
    if not size.endswith("s"):
        raise ValueError("sound length must be given in seconds, like 2.5s: %r" % size)
    return float(size[:-1])


def check_count(row, buf):
    """A counted recipe must be heard as exactly its listed hits, near their times."""
    if row.recipe not in COUNTED:
        return
    want = [float(t) for t in row.params.get("at", "0.03").split(",")]
    got = onsets(buf, hold=hits.heard_as_one(row.params))
    if len(got) != len(want) or any(abs(g - w) > 0.03 for g, w in zip(got, want)):
        raise ValueError("%s: hits heard at %s, the table lists %s" % (
            row.file, ",".join("%.2f" % g for g in got), ",".join("%.2f" % w for w in want)))


def render(row):
    """The row's sound as a buffer of exactly its length, before levelling."""
    L = length_of(row.size)
    rnd = random.Random(row.seed)
    if row.kind == "music":
        buf = MUSIC.get(row.recipe, music)(row.params, rnd, L)
        buf = buf[:n_of(L)]
    else:
        recipe = EFFECTS.get(row.recipe)
        if recipe is None:
            raise ValueError("%s: unknown sound recipe %r" % (row.file, row.recipe))
        buf = fit(recipe(row.params, rnd, L), L)
    return buf


def make(row, out, root):
    if row.recipe == "copy":
        # The same sound under a second name (see the table's comment).
        src = [os.path.join(root, f, row.params["of"]) for f in os.listdir(root)]
        src = [s for s in src if os.path.exists(s)]
        if len(src) != 1:
            raise ValueError("%s: copy of %r found %d times" % (row.file, row.params.get("of"), len(src)))
        shutil.copyfile(src[0], out)
        return
    buf = render(row)
    check_count(row, buf)
    if out.endswith(".mp3"):
        # MP3 decoders that ignore the encoder's gapless note add a few ms
        # of padding at the seam; soft edges make that a dip, not a click.
        envelope(buf, 0.01, 0.01)
    # peak=-16 (dBFS) sets a quieter level for a row: a room's hum under the pages
    normalise(buf, float(row.params.get("peak", MUSIC_PEAK_DB if row.kind == "music" else EFFECT_PEAK_DB)))
    limit = 10 ** (ENCODED_PEAK_DB / 20)
    with scratch() as tmp:
        wav = os.path.join(tmp, "sound.wav")
        for _ in range(4):
            write_wav(wav, buf)
            encode(wav, out, zlib.crc32(row.file.encode()))
            # Lossy coding can overshoot sharp waves: measure the decoded
            # file and turn it down until it stays under the limit.
            got = peak_of(read_file(out))
            if got <= limit:
                return
            scale(buf, limit / got * 0.97)
        raise ValueError("%s: peak %.2f stays above %.2f" % (row.file, got, limit))
