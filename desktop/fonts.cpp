/*
 * Picks a Japanese face through fontconfig, opens it with SDL_ttf at exact pixel sizes, and
 * measures, wraps and draws label text with it. FontCache waits for the lookup on first use and
 * then lends fonts from a small pool to FontMeasurer and renderLabelText. For a picture,
 * breakLines splits the text, renderLine rasterises a line and compose lays it on the label's
 * surface. A borrowed font may be set to another size by later requests, so it is fetched anew for
 * each job.
 */
#include "desktop/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string_view>

namespace desktop {

namespace {

// Whether a font name ends in a Japanese weight, "-W1" … "-W9".
bool hasWeightSuffix(const std::string& family) {
  const std::size_t n = family.size();
  return n >= 3 && family[n - 3] == '-' && (family[n - 2] == 'W' || family[n - 2] == 'w') &&
         family[n - 1] >= '1' && family[n - 1] <= '9';
}

}  // namespace

int weightOfFontName(const std::string& family) {
  if (!hasWeightSuffix(family)) return FC_WEIGHT_REGULAR;
  // "HirakakuProN-W6" gives 6 * 100 = 600, which fontconfig's scale has as 180, semibold.
  return FcWeightFromOpenType((family.back() - '0') * 100);
}

FontLookup lookUpJapaneseFont(const std::string& family) {
  const int weight = weightOfFontName(family);
  // The weight is asked for apart; the family is the name without it.
  const std::string base = hasWeightSuffix(family) ? family.substr(0, family.size() - 3) : family;
  // W6 is the lightest heavy name: W5 is 500, fontconfig's medium, below semibold.
  const bool heavy = weight >= FC_WEIGHT_DEMIBOLD;

  FontLookup out;
  // A configuration of our own, not fontconfig's shared current one, so that it can be destroyed
  // at the end.
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(base.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  // Both substitutions must come before the sort: this one applies the configured aliases and
  // rules, the next fills in properties still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Untrimmed: a heavier face of a family is no new coverage, yet it is the one wanted. The
  // preferred family may lack the weight (a font with only a regular face comes first for
  // Japanese on many systems): then the first Japanese font that has it is taken.
  FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  std::optional<FontFace> first;
  for (int i = 0; sorted && i < sorted->nfont && !out.face; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcChar8* file = nullptr;
    FcLangSet* langs = nullptr;
    int index = 0, fontWeight = FC_WEIGHT_REGULAR;
    // Latin fonts come in the order too: only those that cover Japanese count.
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch ||
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangEqual)
      continue;
    // The results go unchecked because a property that is absent leaves the defaults above, index
    // 0 and regular weight.
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &fontWeight);
    // `file` belongs to the font set destroyed below, so the path is copied here.
    FontFace face{std::filesystem::path(reinterpret_cast<const char*>(file)), index, fontWeight};
    if (!first) first = face;
    // For a W6 name a regular face (80) is at most remembered in `first`, while a bold one (200)
    // is taken and ends the loop.
    if ((fontWeight >= FC_WEIGHT_DEMIBOLD) == heavy) out.face = std::move(face);
  }
  if (!out.face) out.face = std::move(first);
  if (sorted) FcFontSetDestroy(sorted);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (!out.face)
    out.error = std::string("no Japanese font is installed; install one with: apt-get install ") +
                japaneseFontPackage;
  return out;
}

std::optional<FontFace> findJapaneseFont(const std::string& family, std::string& error) {
  FontLookup found = lookUpJapaneseFont(family);
  // `error` is left untouched on success.
  if (!found.face) error = found.error;
  return found.face;
}

FontCache::FontCache(FontFace face) {
  // A future that is ready at once lets both constructors share the same lazy path through
  // resolve().
  std::promise<FontLookup> ready;
  ready.set_value(FontLookup{std::move(face), {}});
  lookup_ = ready.get_future().share();
}

FontCache::FontCache(std::shared_future<FontLookup> lookup) : lookup_(std::move(lookup)) {}

FontCache::~FontCache() {
  // SDL_ttf must still be initialised here, so the cache has to go before TTF_Quit.
  for (Entry& e : pool_) TTF_CloseFont(e.font);
}

