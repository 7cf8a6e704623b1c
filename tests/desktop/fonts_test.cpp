// The fonts: which installed face stands in for the names the game asks for (the weight a
// Japanese "-W6" name means), fonts opened at their exact fractional size, the few open fonts
// reused at new sizes, and a full line of the message window measured by its pixels at four
// window sizes: nineteen full-width characters at size 35 fit in the panel at every one.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <future>
#include <string>

#include "desktop/fonts.h"
#include "desktop/renderer.h"
#include "episode/episode_classes.h"
#include "episode/episode_scene.h"
#include "tests/desktop/desktop_fixture.h"

namespace {

using desktop::FontCache;
using desktop_test::fonts;
using desktop_test::libraries;

TEST(FontNames, AJapaneseWeightSuffixIsItsWeight) {
  const struct {
    const char* name;
    int weight;
  } rows[] = {{"HirakakuProN-W6", FC_WEIGHT_DEMIBOLD}, {"HirakakuProN-W3", FC_WEIGHT_LIGHT},
              {"Something-W8", FC_WEIGHT_EXTRABOLD},   {"sans-serif", FC_WEIGHT_REGULAR},
              {"Font-W0", FC_WEIGHT_REGULAR},          {"W6", FC_WEIGHT_REGULAR},
              {"Font-X6", FC_WEIGHT_REGULAR},          {"", FC_WEIGHT_REGULAR}};
  for (const auto& r : rows) EXPECT_EQ(desktop::weightOfFontName(r.name), r.weight) << r.name;
}

// fonts-noto-cjk brings a bold face; the game's W6 gothic is drawn in it (or in another heavy
// Japanese face that comes first), never in a regular one, while a plain name gets a regular.
TEST(FontNames, TheGamesW6FontIsAHeavyJapaneseFaceAndSansSerifARegularOne) {
  const desktop::FontLookup game = desktop::lookUpJapaneseFont("HirakakuProN-W6");
  ASSERT_TRUE(game.face) << game.error;
  EXPECT_GE(game.face->weight, FC_WEIGHT_DEMIBOLD) << game.face->file;
  const desktop::FontLookup plain = desktop::lookUpJapaneseFont("sans-serif");
  ASSERT_TRUE(plain.face) << plain.error;
  EXPECT_LT(plain.face->weight, FC_WEIGHT_DEMIBOLD) << plain.face->file;
  // The face opens, and it is the one named: a collection's index is kept.
  libraries();
  FontCache cache(*game.face);
  TTF_Font* font = cache.font(35);
  ASSERT_NE(font, nullptr);
  EXPECT_NE(TTF_FontFaceStyleName(font), nullptr);
  EXPECT_NE(std::string(TTF_FontFaceStyleName(font)).find("Bold"), std::string::npos)
      << TTF_FontFaceStyleName(font);
}

int widthOf(TTF_Font* font, const char* text) {
  int w = 0;
  TTF_SizeUTF8(font, text, &w, nullptr);
  return w;
}

// Nineteen full-width characters are nineteen ems: at 17.5 pixels 332.5, not 342 as a font
// rounded up to 18 pixels gives.
TEST(FontCacheSizes, AFractionalSizeIsKept) {
  libraries();
  const char* line = "一二三四五六七八九十一二三四五六七八九";
  for (const float size : {17.5f, 21.875f, 35.0f, 52.5f, 12.3f}) {
    TTF_Font* font = fonts().font(size);
    ASSERT_NE(font, nullptr) << size;
    EXPECT_NEAR(widthOf(font, line), 19 * size, 1.0) << size;
  }
}

TEST(FontCacheSizes, AFewFontsAreReusedAtNewSizes) {
  libraries();
  FontCache cache(*fonts().face());
  const char* em = "一";
  TTF_Font* ten = cache.font(10);
  TTF_Font* twenty = cache.font(20);
  TTF_Font* thirty = cache.font(30);
  EXPECT_EQ(cache.fontChanges(), 3u);
  EXPECT_EQ(cache.font(10), ten) << "asked again: the same font, nothing changed";
  EXPECT_EQ(cache.font(20, 2), cache.font(20, 2));
  EXPECT_EQ(cache.fontChanges(), 4u) << "an outline is a font of its own";
  // 30 was used least recently: its font now serves the new size.
  TTF_Font* forty = cache.font(40);
  EXPECT_EQ(forty, thirty);
  EXPECT_EQ(cache.fontChanges(), 5u);
  EXPECT_NEAR(widthOf(forty, em), 40, 1);
  EXPECT_NEAR(widthOf(cache.font(10), em), 10, 1);
  EXPECT_NEAR(widthOf(cache.font(30), em), 30, 1);
  EXPECT_NE(twenty, nullptr);
  EXPECT_EQ(cache.font(0), nullptr);
  EXPECT_EQ(cache.font(-3), nullptr);
}

TEST(FontCacheSizes, WithoutAFaceThereIsNoFontAndTheReasonIsKept) {
  libraries();
  std::promise<desktop::FontLookup> none;
  none.set_value({std::nullopt, "no Japanese font is installed"});
  FontCache cache(none.get_future().share());
  EXPECT_EQ(cache.font(20), nullptr);
  EXPECT_EQ(cache.error(), "no Japanese font is installed");
  desktop::FontMeasurer measurer(cache);
  engine::LabelStyle style;
  style.fontSize = 20;
  EXPECT_GT(measurer.measure(style, "あいう").width, 0) << "estimated instead";
}

// ---- the message window's line at four window sizes

struct Columns {
  int panelLeft = -1, panelRight = -1;  // the grey panel's first and last column
  int textLeft = -1, textRight = -1;    // the first and last column with white text
};

// Scans the rows of the label `slot` for white text and the rows under the last line for the
// panel's grey.
Columns columnsOf(const SDL_Surface& s, const engine::Rect& text, const engine::Rect& panel,
                  float scale) {
  Columns c;
  const auto pixel = [&](int x, int y) {
    const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const int top = static_cast<int>((1280 - text.maxY()) * scale);
  const int bottom = static_cast<int>(std::ceil((1280 - text.minY()) * scale));
  for (int y = std::max(top, 0); y < std::min(bottom, s.h); ++y)
    for (int x = 0; x < s.w; ++x) {
      const auto [r, g, b] = pixel(x, y);
      if (r < 200 || g < 200 || b < 200) continue;
      if (c.textLeft < 0 || x < c.textLeft) c.textLeft = x;
      c.textRight = std::max(c.textRight, x);
    }
  // A row of the panel below the text: grey over the black background.
  const int row = static_cast<int>((1280 - (panel.minY() + 20)) * scale);
  for (int x = 0; x < s.w; ++x) {
    const auto [r, g, b] = pixel(x, row);
    if (r < 40 || std::abs(r - g) > 4 || std::abs(r - b) > 4) continue;
    if (c.panelLeft < 0) c.panelLeft = x;
    c.panelRight = x;
  }
  return c;
}

TEST(MessageWindowText, NineteenFullWidthCharactersFitThePanelAtEveryWindowSize) {
  desktop_test::RealGame game([] { return createEpisodeScene(1); });
  game.runUntil(9.5);
  EpisodeScene* episode = game.episode();
  ASSERT_NE(episode, nullptr);
  auto* label = dynamic_cast<engine::Label*>(episode->childByTag(EpisodeScene::firstSlotTag + 1));
  ASSERT_NE(label, nullptr);
  // A full line of slot 2 in the slot's own style: 35 points, a 3-point outline.
  label->setText("一二三四五六七八九十一二三四五六七八九");
  ASSERT_EQ(label->style().fontSize, 35);
  const engine::Node* window = episode->childByTag(EpisodeScene::messageWindowTag);
  ASSERT_NE(window, nullptr);
  const engine::Rect panel = window->boundingBox();
  const engine::Rect text = label->boundingBox();
  ASSERT_FLOAT_EQ(panel.maxX(), 702);

  double firstWidth = 0;
  for (const auto& [w, h] : {std::pair{360, 640}, {450, 800}, {720, 1280}, {1080, 1920}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const float scale = static_cast<float>(h) / 1280;
    std::string error;
    desktop::SurfacePtr shot = desktop::renderToSurface(game.scene(), fonts(), w, h, error);
    ASSERT_TRUE(shot) << error;
    const Columns c = columnsOf(*shot, text, panel, scale);
    ASSERT_GE(c.textLeft, 0);
    ASSERT_GE(c.panelRight, 0);
    EXPECT_NEAR(c.panelRight + 1, panel.maxX() * scale, 1.5);
    // Inside the panel, the outline too (drawn in black around the white).
    const int outline = static_cast<int>(std::lround(3 * scale));
    EXPECT_LT(c.textRight + outline, c.panelRight);
    // As wide as nineteen ems at the scaled size (less the glyphs' side bearings): a size
    // rounded to whole pixels is off by up to half a pixel an em, ten pixels a line.
    const double ems = static_cast<double>(c.textRight - c.textLeft + 1) / (35 * scale);
    EXPECT_GT(ems, 18.5);
    EXPECT_LT(ems, 19.0);
    if (firstWidth == 0) firstWidth = ems;
    EXPECT_NEAR(ems, firstWidth, 0.06) << "the same line at every size";
  }
}

}  // namespace
