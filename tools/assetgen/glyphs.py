"""Which characters a font really draws, and words split into runs of fonts that do.

A font may map a character to a glyph with no outline (AoyagiKouzanT has an empty 憑):
ImageMagick then draws a gap where the character should be and reports nothing.  Each
character of a picture's words is looked up in its font with fontTools (cmap, then the
glyph's outline); one the font leaves out is drawn in the first of its fallbacks that
has it, and a character none of them has fails the row, naming it.
"""

import functools
import logging
import subprocess
import unicodedata

from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTCollection, TTFont

# (the brush fonts' headers carry odd dates, which fontTools warns about on every load)
logging.getLogger("fontTools").setLevel(logging.ERROR)


@functools.lru_cache(maxsize=None)
def _listing(convert):
    return subprocess.run(list(convert) + ["-list", "font"], capture_output=True, text=True).stdout


def locate(font, convert):
    """A font as (file, family): a path is its own file; an ImageMagick font name is
    looked up in ImageMagick's list (a collection holds several families)."""
    if font.startswith("/"):
        return font, None
    entry = _listing(tuple(convert)).split("Font: %s\n" % font, 1)
    if len(entry) < 2:
        raise ValueError("ImageMagick knows no font %s" % font)
    fields = dict(line.strip().split(": ", 1) for line in entry[1].split("\n  Font:", 1)[0].splitlines()
                  if ": " in line)
    return fields["glyphs"], fields.get("family")


@functools.lru_cache(maxsize=None)
def _face(path, family):
    if path.lower().endswith((".ttc", ".otc")):
        faces = TTCollection(path, lazy=True).fonts
        named = [f for f in faces if f["name"].getDebugName(1) == family]
        face = named[0] if named else faces[0]
    else:
        face = TTFont(path, lazy=True)
    return face.getBestCmap(), face.getGlyphSet(), face["hhea"].ascent / face["head"].unitsPerEm


def ascent(path, family):
    """How far the font's lines reach above the baseline, in ems (what ImageMagick sets
    a line's top by)."""
    return _face(path, family)[2]


@functools.lru_cache(maxsize=None)
def draws(path, family, ch):
    """Whether the font gives ch a glyph with ink.  Spaces and line breaks need none."""
    if unicodedata.category(ch) in ("Zs", "Cc"):
        return True
    cmap, glyphs, _ = _face(path, family)
    name = cmap.get(ord(ch))
    if name is None:
        return False
    pen = BoundsPen(glyphs)
    glyphs[name].draw(pen)
    return pen.bounds is not None


def runs(text, font, fallbacks, where):
    """text as lines of (font, characters) runs: each character in font if it draws it,
    else in the first fallback that does.  font and fallbacks are (key, file, family);
    where names the row in the error."""
    lines = []
    for line in text.split("\n"):
        out = []
        for ch in line:
            chosen = next((f for f in (font,) + tuple(fallbacks) if draws(f[1], f[2], ch)), None)
            if chosen is None:
                tried = ", ".join(f[1] for f in (font,) + tuple(fallbacks))
                raise ValueError("%s: no glyph for %r (U+%04X) in %s" % (where, ch, ord(ch), tried))
            if out and out[-1][0] == chosen[0]:
                out[-1] = (chosen[0], out[-1][1] + ch)
            else:
                out.append((chosen[0], ch))
        lines.append(out)
    return lines
