#!/usr/bin/env python3
"""Make the game's asset pack from tools/assets.tsv.

Every picture and sound the game names is one row of the table: file,
folder, kind, size or length, what to draw or synthesise, the words to draw.
Pictures are drawn with ImageMagick; sounds are made with sox, espeak-ng
(voices) and fluidsynth (music) and encoded with oggenc (Ogg Vorbis) or
lame (MP3).  Random choices are seeded
from each file's name and no encoder writes a time stamp, so running this
again gives the same files.

    python3 tools/make_assets.py              # the whole pack into assets/
    python3 tools/make_assets.py h01doa.jpg   # only the named files
"""

import argparse
import concurrent.futures
import functools
import os
import random
import shutil
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

try:
    import numpy  # noqa: F401  (the sound recipes compute with it)
except ImportError:
    # Debian's python3-numpy belongs to Debian's python; a python3 found
    # earlier on PATH (a version manager's) does not see it.
    system = "/usr/bin/python3"
    if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
        os.execv(system, [system] + sys.argv)
    sys.exit("numpy not found: apt-get install python3-numpy")
try:
    import fontTools  # noqa: F401  (which characters a font really draws)
except ImportError:
    sys.exit("fontTools not found: apt-get install python3-fonttools")

from assetgen import cards, glyphs, paint, render, scenes, sounds  # noqa: E402

ROOT = os.path.dirname(HERE)
TABLE = os.path.join(HERE, "assets.tsv")
FOLDERS = ["GameTop", "h01warauotoko", "h02hizumukoe", "h03chika", "h04uba", "h05tsukuie", "logo", "Scenarios"]
PICTURE_KINDS = {"background", "title", "credit", "button", "logo", "screen"}
SOUND_KINDS = {"effect", "music"}
FONTS = {"serif": "Noto-Serif-CJK-JP-Bold", "sans": "Noto-Sans-CJK-JP-Bold"}



class Row:
    def __init__(self, line_no, fields):
        if len(fields) != 6:
            raise ValueError("line %d: expected 6 tab-separated columns, got %d" % (line_no, len(fields)))
        self.file, self.folder, self.kind, self.size, recipe, words = fields
        if self.folder not in FOLDERS:
            raise ValueError("line %d: unknown folder %r" % (line_no, self.folder))
        if self.kind not in PICTURE_KINDS | SOUND_KINDS:
            raise ValueError("line %d: unknown kind %r" % (line_no, self.kind))
        parts = recipe.split()
        self.recipe = parts[0]
        self.params = dict(kv.split("=", 1) for kv in parts[1:])
        self.words = [w for w in words.split("|")] if words else []

    @property
    def seed(self):
        return zlib.crc32(self.file.encode())


def read_table(path=TABLE):
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            rows.append(Row(n, line.split("\t")))
    names = [r.file for r in rows]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        raise ValueError("files listed twice: %s" % ", ".join(sorted(dup)))
    return rows


def find_convert():
    """The real ImageMagick convert (a plain 'convert' on PATH may be something else)."""
    for cand in (os.environ.get("KAIKI_CONVERT"), "/usr/bin/convert", shutil.which("magick")):
        if cand and os.path.exists(cand):
            out = subprocess.run([cand, "-version"], capture_output=True, text=True).stdout
            if "ImageMagick" in out:
                return [cand] if not cand.endswith("magick") else [cand, "convert"]
    sys.exit("ImageMagick not found: apt-get install imagemagick")


def check_tools(convert):
    missing = [t for t in ("sox", "oggenc", "lame", "espeak-ng", "fluidsynth") if not shutil.which(t)]
    if not os.path.exists(sounds.scores.SOUNDFONT):
        missing.append(sounds.scores.SOUNDFONT)
    if missing:
        sys.exit("missing %s: apt-get install sox libsox-fmt-all vorbis-tools lame espeak-ng fluidsynth "
                 "fluid-soundfont-gm" % " ".join(missing))
    fonts = subprocess.run(convert + ["-list", "font"], capture_output=True, text=True).stdout
    for name in FONTS.values():
        if "Font: %s\n" % name not in fonts:
            sys.exit("font %s not found: apt-get install fonts-noto-cjk" % name)
    for path, package in paint.FONT_FILES.values():
        if not os.path.exists(path):
            sys.exit("font %s not found: apt-get install %s" % (path, package))
    if render.check():
        sys.exit("povray not found: apt-get install povray")


# ---------------------------------------------------------------- pictures

@functools.lru_cache(maxsize=None)
def font_table(convert):
    """Each font key as (the -font argument, its file, its family in a collection)."""
    table = {k: (name,) + glyphs.locate(name, convert) for k, name in FONTS.items()}
    table.update({k: (path, path, None) for k, (path, _) in paint.FONT_FILES.items()})
    return table


def picture(row, out, convert):
    w, h = (int(v) for v in row.size.split("x"))
    c = paint.Canvas(w, h, "xc:#000000")
    rnd = random.Random(row.seed)
    draw = cards.CARDS.get(row.recipe) or scenes.SCENES.get(row.recipe)
    if draw is None:
        raise ValueError("%s: unknown picture recipe %r" % (row.file, row.recipe))
    try:
        draw(c, row.params, rnd, row.words)
        # The row may retune any step of the finishing chain (grain=0.04 ...).
        c.look.update({k: v for k, v in row.params.items() if k in paint.LOOK})
        try:
            args = convert + c.convert_args(font_table(tuple(convert)), row.seed % 100000) + ["-strip"]
        except ValueError as e:
            raise ValueError("%s: %s" % (row.file, e)) from None
        if out.endswith(".jpg"):
            args += ["-background", "black", "-alpha", "remove", "-depth", "8",
                     "-quality", row.params.get("quality", "80"), "-sampling-factor", "2x2", "jpeg:" + out]
        else:
            if c.alpha:
                fmt = "png32:"
            elif row.params.get("colors", "256") == "0":
                fmt = "png24:"
            else:
                # Full-screen art as a palette: dithered, so the grain and gradients
                # keep their tones instead of falling into bands.
                args += ["-alpha", "off", "-dither", "FloydSteinberg", "-colors", row.params.get("colors", "256")]
                fmt = "png8:"
            args += ["-depth", "8", "-define", "png:exclude-chunks=date,time",
                     "-define", "png:compression-level=9", fmt + out]
        subprocess.run(args, check=True)
    finally:
        for f in c.temp_files:
            shutil.rmtree(f) if os.path.isdir(f) else os.unlink(f)


# ---------------------------------------------------------------- driver

def make(row, out_root, convert):
    folder = os.path.join(out_root, row.folder)
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, row.file)
    if row.kind in PICTURE_KINDS:
        picture(row, out, convert)
    else:
        sounds.make(row, out, out_root)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("files", nargs="*", help="only these files (default: every row)")
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"), help="root of the pack")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    convert = find_convert()
    check_tools(convert)
    rows = read_table()
    if args.files:
        unknown = set(args.files) - {r.file for r in rows}
        if unknown:
            sys.exit("not in the table: %s" % ", ".join(sorted(unknown)))
        rows = [r for r in rows if r.file in args.files]
    # Copies are made after the files they copy.
    first = [r for r in rows if r.recipe != "copy"]
    later = [r for r in rows if r.recipe == "copy"]
    job = functools.partial(make, out_root=args.out, convert=convert)
    with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        for batch in (first, later):
            for out in pool.map(job, batch):
                print(os.path.relpath(out, args.out))


if __name__ == "__main__":
    main()
