"""Music with real instrument timbres: scores as text, written to MIDI, played by fluidsynth.

A score (tools/assetgen/scores/NAME.txt) is read into a MIDI file by the
small writer below, rendered with fluidsynth and the General MIDI soundfont
FluidR3_GM.sf2 to float samples, and cut to its loop.  For music the score
is played three times over and the middle pass is kept: its start already
holds the ringing tails of the pass before it, exactly as it sounds when it
loops, so the seam is seamless; a 20 ms blend into the start of the third
pass takes up the last sub-sample difference.  fluidsynth's chorus is off
(its sweep does not repeat with the loop) and its output is float, so no
dither is added: the same score gives the same samples.

Score format, one statement a line; a '#' after a space or at a line's start begins a comment:

    tempo 60                      beats per minute
    beats 32                      the loop's length in beats
    reverb 0.8 0.4 0.6 0.5        room size, damping, width, level of the reverb
    gain 0.6                      fluidsynth's master gain
    lowpass 2000                  heard through walls: everything above this dulled
    track program=10 vel=50 pan=64 rev=90 vol=100 detune=0 octave=0   (program=0,45: layered)
    A4:2 C5:1 B4:1 r:2 A3+E4:4 C5:1/0.5:70

Items in [ ]*N are played N times.  A note item is NOTES:BEATS[/HOLD][:VELOCITY]: NOTES a note name (C4 is
middle C, # or b for sharps and flats) or several joined by '+', 'r' a
rest; BEATS how far the next item starts; HOLD how long the key is held in
beats (by default BEATS); VELOCITY overrides the track's.  A track's notes
may span several lines and must not run past the loop.  detune takes one value
for each layer too (program=0,0 detune=12,-9: an upright piano gone out of tune,
its strings for one note beating against each other).

An effect row may play a stretch of a score: `midi score=NAME from=16 to=20`
plays the notes that start in those beats (a phrase of a piece the episode plays
too, so both are one tune).  `rise=0.6` draws a breath in first, swelling and
climbing for that long, and the score strikes at its top (a sting on a face).
"""

import os
import re
import struct

import numpy as np

from .audio import RATE, add, fx, gen, n_of, run, scratch

HERE = os.path.dirname(os.path.abspath(__file__))
SCORES = os.path.join(HERE, "scores")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TPQ = 480  # MIDI ticks per beat
SEAM = 0.02

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """'C4' is 60, 'A4' 69, 'Bb2' 46, 'F#5' 78."""
    letter, rest = name[0].upper(), name[1:]
    if letter not in NAMES:
        raise ValueError("bad note %r" % name)
    n = NAMES[letter]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


class Track:
    def __init__(self, settings):
        # several programs (program=0,45) play the same notes layered, each on its own channel
        self.programs = [int(x) for x in settings.get("program", "0").split(",")]
        self.vel = int(settings.get("vel", 80))
        self.pan = int(settings.get("pan", 64))
        self.rev = int(settings.get("rev", 60))
        self.vol = int(settings.get("vol", 100))
        # cents, by the pitch wheel (range 2 semitones): one value, or one for each layer
        detune = [float(x) for x in settings.get("detune", "0").split(",")]
        if len(detune) not in (1, len(self.programs)):
            raise ValueError("detune %r: one value, or one for each of %d programs" % (settings["detune"],
                                                                                    len(self.programs)))
        self.detunes = detune * len(self.programs) if len(detune) == 1 else detune
        self.octave = int(settings.get("octave", 0))
        self.notes = []  # (start beat, hold beats, note number, velocity)
        self.beat = 0.0

    def item(self, text):
        parts = text.split(":")
        if len(parts) not in (2, 3):
            raise ValueError("bad note item %r (NOTES:BEATS[/HOLD][:VELOCITY])" % text)
        beats, _, hold = parts[1].partition("/")
        beats = float(beats)
        hold = float(hold) if hold else beats
        vel = int(parts[2]) if len(parts) == 3 else self.vel
        if parts[0] != "r":
            for name in parts[0].split("+"):
                self.notes.append((self.beat, hold, note_number(name) + 12 * self.octave, vel))
        self.beat += beats


