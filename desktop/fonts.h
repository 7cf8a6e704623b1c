// fonts: finds the installed Japanese font that stands in for the font names the game asks for,
// and keeps it open at the sizes and outlines the labels use (SDL2_ttf). The engine's labels
// name a font ("HirakakuProN-W6"); the device's font lookup decides what is drawn, here
// fontconfig with a Japanese language hint, so any installed Japanese font serves.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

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

}  // namespace desktop