void FontCache::resolve() {
  // Only the first call can block; later ones read the stored copy.
  if (!resolved_) resolved_ = lookup_.get();
}

const std::optional<FontFace>& FontCache::face() {
  resolve();
  return resolved_->face;
}

const std::string& FontCache::error() {
  resolve();
  return resolved_->error;
}

// The pool is keyed by resolution and outline. 17.5 pixels become 17.5 * 72 = 1260 dpi, and one
// point (1/72 inch) at 1260 dpi is 17.5 pixels again. A miss opens a font while the pool has room,
// then resizes the one used longest ago.
TTF_Font* FontCache::font(float pixelSize, int outline) {
  // Written as a negation so that NaN is refused too; the upper limit keeps the resolution well
  // within an unsigned.
  if (!(pixelSize > 0) || pixelSize > 100000) return nullptr;
  const std::optional<FontFace>& f = face();
  if (!f) return nullptr;
  // One point at 72 × the pixel size per inch: FreeType takes the size as given, where a
  // whole point size would round 17.5 pixels to 18.
  const auto dpi = static_cast<unsigned>(std::max(1L, std::lround(pixelSize * 72.0f)));
  outline = std::max(0, outline);
  ++uses_;
  for (Entry& e : pool_)
    if (e.dpi == dpi && e.outline == outline) {
      e.lastUse = uses_;
      return e.font;
    }
  Entry* slot = nullptr;
  if (pool_.size() < poolSize) {
    TTF_Font* opened = TTF_OpenFontIndexDPI(f->file.c_str(), 1, f->index, dpi, dpi);
    if (!opened) return nullptr;
    // Light hinting keeps the advances unrounded, so a line is as wide as its size says.
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    slot = &pool_.emplace_back(Entry{opened, dpi, 0, 0});
  } else {
    // The font handed out last has the highest lastUse, so a caller can hold two at once, as
    // renderLabelText does, without the second request resizing the first.
    slot = &*std::min_element(pool_.begin(), pool_.end(),
                              [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    if (TTF_SetFontSizeDPI(slot->font, 1, dpi, dpi) != 0) {
      slot->dpi = 0;  // its size is unknown now: set again on next use
      return nullptr;
    }
    slot->dpi = dpi;
  }
  // A reused font still carries its former outline, which may already be the right one.
  if (slot->outline != outline) TTF_SetFontOutline(slot->font, outline);
  slot->outline = outline;
  slot->lastUse = uses_;
  // Each successful miss counts, even one where only the outline differs.
  ++changes_;
  return slot->font;
}

// Works at one pixel per point, so the result is in points. Only "\n" breaks lines here; the
// style's text box plays no part. Without a usable font the base class's estimate serves.
engine::Size FontMeasurer::measure(const engine::LabelStyle& style, const std::string& text) const {
  if (text.empty()) return {0, 0};
  TTF_Font* font = fonts_.font(style.fontSize);
  if (!font) return engine::TextMeasurer::measure(style, text);
  int widest = 0, lines = 0;
  std::size_t start = 0;
  // `<=` lets a trailing "\n" count as one more, empty line: "a\n" is two lines high. The loop
  // ends because `start` moves past the size after the last piece.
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

// ---- line breaking

namespace {

// Length of a UTF-8 sequence from its first byte; the caller clips it to the text left, in case
// the end is cut short.
std::size_t codepointLength(unsigned char c) {
  return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

bool isLatinWordByte(unsigned char c) { return c > 0x20 && c < 0x7F; }

// Characters a line may not start with: they stay with the character before them.
bool startsNoLine(std::string_view unit) {
  static constexpr std::string_view closers[] = {
      "、", "。", "，", "．", "・", "：", "；", "？", "！", "」", "』", "）", "】", "〕",
      "〉", "》", "ー", "…",  "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ァ",
      "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", ",",  ".",  "!",  "?",  ")",  "]"};
  return std::find(std::begin(closers), std::end(closers), unit) != std::end(closers);
}

// Breakable pieces: a run of Latin letters and signs, or one other character (a space too).
std::deque<std::string> unitsOf(std::string_view text) {
  std::deque<std::string> units;
  for (std::size_t i = 0; i < text.size();) {
    // "日本 OK!" becomes four units: 日, 本, the space and "OK!".
    std::size_t n = std::min(codepointLength(static_cast<unsigned char>(text[i])), text.size() - i);
    if (isLatinWordByte(static_cast<unsigned char>(text[i])))
      while (i + n < text.size() && isLatinWordByte(static_cast<unsigned char>(text[i + n]))) ++n;
    units.emplace_back(text.substr(i, n));
    i += n;
  }
  return units;
}

int widthOf(TTF_Font* font, const std::string& s) {
  int w = 0;
  if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, nullptr);
  return w;
}

void breakParagraph(TTF_Font* font, std::string_view paragraph, int maxWidth,
                    std::vector<std::string>& out) {
  // Units are taken from the front and can be put back there, which is how a word is split or a
  // character moved to the next line.
  std::deque<std::string> queue = unitsOf(paragraph);
  std::vector<std::string> line;
  bool wrapped = false;
  auto joined = [&line] {
    std::string s;
    for (const auto& u : line) s += u;
    return s;
  };
  // Ends the current line, without its trailing spaces, and notes that what follows is a
  // continuation.
  auto flush = [&] {
    while (!line.empty() && line.back() == " ") line.pop_back();
    out.push_back(joined());
    line.clear();
    wrapped = true;
  };
  while (!queue.empty()) {
    std::string unit = std::move(queue.front());
    queue.pop_front();
    // The space at a break is dropped, while spaces that open the paragraph are kept as
    // indentation.
    if (line.empty() && wrapped && unit == " ") continue;
    // The whole line is measured as one string, since kerning can make it differ from the sum of
    // its units. An empty line takes its unit whatever the width, so the loop always moves on.
    if (line.empty() || widthOf(font, joined() + unit) <= maxWidth) {
      // A Latin word wider than a whole line is broken between its letters.
      if (line.empty() && unit.size() > 1 && isLatinWordByte(static_cast<unsigned char>(unit[0])) &&
          widthOf(font, unit) > maxWidth) {
        // Pushed from last to first, so the letters come off the queue in reading order. Single
        // letters fail the size test above and are not split again.
        for (std::size_t i = unit.size(); i-- > 0;) queue.push_front(unit.substr(i, 1));
        continue;
      }
      line.push_back(std::move(unit));
      continue;
    }
    if (unit == " ") {
      flush();
      continue;
    }
    queue.push_front(std::move(unit));
    // With room for three characters, "日本語。" would leave 。 alone, so 語 goes back as well: "日本",
    // then "語。". At least two units are required so that the line being ended keeps one.
    if (startsNoLine(queue.front()) && line.size() >= 2 && line.back() != " ") {
      queue.push_front(std::move(line.back()));
      line.pop_back();
    }
    flush();
  }
  // A paragraph of spaces alone still gives one empty line.
  if (!line.empty() || !wrapped) flush();
}

// Straight-alpha "over" of one ARGB8888 picture onto another at (x, y), clipped to the target.
void compose(const SDL_Surface& src, SDL_Surface& dst, int x, int y) {
  for (int sy = 0; sy < src.h; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst.h) continue;
    const auto* from = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(src.pixels) + sy * src.pitch);
    auto* to =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst.pixels) + dy * dst.pitch);
    for (int sx = 0; sx < src.w; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= dst.w) continue;
      const std::uint32_t s = from[sx], d = to[dx];
      const std::uint32_t sa = s >> 24, da = d >> 24;
      // Skipping clear pixels also keeps outA255, the divisor below, from being zero.
      if (sa == 0) continue;
      // Half-opaque white (alpha 128) on opaque black: keep = 255 * 127 = 32385 and outA255 =
      // 32640 + 32385 = 65025, so the result is opaque (255) with each colour channel at 128.
      const std::uint32_t keep = da * (255 - sa);  // of 255 × 255
      const std::uint32_t outA255 = sa * 255 + keep;
      std::uint32_t out = ((outA255 + 127) / 255) << 24;
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        // The weighted sum is at most 255 * 65025, about 16.6 million, so 32 bits are enough.
        // Adding half the divisor rounds to nearest.
        const std::uint32_t c = (sc * sa * 255 + dc * keep + outA255 / 2) / outA255;
        out |= std::min<std::uint32_t>(c, 255) << shift;
      }
      to[dx] = out;
    }
  }
}