class Score:
    def __init__(self, text, name="score"):
        self.name = name
        self.tempo, self.beats, self.gain = 60.0, None, 0.5
        self.lowpass = None
        self.reverb = (0.6, 0.4, 0.6, 0.5)
        self.tracks = []
        repeat = re.compile(r"\[([^\[\]]*)\]\*(\d+)")
        for n, raw in enumerate(text.splitlines(), 1):
            while repeat.search(raw):
                raw = repeat.sub(lambda m: " ".join([m.group(1)] * int(m.group(2))), raw)
            line = re.sub(r"(^|\s)#.*", "", raw).split()
            if not line:
                continue
            word, args = line[0], line[1:]
            if word == "tempo":
                self.tempo = float(args[0])
            elif word == "beats":
                self.beats = float(args[0])
            elif word == "gain":
                self.gain = float(args[0])
            elif word == "lowpass":
                self.lowpass = float(args[0])
            elif word == "reverb":
                self.reverb = tuple(float(a) for a in args)
            elif word == "track":
                self.tracks.append(Track(dict(a.split("=", 1) for a in args)))
            elif self.tracks:
                for item in line:
                    self.tracks[-1].item(item)
            else:
                raise ValueError("%s line %d: notes before any track" % (name, n))
        if not self.tracks:
            raise ValueError("%s: no tracks" % name)
        if sum(len(t.programs) for t in self.tracks) > 15:
            raise ValueError("%s: at most 15 programs (channel 10 is the drum kit's)" % name)
        longest = max(t.beat for t in self.tracks)
        if self.beats is None:
            self.beats = longest
        if longest > self.beats + 1e-9:
            raise ValueError("%s: a track lasts %g beats, longer than its loop of %g" % (name, longest, self.beats))

    @property
    def seconds(self):
        return self.beats * 60.0 / self.tempo


def load(name):
    path = os.path.join(SCORES, name + ".txt")
    with open(path, encoding="utf-8") as f:
        return Score(f.read(), name)


# ---------------------------------------------------------------- MIDI writer

