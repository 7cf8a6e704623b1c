// fonts: finds the installed Japanese font that stands in for the font names the game asks for,
// and keeps it open at the sizes and outlines the labels use (SDL2_ttf). The engine's labels
// name a font ("HirakakuProN-W6"); the device's font lookup decides what is drawn, here
// fontconfig with a Japanese language hint, so any installed Japanese font serves. Also lays a
// label's text out in lines and rasterises it, outline included, into one picture.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/node_kinds.h"

namespace desktop {

// The Debian package that brings a Japanese font, named in the error when none is installed.
inline constexpr const char* japaneseFontPackage = "fonts-noto-cjk";

// The file of the font fontconfig picks for `family` in Japanese, if it covers Japanese text;
// otherwise nothing, and `error` says which package to install.
std::optional<std::filesystem::path> findJapaneseFont(const std::string& family,
                                                      std::string& error);

// One font file opened at every size and outline width asked for. TTF must be initialised.
class FontCache {
 public:
  explicit FontCache(std::filesystem::path file) : file_(std::move(file)) {}
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at `pixelSize` with `outline` pixels of outline (0: none), or nullptr.
  TTF_Font* font(int pixelSize, int outline = 0);
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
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

// A label's text as one ARGB picture at `scale` pixels per point: in a text box (dimensions set)
// the picture is the box, lines aligned in it and anything outside cut off; otherwise it is as
// big as the text. Outlined text has its outline glyphs under the plain ones, offset by the
// outline width. nullptr for empty text or when the font cannot be opened.
SurfacePtr renderLabelText(FontCache& fonts, const engine::LabelStyle& style,
                           const std::string& text, float scale);

}  // namespace desktop