// Glyphs are drawn fully opaque; the alpha of `c` is not used. The result is null for an empty
// line or when SDL fails, and the caller then skips that layer.
SurfacePtr renderLine(TTF_Font* font, const std::string& line, engine::Color c) {
  if (line.empty()) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{c.r, c.g, c.b, 255});
  if (!s) return nullptr;
  // compose reads raw 32-bit ARGB pixels, so other formats are converted first.
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return SurfacePtr(s);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return SurfacePtr(converted);
}

}  // namespace

std::vector<std::string> breakLines(TTF_Font* font, const std::string& text, int maxWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = std::string_view(text).substr(start, end - start);
    // Empty paragraphs skip the wrapping and go in as they are, so blank lines keep their height.
    if (maxWidth > 0 && font && !paragraph.empty())
      breakParagraph(font, paragraph, maxWidth, lines);
    else
      lines.emplace_back(paragraph);
    start = end + 1;
  }
  return lines;
}

// At scale 2 a box 100 points wide with an outline of 2 is 200 pixels wide with 4 pixels of
// outline a side, leaving 192 for the text to wrap in.
SurfacePtr renderLabelText(FontCache& fonts, const engine::LabelStyle& style,
                           const std::string& text, float scale) {
  if (text.empty() || scale <= 0) return nullptr;
  const float pixels = style.fontSize * scale;
  const int outline =
      style.outlineWidth > 0
          ? std::max(1,
                     static_cast<int>(std::lround(static_cast<float>(style.outlineWidth) * scale)))
          : 0;
  TTF_Font* plain = fonts.font(pixels);
  TTF_Font* outlined = outline > 0 ? fonts.font(pixels, outline) : nullptr;
  if (!plain || (outline > 0 && !outlined)) return nullptr;

  const bool boxed = style.dimensions.width > 0 && style.dimensions.height > 0;
  const int boxWidth = boxed ? static_cast<int>(std::lround(style.dimensions.width * scale)) : 0;
  const int boxHeight = boxed ? static_cast<int>(std::lround(style.dimensions.height * scale)) : 0;
  // The lower limit of 1 matters for narrow boxes, because a width of 0 would turn wrapping off.
  const std::vector<std::string> lines =
      breakLines(plain, text, boxed ? std::max(1, boxWidth - 2 * outline) : 0);
  std::vector<int> widths;
  int widest = 0;
  for (const auto& l : lines) widest = std::max(widest, widths.emplace_back(widthOf(plain, l)));
  const int skip = TTF_FontLineSkip(plain);
  const int blockWidth = widest + 2 * outline;
  const int blockHeight = skip * static_cast<int>(lines.size()) + 2 * outline;
  const int width = boxed ? boxWidth : blockWidth;
  const int height = boxed ? boxHeight : blockHeight;
  if (width <= 0 || height <= 0) return nullptr;

  SurfacePtr picture(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!picture) return nullptr;
  // Starts fully transparent, so whatever the text leaves uncovered lets the background through.
  SDL_FillRect(picture.get(), nullptr, 0);
  // `top` goes negative when the text is taller than a centred or bottom-aligned box; compose then
  // cuts off what lies outside.
  int top = 0;
  if (style.vertical == engine::VerticalAlign::center) top = (height - blockHeight) / 2;
  if (style.vertical == engine::VerticalAlign::bottom) top = height - blockHeight;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each line is aligned by its own width, outline included on both sides.
    const int lineWidth = widths[i] + 2 * outline;
    int left = 0;
    if (style.horizontal == engine::HorizontalAlign::center) left = (width - lineWidth) / 2;
    if (style.horizontal == engine::HorizontalAlign::right) left = width - lineWidth;
    const int y = top + skip * static_cast<int>(i);
    if (outlined)
      if (SurfacePtr back = renderLine(outlined, lines[i], style.outlineColor))
        compose(*back, *picture, left, y);
    // An outlined glyph picture extends `outline` pixels beyond the plain one on each side, so the
    // plain text goes that far in and down to sit in its middle.
    if (SurfacePtr front = renderLine(plain, lines[i], style.color))
      compose(*front, *picture, left + outline, y + outline);
  }
  return picture;
}

}  // namespace desktop