def varlen(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def chunk(kind, data):
    return kind + struct.pack(">I", len(data)) + data


def track_chunk(events):
    """events: (tick, order, bytes); the order puts note-offs before note-ons on one tick."""
    data, last = b"", 0
    for tick, _, ev in sorted(events, key=lambda e: (e[0], e[1])):
        data += varlen(tick - last) + ev
        last = tick
    return chunk(b"MTrk", data + b"\x00\xff\x2f\x00")


def midi_bytes(score, passes=1):
    """A format 1 MIDI file of the score played 'passes' times in a row."""
    us_per_beat = int(round(60_000_000 / score.tempo))
    tempo = track_chunk([(0, 0, b"\xff\x51\x03" + us_per_beat.to_bytes(3, "big"))])
    chunks = [tempo]
    layers = [(tr, prog, det) for tr in score.tracks for prog, det in zip(tr.programs, tr.detunes)]
    for i, (tr, program, detune) in enumerate(layers):
        ch = i if i < 9 else i + 1  # skip the drum channel
        bend = max(0, min(16383, 8192 + int(round(detune / 200 * 8192))))
        ev = [(0, 0, bytes([0xC0 | ch, program])),
              (0, 1, bytes([0xB0 | ch, 7, tr.vol])),
              (0, 1, bytes([0xB0 | ch, 10, tr.pan])),
              (0, 1, bytes([0xB0 | ch, 91, tr.rev])),
              (0, 1, bytes([0xB0 | ch, 93, 0])),
              (0, 1, bytes([0xE0 | ch, bend & 0x7F, bend >> 7]))]
        for k in range(passes):
            base = k * score.beats
            for start, hold, note, vel in tr.notes:
                on = int(round((base + start) * TPQ))
                off = int(round((base + start + hold) * TPQ))
                ev.append((on, 3, bytes([0x90 | ch, note, vel])))
                ev.append((max(on + 1, off), 2, bytes([0x80 | ch, note, 0])))
        chunks.append(track_chunk(ev))
    head = chunk(b"MThd", struct.pack(">HHH", 1, len(chunks), TPQ))
    return head + b"".join(chunks)


# ---------------------------------------------------------------- rendering

def render(score, passes, tail):
    """The score played 'passes' times, plus 'tail' seconds of its dying away, as mono floats."""
    size, damp, width, level = (list(score.reverb) + [0.5] * 4)[:4]
    with scratch() as tmp:
        mid, raw = os.path.join(tmp, "s.mid"), os.path.join(tmp, "s.raw")
        with open(mid, "wb") as f:
            f.write(midi_bytes(score, passes))
        run(["fluidsynth", "-q", "-n", "-i", "-F", raw, "-T", "raw", "-O", "float", "-r", RATE,
             "-g", score.gain, "-o", "synth.chorus.active=0", "-o", "synth.reverb.active=1",
             "-o", "synth.reverb.room-size=%g" % size, "-o", "synth.reverb.damp=%g" % damp,
             "-o", "synth.reverb.width=%g" % width, "-o", "synth.reverb.level=%g" % level,
             "-o", "player.reset-synth=0", SOUNDFONT, mid])
        stereo = np.fromfile(raw, dtype="<f4").astype(np.float64)
    mono = stereo[0::2][: len(stereo) // 2] * 0.5 + stereo[1::2][: len(stereo) // 2] * 0.5
    if score.lowpass:
        # over every pass at once, so the filter runs on across the seams as the loop does
        mono = fx(mono, "lowpass", score.lowpass)
    want = n_of(passes * score.seconds + tail)
    if len(mono) < want:
        mono = np.concatenate([mono, np.zeros(want - len(mono))])
    return mono[:want]


def loop(score):
    """One pass that loops without a seam (see the module's note)."""
    n = n_of(score.seconds)
    buf = render(score, 3, 0.5)
    out = buf[n:2 * n].copy()
    x = n_of(SEAM)
    t = np.arange(x) / x
    out[:x] = buf[2 * n:2 * n + x] * (1 - t) + buf[n:n + x] * t
    return out


def seam_jump(buf):
    """How far the loop's last sample is from its first, against the piece's typical step."""
    steps = np.abs(np.diff(buf))
    return float(abs(buf[0] - buf[-1]) / max(1e-9, np.percentile(steps, 99)))


def music(p, rnd, L):
    score = load(p["score"])
    if abs(score.seconds - L) > 1e-6:
        raise ValueError("score %s lasts %.3f s, the table says %.3f s" % (p["score"], score.seconds, L))
    return loop(score)


def stretch(score, first, last):
    """The score cut to the notes that start from beat 'first' to before beat 'last',
    moved to begin at 0."""
    for tr in score.tracks:
        tr.notes = [(s - first, h, n, v) for s, h, n, v in tr.notes if first <= s < last]
    score.beats = last - first
    return score


def breath_rise(seconds, rnd):
    """A breath drawn in sharply, rising: noise swelling while its band climbs, in short
    overlapping pieces each a little higher (sox cannot sweep a band by itself)."""
    pieces = 14
    step = seconds / pieces
    out = np.zeros(n_of(seconds + step * 2))
    for k in range(pieces):
        centre = 500 * (3500 / 500) ** (k / (pieces - 1))
        piece = gen(step * 2, "pinknoise", fx=["bandpass", "%.0f" % centre, "0.9q"])
        piece *= np.sin(np.pi * np.arange(len(piece)) / len(piece)) ** 2
        add(out, piece, k * step, ((k + 1) / pieces) ** 2.2)
    return out


def e_midi(p, rnd, L):
    """A one-shot played from a score: a sting, a phrase (from=BEAT to=BEAT: that stretch).
    rise=SECONDS: a breath swells and climbs for that long and the score strikes at its top."""
    score = load(p["score"])
    if "from" in p or "to" in p:
        score = stretch(score, float(p.get("from", 0)), float(p.get("to", score.beats)))
    rise = float(p.get("rise", 0))
    if not rise:
        return render(score, 1, L + 1.0)
    played = render(score, 1, L + 1.0)
    out = np.zeros(n_of(L + 1.0 + rise))
    breath = breath_rise(rise, rnd)
    add(out, breath / max(1e-9, float(np.max(np.abs(breath)))) * float(np.max(np.abs(played))) * 0.7, 0)
    add(out, played, rise - 0.03)
    return out


EFFECTS = {"midi": e_midi}
