"""Sounds of the asset pack: effects and music, synthesised and encoded.

The recipes of one technique each live in their own module: voices.py
(human voices, espeak-ng and sox), hits.py (knocks, blows, steps, creaks, bells
and phones), machines.py (a car's engine, a room's hum), motion.py (things dragged
and spilt), music.py (scores played by fluidsynth).  make() renders a table row,
checks it and encodes it with oggenc or lame.
"""

import os
import random
import shutil
import subprocess
import zlib

from . import hits, machines, motion, music as scores, voices
from .audio import envelope, fit, n_of, normalise, onsets, peak_of, read_file, scale, scratch, write_wav

EFFECT_PEAK_DB = -4.0    # leaves room for the lossy encoders' overshoot
MUSIC_PEAK_DB = -6.0
ENCODED_PEAK_DB = -3.2   # what the encoded file may reach at most


# ---------------------------------------------------------------- output

# Every recipe name, and the module whose technique makes it (a name two modules both
# define stops the import).
EFFECTS = dict(**voices.EFFECTS, **hits.EFFECTS, **scores.EFFECTS, **machines.EFFECTS, **motion.EFFECTS)
MUSIC = dict(**machines.MUSIC, **motion.MUSIC, midi=scores.music)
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
    recipe = (MUSIC if row.kind == "music" else EFFECTS).get(row.recipe)
    if recipe is None:
        raise ValueError("%s: unknown %s recipe %r" % (row.file, row.kind, row.recipe))
    buf = recipe(row.params, rnd, L)
    return buf[:n_of(L)] if row.kind == "music" else fit(buf, L)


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
