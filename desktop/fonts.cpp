#include "desktop/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

namespace desktop {

std::optional<std::filesystem::path> findJapaneseFont(const std::string& family,
                                                      std::string& error) {
  std::optional<std::filesystem::path> found;
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    FcLangSet* langs = nullptr;
    // The best match may be a Latin font when no Japanese one is installed: ask for coverage.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual)
      found = std::filesystem::path(reinterpret_cast<const char*>(file));
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (!found)
    error = std::string("no Japanese font is installed; install one with: apt-get install ") +
            japaneseFontPackage;
  return found;
}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* FontCache::font(int pixelSize, int outline) {
  const auto key = std::make_pair(pixelSize, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file_.c_str(), pixelSize);
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontOutline(font, outline);
  }
  fonts_[key] = font;
  return font;
}

engine::Size FontMeasurer::measure(const engine::LabelStyle& style, const std::string& text) const {
  if (text.empty()) return {0, 0};
  TTF_Font* font = fonts_.font(static_cast<int>(std::lround(style.fontSize)));
  if (!font) return engine::TextMeasurer::measure(style, text);
  int widest = 0, lines = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    int w = 0, h = 0;
    const std::string line = text.substr(start, end - start);
    if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
    widest = std::max(widest, w);
    ++lines;
    start = end + 1;
  }
  const float height = static_cast<float>(TTF_FontLineSkip(font) * lines);
  return {static_cast<float>(widest) + 2.0f * style.outlineWidth,
          height + 2.0f * style.outlineWidth};
}

}  // namespace desktop
