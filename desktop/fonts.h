// fonts: finds the installed Japanese font that stands in for the font names the game asks for,
// and keeps it open at the sizes and outlines the labels use (SDL2_ttf). The engine's labels
// name a font ("HirakakuProN-W6"); the device's font lookup decides what is drawn, here
// fontconfig with a Japanese language hint, so any installed Japanese font serves, in the
// weight the name asks for (a Japanese "-W6" is a semibold: the heavy face of the family).
// Sizes are exact: a font is opened at its pixel size through the resolution, so 17.5 pixels
// stay 17.5. Also lays a label's text out in lines and rasterises it, outline included, into
// one picture.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/node_kinds.h"

namespace desktop {

// The Debian package that brings a Japanese font, named in the error when none is installed.
inline constexpr const char* japaneseFontPackage = "fonts-noto-cjk";

// One face of a font file (a collection holds several).
struct FontFace {
  std::filesystem::path file;
  long index = 0;
  int weight = 0;  // fontconfig's scale: 80 regular, 180 semibold, 200 bold
};

struct FontLookup {
  std::optional<FontFace> face;
  std::string error;  // why there is none: which package to install
};

// The weight a font name asks for in fontconfig's scale: a trailing "-W1" … "-W9" is that
// many hundreds on the OpenType scale (W3 regular, W6 semibold); otherwise regular.
int weightOfFontName(const std::string& family);

// The face fontconfig picks for `family` in Japanese, among the fonts that cover Japanese: the
// first in fontconfig's order of the same kind of weight (semibold or heavier for a heavy name,
// lighter otherwise), else the first at all. Nothing, with the package to install, when no
// font covers Japanese. Safe to run on a thread of its own.
FontLookup lookUpJapaneseFont(const std::string& family);
std::optional<FontFace> findJapaneseFont(const std::string& family, std::string& error);

// One font face opened at every size and outline asked for. TTF must be initialised.
class FontCache {
 public:
  // Fonts kept open. Each holds the face's tables (a few MB for a Japanese font), so a few
  // are reused at new sizes, the least recently used first.
  static constexpr std::size_t poolSize = 3;

  explicit FontCache(FontFace face);
  // The face is still being looked up (on another thread); the first use waits for it.
  explicit FontCache(std::shared_future<FontLookup> lookup);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at `pixelSize` pixels per em (kept to 1/72 pixel) with `outline` pixels of
  // outline (0: none), or nullptr without a face. The pointer stays good until poolSize other
  // sizes or outlines have been asked for.
  TTF_Font* font(float pixelSize, int outline = 0);
  // Waits for the lookup: the face, or nothing and error() says why.
  const std::optional<FontFace>& face();
  const std::string& error();
  // How many times a font was opened or set to another size, for tests.
  std::uint64_t fontChanges() const { return changes_; }

 private:
  struct Entry {
    TTF_Font* font = nullptr;
    unsigned dpi = 0;  // the size: pixels per em × 72, at one point
    int outline = 0;
    std::uint64_t lastUse = 0;
  };
  void resolve();

  std::shared_future<FontLookup> lookup_;
  std::optional<FontLookup> resolved_;
  std::vector<Entry> pool_;
  std::uint64_t uses_ = 0;
  std::uint64_t changes_ = 0;
};

// Label sizes from the real font, so layout and hit boxes match what is drawn.
class FontMeasurer : public engine::TextMeasurer {
 public:
  explicit FontMeasurer(FontCache& fonts) : fonts_(fonts) {}
  engine::Size measure(const engine::LabelStyle& style, const std::string& text) const override;

 private:
  FontCache& fonts_;
};

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The lines of `text` as drawn: "\n" always breaks; with maxWidth > 0 a line also breaks before
// it grows wider than maxWidth pixels, between any two characters (Japanese has no spaces) but
// not inside a run of Latin letters, and never before closing punctuation or a small kana.
std::vector<std::string> breakLines(TTF_Font* font, const std::string& text, int maxWidth);

// A label's text as one ARGB picture at `scale` pixels per point, the font at exactly its size
// times `scale`: in a text box (dimensions set) the picture is the box, lines aligned in it and
// anything outside cut off; otherwise it is as big as the text. Outlined text has its outline
// glyphs under the plain ones, offset by the outline width. nullptr for empty text or when the
// font cannot be opened.
SurfacePtr renderLabelText(FontCache& fonts, const engine::LabelStyle& style,
                           const std::string& text, float scale);

}  // namespace desktop
