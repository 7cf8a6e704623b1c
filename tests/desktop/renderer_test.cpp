// The scene renderer: the node tree's drawing rules read back from the pixels of small renders
// of hand-built trees (placement, the y flip, z order, visibility, opacity, the kinds of node),
// the label texts (line breaking, outline, alignment, when a text picture is rebuilt), and
// screenshots of the whole game on the real asset pack compared with committed references.
// References are 360 × 640; on a mismatch the test writes NAME.actual.png and NAME.diff.png
// (differing pixels red over a dimmed copy) next to the test binary.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "desktop/fonts.h"
#include "desktop/renderer.h"
#include "desktop/sdl_session.h"
#include "engine/engine.h"
#include "engine/recording_host.h"
#include "episode/episode_classes.h"
#include "episode/episode_scene.h"
#include "host/build_settings.h"
#include "host/in_app_billing_jni.h"
#include "scenes/title_scene.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using desktop::SurfacePtr;
using desktop_test::fonts;
using desktop_test::green;
using desktop_test::libraries;
using desktop_test::red;
using desktop_test::sprite;
using desktop_test::white;
using desktop_test::writeSolidPng;
using engine::Color;
using engine::Point;

// ---- pixels

Color pixelAt(const SDL_Surface& s, int x, int y) {
  // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond w × 4. There is no
  // bounds check, so x and y must lie inside the surface, and the surface must be RGBA32. Label
  // pictures are ARGB8888 and are read by other code below.
  const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};  // RGBA32: bytes in that order
}

// Each channel may differ by the tolerance itself, so 125 and 128 are near at tolerance 3. Alpha
// is left out: two colours that differ only in alpha count as equal.
bool near(Color a, Color b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string show(Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Takes over the surface it is given: the source is freed on return, whether or not the conversion
// works. Null passes through as null, so the result of IMG_Load can be handed straight in, and a
// failed conversion also gives null.
SurfacePtr asRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  SurfacePtr owned(s);
  return SurfacePtr(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

constexpr Color black{0, 0, 0, 255};
constexpr Color blue{0, 0, 255, 255};
// The casts are needed because braces do not allow an int variable to narrow to a byte. The value
// must be 0 to 255, or it wraps.
constexpr Color grey(int v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
          255};
}

// ---- hand-built trees

// An engine with three 100 × 100 pictures (red, green, white) and an empty scene.
class Tree : public ::testing::Test {
 protected:
  // The pictures are written before any test builds a sprite, and the root is set to their folder,
  // so the trees can name them by bare file name.
  void SetUp() override {
    libraries();
    writeSolidPng(dir.path() / "red.png", 100, 100, red);
    writeSolidPng(dir.path() / "green.png", 100, 100, green);
    writeSolidPng(dir.path() / "white.png", 100, 100, white);
    engine = std::make_unique<engine::Engine>();
    engine->files().setRoot(dir.path());
    scene = engine::Scene::create();
  }
  // The scene goes first, then the engine, the reverse of SetUp. The temporary folder is a member
  // declared before both, so it outlives them.
  void TearDown() override {
    scene.reset();
    engine.reset();
  }

  // An ASSERT cannot be used here because the method returns a value, so a failed render is
  // recorded with its error text and null is returned. Callers must check the result before
  // reading pixels.
  SurfacePtr render(int width, int height) {
    std::string error;
    SurfacePtr s = desktop::renderToSurface(*scene, fonts(), width, height, error);
    EXPECT_TRUE(s) << error;
    return s;
  }

  test_support::TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<engine::Scene> scene;
};

// One pixel to read back and the colour it must have. Points turn into pixels at 72 × 128 by x /
// 10 and 128 - y / 10, so the point (200, 300) is the pixel (20, 98).
struct Probe {
  int x, y;  // output pixels, y down
  Color expected;
};

// One drawing rule: build fills an empty scene, and the probes are read from its render. Black
// probes matter as much as coloured ones, since they show where nothing may be drawn.
struct TreeCase {
  const char* name;
  std::function<void(engine::Scene&)> build;
  std::vector<Probe> probes;
  int width = 72;  // a tenth of the logical screen: 10 points a pixel
  int height = 128;
};

const std::vector<TreeCase>& treeCases() {
  using engine::Node;
  static const std::vector<TreeCase> cases{
      {"a sprite is placed by its centre",
       [](engine::Scene& s) {
         // 100 points centred on (200, 300) span 150 to 250 across and 250 to 350 up, which is
         // columns 15 to 24 and rows 93 to 102. The four black probes lie two or three pixels
         // outside each side.
         s.addChild(sprite("red.png", {200, 300}));
       },
       {{20, 98, red}, {13, 98, black}, {27, 98, black}, {20, 91, black}, {20, 105, black}}},
      {"the anchor point is the placed point",
       [](engine::Scene& s) {
         // With the anchor in the lower left corner the picture covers columns 20 to 29 and rows
         // 88 to 97. Column 25 would be black if the sprite were still centred on its point.
         s.addChild(sprite("red.png", {200, 300}, {0, 0}));
       },
       {{25, 93, red}, {17, 93, black}, {25, 100, black}, {25, 86, black}}},
      {"the origin is the lower left corner, y up",
       [](engine::Scene& s) {
         // The square fills the bottom ten rows, 118 to 127. The probe at row 4 would turn red if
         // y were not flipped.
         s.addChild(sprite("red.png", {0, 0}, {0, 0}));
       },
       {{5, 124, red}, {5, 4, black}, {12, 124, black}}},
      {"scale grows about the anchor",
       [](engine::Scene& s) {
         // Doubled, the picture is 200 points wide about the middle of the screen: columns 26 to
         // 45 and rows 54 to 73. Growth from a corner would miss one of the two red probes.
         auto r = sprite("red.png", {360, 640});
         r->setScale(2);
         s.addChild(r);
       },
       {{28, 56, red}, {44, 72, red}, {24, 64, black}, {48, 64, black}, {36, 52, black}}},
      {"a parent's position and scale carry to its children",
       [](engine::Scene& s) {
         // The child's corner lands at 100 + 0.5 × 200 = 200 in both directions and its side
         // shrinks to 50 points, so it covers columns 20 to 24 and rows 103 to 107.
         auto parent = Node::create();
         parent->setPosition(100, 100);
         parent->setScale(0.5f);
         parent->addChild(sprite("red.png", {200, 200}, {0, 0}));
         s.addChild(parent);
       },
       {{22, 105, red}, {27, 105, black}, {22, 101, black}, {18, 105, black}}},
      {"a colour layer is placed by its lower left corner whatever its anchor",
       [](engine::Scene& s) {
         // The layer must cover 100 to 200 points both ways: columns 10 to 19, rows 108 to 117. If
         // the anchor counted, it would shift by 50 points, light the probe at (7, 113) and leave
         // (15, 113) black.
         auto layer = engine::ColorLayer::create(blue, {100, 100});
         layer->setAnchorPoint({0.5f, 0.5f});
         layer->setPosition(100, 100);
         s.addChild(layer);
       },
       {{15, 113, blue}, {7, 113, black}, {15, 120, black}}},
      {"the logical screen is stretched to the output in x and y independently",
       [](engine::Scene& s) {
         // At 144 × 128 a pixel is 5 points wide but 10 points high, so the square becomes 20
         // columns (20 to 39) by 10 rows (108 to 117).
         s.addChild(sprite("red.png", {100, 100}, {0, 0}));
       },
       {{22, 110, red}, {38, 116, red}, {18, 113, black}, {42, 113, black}, {30, 106, black}},
       144,
       128},
      {"an invisible node hides its whole subtree",
       [](engine::Scene& s) {
         // The child itself stays visible; only its parent is hidden. The green sibling shows that
         // the rest of the scene is still drawn.
         auto hidden = Node::create();
         hidden->addChild(sprite("red.png", {200, 300}));
         hidden->setVisible(false);
         s.addChild(hidden);
         s.addChild(sprite("green.png", {500, 300}));
       },
       {{20, 98, black}, {50, 98, green}}},
      {"a higher z is drawn over a lower one whatever the order they were added",
       [](engine::Scene& s) {
         // Red is added first, so drawing in the order of adding would leave green on top.
         s.addChild(sprite("red.png", {200, 300}), 1);
         s.addChild(sprite("green.png", {200, 300}), 0);
       },
       {{20, 98, red}}},
      {"at equal z the child added later is drawn over",
       [](engine::Scene& s) {
         s.addChild(sprite("red.png", {200, 300}), 3);
         s.addChild(sprite("green.png", {200, 300}), 3);
       },
       {{20, 98, green}}},
      {"children with negative z are drawn under their parent",
       [](engine::Scene& s) {
         // A child's position counts from its parent's lower left corner, so at (0, 0) with the
         // same size green covers red exactly. The pixel then shows which of the two was drawn
         // last.
         auto parent = sprite("red.png", {200, 300});
         parent->addChild(sprite("green.png", {0, 0}, {0, 0}), -1);
         s.addChild(parent);
       },
       {{20, 98, red}}},
      {"children with z zero or more are drawn over their parent",
       [](engine::Scene& s) {
         // The same overlap as in the case before, with z 0 in place of -1: zero already belongs
         // to the children drawn after the parent.
         auto parent = sprite("red.png", {200, 300});
         parent->addChild(sprite("green.png", {0, 0}, {0, 0}), 0);
         s.addChild(parent);
       },
       {{20, 98, green}}},
      {"a node's opacity blends it over what is under it",
       [](engine::Scene& s) {
         auto r = sprite("red.png", {200, 300});
         r->setOpacity(128);
         s.addChild(r);
       },
       {{20, 98, {128, 0, 0, 255}}}},
      {"a parent that cascades opacity multiplies its children's",
       [](engine::Scene& s) {
         // The two opacities multiply: 255 × 128/255 × 128/255 is about 64. Applying only one of
         // them would give 128.
         auto parent = Node::create();
         parent->setCascadesOpacity(true);
         parent->setOpacity(128);
         auto child = sprite("white.png", {200, 300});
         child->setOpacity(128);
         parent->addChild(child);
         s.addChild(parent);
       },
       {{20, 98, grey(64)}}},
      {"a parent that does not cascade leaves its children's opacity alone",
       [](engine::Scene& s) {
         // The parent's corner is at (150, 250), so the child starts at (450, 300), clear of the
         // parent, and covers columns 45 to 54 and rows 88 to 97. The parent itself must vanish
         // while the child keeps its full colour.
         auto parent = sprite("red.png", {200, 300});
         parent->setOpacity(0);
         parent->addChild(sprite("green.png", {300, 50}, {0, 0}));
         s.addChild(parent);
       },
       {{20, 98, black}, {45, 93, green}}},
      {"a colour layer's colour alpha is its starting opacity, applied once",
       [](engine::Scene& s) {
         // Created without a size, the layer covers the whole screen, which the probes near two
         // corners check. White at 128 over black gives 128; an alpha applied twice would give 64.
         s.addChild(engine::ColorLayer::create({255, 255, 255, 128}));
       },
       {{36, 64, grey(128)}, {1, 1, grey(128)}, {70, 126, grey(128)}}},
      {"a colour layer's opacity, once set, replaces its colour alpha",
       [](engine::Scene& s) {
         // The colour starts fully transparent, so multiplying the new opacity by it would leave
         // the screen black. White shows that the opacity took its place.
         auto layer = engine::ColorLayer::create({255, 255, 255, 0});
         layer->setOpacity(255);
         s.addChild(layer);
       },
       {{36, 64, white}}},
      {"a sprite's tint multiplies its picture",
       [](engine::Scene& s) {
         auto w = sprite("white.png", {200, 300});
         w->setTint({255, 128, 0, 255});
         s.addChild(w);
       },
       {{20, 98, {255, 128, 0, 255}}}},
      {"a sprite without a picture draws nothing",
       [](engine::Scene& s) {
         // The content size gives the node an area, so a renderer that filled the area of a sprite
         // without a picture would be caught at its centre.
         auto none = sprite("missing.png", {200, 300});
         none->setContentSize({100, 100});
         s.addChild(none);
       },
       {{20, 98, black}}},
      {"a drawing node fills its polygon, in node coordinates",
       [](engine::Scene& s) {
         auto d = engine::DrawingNode::create();
         // Moved by the node's position, the triangle has corners (200, 100), (400, 100) and (300,
         // 300). The probes at row 100 lie inside its bounding box but outside its slanted sides,
         // so a filled rectangle would fail; row 125 lies below the base.
         d->drawPolygon({{100, 100}, {300, 100}, {200, 300}}, green, 0, green);
         d->setPosition(100, 0);
         s.addChild(d);
       },
       {{30, 111, green}, {21, 100, black}, {39, 100, black}, {30, 125, black}}},
      {"a button shows its picture, or its pressed picture while pressed",
       [](engine::Scene& s) {
         // The pressed state is set directly, with no touch involved: the case is about which
         // picture is chosen, not about input.
         auto idle = engine::Button::create("red.png", "green.png", [] {});
         idle->setPosition(200, 300);
         auto pressed = engine::Button::create("red.png", "green.png", [] {});
         pressed->setPosition(500, 300);
         pressed->setPressed(true);
         s.addChild(engine::Menu::create({idle, pressed}));
       },
       {{20, 98, red}, {50, 98, green}}},
      {"a tinted button is tinted while pressed",
       [](engine::Scene& s) {
         // Both buttons use one white picture, so the grey of 200 at the second can come only from
         // the tint, and the first shows that the tint stays off while idle.
         auto idle = engine::Button::createTinted("white.png", grey(200), [] {});
         idle->setPosition(200, 300);
         auto pressed = engine::Button::createTinted("white.png", grey(200), [] {});
         pressed->setPosition(500, 300);
         pressed->setPressed(true);
         s.addChild(engine::Menu::create({idle, pressed}));
       },
       {{20, 98, white}, {50, 98, grey(200)}}},
      {"a menu's opacity reaches its buttons",
       [](engine::Scene& s) {
         auto b = engine::Button::create("red.png", "", [] {});
         b->setPosition(200, 300);
         auto menu = engine::Menu::create({b});
         // Unlike the plain parent above, the menu is not told to cascade its opacity; it does so
         // without being asked.
         menu->setOpacity(128);
         s.addChild(menu);
       },
       {{20, 98, {128, 0, 0, 255}}}},
      {"a web view draws nothing over what is under it",
       [](engine::Scene& s) {
         s.addChild(sprite("red.png", {200, 300}));
         // The web view covers the whole logical screen and lies above the sprite by z, so any
         // fill of its own would show at the red probe or at the empty pixel (50, 50).
         auto web = engine::WebView::create();
         web->setContentSize({720, 1280});
         web->setPosition(360, 640);
         s.addChild(web, 5);
       },
       {{20, 98, red}, {50, 50, black}}},
  };
  return cases;
}

TEST_F(Tree, EachRuleShowsInThePixels) {
  for (const TreeCase& c : treeCases()) {
    SCOPED_TRACE(c.name);
    // Every case starts from a new scene, so nothing is left over from the case before it.
    // SCOPED_TRACE puts the name of the case into each failure message.
    scene = engine::Scene::create();
    c.build(*scene);
    SurfacePtr out = render(c.width, c.height);
    ASSERT_TRUE(out);
    for (const Probe& p : c.probes) {
      // The tolerance of 3 leaves room for rounding in blending and scaling, and is far smaller
      // than the difference between any two colours the cases must tell apart.
      const Color got = pixelAt(*out, p.x, p.y);
      EXPECT_TRUE(near(got, p.expected, 3)) << "pixel (" << p.x << ", " << p.y << ") is "
                                            << show(got) << ", expected " << show(p.expected);
    }
  }
}

TEST_F(Tree, AThickPolygonBorderIsDrawnInTheBorderColour) {
  auto d = engine::DrawingNode::create();
  // The fill is transparent, so only the border can show. Column 10 covers 100 to 110 points, just
  // inside the left edge, while row 118 covers 90 to 100, just outside the bottom edge: the border
  // has to reach to both sides of the polygon's line.
  d->drawPolygon({{100, 100}, {600, 100}, {600, 600}, {100, 600}}, {0, 0, 0, 0}, 20, red);
  scene->addChild(d);
  SurfacePtr out = render(72, 128);
  ASSERT_TRUE(out);
  EXPECT_TRUE(near(pixelAt(*out, 10, 100), red, 3)) << show(pixelAt(*out, 10, 100));    // left
  EXPECT_TRUE(near(pixelAt(*out, 35, 118), red, 3)) << show(pixelAt(*out, 35, 118));    // bottom
  EXPECT_TRUE(near(pixelAt(*out, 35, 100), black, 3)) << show(pixelAt(*out, 35, 100));  // inside
}

// ---- label texts

TEST(LineBreaking, BreaksWhereTheBoxEndsAndAtNewLines) {
  libraries();
  TTF_Font* font = fonts().font(20);
  ASSERT_NE(font, nullptr);
  // Box widths are measured with the same font that breaks the lines, so the cases hold for
  // whichever font is loaded and no pixel count is written down.
  auto width = [font](const char* s) {
    int w = 0;
    TTF_SizeUTF8(font, s, &w, nullptr);
    return w;
  };
  struct Case {
    const char* name;
    std::string text;
    // In pixels of this font; 0 means no limit.
    int maxWidth;
    std::vector<std::string> lines;
  };
  // In the punctuation case three characters fit, but 。 may not begin a line, so う moves down with
  // it and the second line is う。え. In the Latin case the box has room for "ab cd e", yet "ef" does
  // not fit whole, so the line ends after "cd" and the space belongs to neither line.
  const std::vector<Case> cases{
      {"no box: only new lines break",
       "あいうえおかきくけこ\nさ",
       0,
       {"あいうえおかきくけこ", "さ"}},
      {"Japanese breaks between any two characters",
       "あいうえおかき",
       width("あいう"),
       {"あいう", "えおか", "き"}},
      {"a new line starts a new line at once",
       "あ\nいうえお",
       width("あいう"),
       {"あ", "いうえ", "お"}},
      {"closing punctuation takes the character before it along",
       "あいう。えお",
       width("あいう"),
       {"あい", "う。え", "お"}},
      {"a Latin word stays whole; the space at the break is dropped",
       "ab cd ef",
       width("ab cd e"),
       {"ab cd", "ef"}},
      {"a Latin word longer than the line is broken between letters",
       "abcdefgh",
       width("abc"),
       {"abc", "def", "gh"}},
      {"an empty text is one empty line", "", width("あ"), {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(desktop::breakLines(font, c.text, c.maxWidth), c.lines);
  }
}

// The left-most opaque pixel of row y, or -1.
int firstOpaque(const SDL_Surface& s, int y) {
  // For ARGB8888 surfaces, read as whole 32-bit values with alpha in the top byte. The pitch is in
  // bytes, so the row is found before the cast to Uint32. Alpha must exceed 200, which passes over
  // the faint smoothed pixels at the edge of a glyph.
  const auto* row =
      reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
  for (int x = 0; x < s.w; ++x)
    if ((row[x] >> 24) > 200) return x;
  return -1;
}

TEST(LabelText, TheOutlineIsDrawnUnderTheTextAroundIt) {
  libraries();
  engine::LabelStyle style;
  style.fontSize = 60;
  style.color = white;
  style.outlineColor = red;
  style.outlineWidth = 5;
  SurfacePtr text = desktop::renderLabelText(fonts(), style, "■", 1);
  ASSERT_TRUE(text);
  // The shifts in colourAt and firstOpaque hold for this format only, so the test stops if the
  // renderer returns another one.
  ASSERT_EQ(text->format->format, SDL_PIXELFORMAT_ARGB8888);
  // The middle row runs through the solid square, so reading from the left meets the outline first
  // and then the glyph.
  const int y = text->h / 2;
  const int edge = firstOpaque(*text, y);
  ASSERT_GE(edge, 0);
  auto colourAt = [&](int x) {
    // The pitch is divided by 4 because the pixels are indexed as 32-bit values, not bytes.
    const Uint32 p = static_cast<const Uint32*>(text->pixels)[y * text->pitch / 4 + x];
    return Color{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                 static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
  };
  // The outline is a ring of twice its width centred on the glyph's edge; the plain glyph, offset
  // by the width, covers the ring's inner half.
  EXPECT_TRUE(near(colourAt(edge + 2), red, 8)) << show(colourAt(edge + 2));
  // With a width of 5 the red is about five pixels thick, so edge + 2 falls inside it and edge + 7
  // is already two pixels into the white glyph.
  EXPECT_TRUE(near(colourAt(edge + 7), white, 8)) << show(colourAt(edge + 7));
  EXPECT_TRUE(near(colourAt(text->w / 2), white, 8)) << show(colourAt(text->w / 2));
  // Without an outline the same text starts further in: the outline adds its width all round.
  style.outlineWidth = 0;
  SurfacePtr plain = desktop::renderLabelText(fonts(), style, "■", 1);
  ASSERT_TRUE(plain);
  // Five pixels on each of two sides make 10, at a scale of 1.
  EXPECT_EQ(text->w, plain->w + 10);
  EXPECT_EQ(text->h, plain->h + 10);
}

TEST(LabelText, ATextBoxIsThePictureAtTheScaleAndCutsWhatDoesNotFit) {
  libraries();
  engine::LabelStyle style;
  style.fontSize = 40;
  style.dimensions = {200, 100};
  // The picture's size comes from the box alone: 200 × 1.5 = 300 and 100 × 1.5 = 150. The ninety
  // letters without a space have to be broken inside the word, and lines beyond the box must not
  // make it taller.
  SurfacePtr box = desktop::renderLabelText(fonts(), style, std::string(30 * 3, 'x'), 1.5f);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->w, 300);
  EXPECT_EQ(box->h, 150);
  // Without a box the picture is as wide as its text. An em is 40 × 1.5 = 60 pixels, so three
  // characters take 180.
  style.dimensions = {};
  SurfacePtr line = desktop::renderLabelText(fonts(), style, "あいう", 1.5f);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->w, 3 * 60);  // full-width characters are one em wide
  // An empty text gives no picture at all, although breakLines returns one empty line for it.
  // Callers have to expect null here even when nothing went wrong.
  EXPECT_FALSE(desktop::renderLabelText(fonts(), style, "", 1));
}

// Bounding box of the lit pixels of a render: {minX, minY, maxX, maxY}, or all -1.
std::array<int, 4> litBox(const SDL_Surface& s) {
  std::array<int, 4> box{-1, -1, -1, -1};
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const Color c = pixelAt(s, x, y);
      // The three channels together must reach 200 of 765, so faint smoothed edges do not widen
      // the box.
      if (c.r + c.g + c.b < 200) continue;
      if (box[0] < 0 || x < box[0]) box[0] = x;
      if (box[1] < 0) box[1] = y;
      box[2] = std::max(box[2], x);
      box[3] = y;
    }
  return box;
}

TEST_F(Tree, ALabelIsAlignedInItsBox) {
  using H = engine::HorizontalAlign;
  using V = engine::VerticalAlign;
  // The limits are looser than the 30-pixel square, because a font places a glyph inside a taller
  // line. The middle of the box is (150, 365), and the centred case allows 30 pixels to each side
  // of it. The three areas do not overlap, so text aligned the wrong way cannot pass.
  struct Case {
    const char* name;
    H h;
    V v;
    int left, top, right, bottom;  // where the text must lie, output pixels of a 360 × 640 render
  };
  // The box: 400 × 300 points with its lower left at (100, 400), so (50, 290)–(250, 440) here;
  // the square is 30 pixels.
  const std::vector<Case> cases{
      {"left top", H::left, V::top, 50, 290, 100, 345},
      {"centre centre", H::center, V::center, 120, 335, 180, 395},
      {"right bottom", H::right, V::bottom, 200, 380, 250, 440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene = engine::Scene::create();
    auto label = engine::Label::create("■", "any", 60, {400, 300}, c.h, c.v);
    // With the anchor in the corner, the position below is the lower left corner of the box and
    // not its centre.
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 400);
    scene->addChild(label);
    SurfacePtr out = render(360, 640);
    ASSERT_TRUE(out);
    const auto box = litBox(*out);
    ASSERT_GE(box[0], 0) << "no text drawn";
    EXPECT_GE(box[0], c.left);
    EXPECT_GE(box[1], c.top);
    EXPECT_LE(box[2], c.right);
    EXPECT_LE(box[3], c.bottom);
  }
}

TEST_F(Tree, ALabelTextIsRebuiltOnlyWhenItsTextStyleOrScaleChanges) {
  auto label = engine::Label::create("あいう", "any", 35);
  label->setPosition(360, 640);
  scene->addChild(label);
  auto other = engine::Label::create("え", "any", 35);
  other->setPosition(360, 300);
  scene->addChild(other);

  // The software renderer draws straight into this surface, so the surface must outlive it. It is
  // declared first and freed last.
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(sdl, nullptr);
  {
    // The block ends the scene renderer before SDL_DestroyRenderer runs, so that what it made
    // through that SDL renderer is let go while it still exists.
    desktop::SceneRenderer renderer(sdl, fonts());
    struct Step {
      const char* name;
      std::function<void()> change;
      // The count runs on from the first frame and never starts again, whereas held is the number
      // at that moment.
      std::uint64_t builds;  // after drawing
      std::size_t held;
    };
    // The steps build on one another and cannot be reordered. Two labels give 2 builds; the new
    // text, the colour and the outline add one each, up to 5. Hiding adds none but drops a text,
    // so showing that label again costs the sixth. The removed label is still owned by the test's
    // own pointer: leaving the tree is enough to release its text.
    const std::vector<Step> steps{
        {"first frame", [] {}, 2, 2},
        {"nothing changed", [] {}, 2, 2},
        {"opacity and position change nothing",
         [&] {
           label->setOpacity(100);
           label->setPosition(300, 600);
         },
         2, 2},
        {"a new text", [&] { label->setText("あいうえ"); }, 3, 2},
        {"the same text again", [&] { label->setText("あいうえ"); }, 3, 2},
        {"a new colour", [&] { label->setColor(red); }, 4, 2},
        {"an outline", [&] { label->enableOutline(black, 2); }, 5, 2},
        {"a hidden label is released", [&] { other->setVisible(false); }, 5, 1},
        {"shown again it is rebuilt", [&] { other->setVisible(true); }, 6, 2},
        {"a removed label is released", [&] { other->removeFromParent(); }, 6, 1},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      s.change();
      renderer.draw(*scene);
      EXPECT_EQ(renderer.labelBuilds(), s.builds);
      EXPECT_EQ(renderer.labelsHeld(), s.held);
    }
  }
  SDL_DestroyRenderer(sdl);
}

TEST_F(Tree, ALabelTextIsRebuiltWhenTheOutputSizeChanges) {
  auto label = engine::Label::create("あいう", "any", 35);
  label->setPosition(360, 640);
  scene->addChild(label);
  // One SDL renderer on a window-sized target whose size changes: a render target texture.
  desktop_test::ResizableTarget target(720, 1280, 360, 640);
  ASSERT_TRUE(target.ok()) << SDL_GetError();
  desktop::SceneRenderer renderer(target.renderer, fonts());
  // Drawn twice at the same size, the label must still have been built only once.
  renderer.draw(*scene);
  renderer.draw(*scene);
  EXPECT_EQ(renderer.labelBuilds(), 1u);
  target.drawSmall();
  renderer.draw(*scene);
  EXPECT_EQ(renderer.labelBuilds(), 2u);
  renderer.draw(*scene);
  EXPECT_EQ(renderer.labelBuilds(), 2u);
  // Going back to the first size builds the text a third time: the picture made for that size was
  // not kept while the small one was in use.
  target.drawWhole();
  renderer.draw(*scene);
  EXPECT_EQ(renderer.labelBuilds(), 3u);
}

TEST_F(Tree, APictureIsKeptWhileANodeUsesItAndReleasedOnceNoneDoes) {
  auto picture = sprite("red.png", {200, 300});
  scene->addChild(picture);
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 72, 128, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(sdl, nullptr);
  {
    desktop::SceneRenderer renderer(sdl, fonts());
    // Pictures differ from label texts here: hiding the node keeps its picture, and only leaving
    // the tree releases it, even though the test still holds the first node. The last step casts
    // the newest child to Sprite, which holds because the step before it added one. The order
    // matters, since decodes adds up over the steps.
    const struct Step {
      const char* name;
      std::function<void()> change;
      std::size_t held;
      std::uint64_t decodes;  // so far
      bool redShown;
    } steps[] = {
        {"first frame", [] {}, 1, 1, true},
        {"hidden, its node may show it again", [&] { picture->setVisible(false); }, 1, 1, false},
        {"shown again without decoding", [&] { picture->setVisible(true); }, 1, 1, true},
        {"the node is gone", [&] { picture->removeFromParent(); }, 0, 1, false},
        {"a new node of the same file decodes it again",
         [&] {
           scene->addChild(sprite("red.png", {200, 300}));
         },
         1, 2, true},
        {"its node takes another picture",
         [&] { static_cast<engine::Sprite&>(*scene->children().back()).setPicture("green.png"); },
         1, 3, false},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      s.change();
      // Three frames are drawn before the counts are read. A decode on each frame would push the
      // counter past its expected value, and a release that comes a frame later still has time to
      // happen.
      for (int i = 0; i < 3; ++i) renderer.draw(*scene);
      EXPECT_EQ(renderer.picturesHeld(), s.held);
      EXPECT_EQ(renderer.pictureDecodes(), s.decodes);
      // Compares two truth values, so the step also fails if red shows when it should not. The
      // pixel is the centre of the sprite at (200, 300).
      EXPECT_EQ(near(pixelAt(*target, 20, 98), red, 3), s.redShown)
          << show(pixelAt(*target, 20, 98));
    }
  }
  SDL_DestroyRenderer(sdl);
}

// On the software renderer a picture shown scaled keeps its copy at the size shown only (its
// full size only while drawn one to one), and a picture of one colour keeps no pixels at all.
TEST_F(Tree, APictureKeepsOnlyThePixelsOfTheSizeShown) {
  // Left half red, right half green: not one colour.
  desktop::SurfacePtr halves(
      SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32));
  // The whole surface is filled red first, then its right half green. Two colours are needed,
  // since a picture of one colour would hold no pixels to count.
  SDL_FillRect(halves.get(), nullptr, SDL_MapRGBA(halves->format, 255, 0, 0, 255));
  const SDL_Rect right{50, 0, 50, 100};
  SDL_FillRect(halves.get(), &right, SDL_MapRGBA(halves->format, 0, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(halves.get(), (dir.path() / "halves.png").c_str()), 0);
  scene->addChild(sprite("halves.png", {200, 300}));
  scene->addChild(sprite("white.png", {500, 800}));

  desktop_test::ResizableTarget target(720, 1280, 360, 640);
  ASSERT_TRUE(target.ok()) << SDL_GetError();
  const SDL_Surface& pixels = *target.surface;
  desktop::SceneRenderer renderer(target.renderer, fonts());
  // In bytes, at four a pixel: 40000 for the picture one to one and 10000 at half size.
  const std::size_t whole = 100 * 100 * 4, half = 50 * 50 * 4;
  renderer.draw(*scene);  // one to one: the whole picture is what is drawn
  // The sum equals the two-coloured picture alone, so the white one adds nothing even though it is
  // drawn.
  EXPECT_EQ(renderer.held().pictures, whole);
  EXPECT_TRUE(near(pixelAt(pixels, 175, 980), red, 3)) << show(pixelAt(pixels, 175, 980));
  EXPECT_TRUE(near(pixelAt(pixels, 225, 980), green, 3)) << show(pixelAt(pixels, 225, 980));
  EXPECT_TRUE(near(pixelAt(pixels, 500, 480), white, 3)) << show(pixelAt(pixels, 500, 480));
  target.drawSmall();
  renderer.draw(*scene);  // at half size: the copy at that size, decoded from the file
  EXPECT_EQ(renderer.held().pictures, half);
  renderer.draw(*scene);
  EXPECT_EQ(renderer.pictureDecodes(), 3u) << "halves twice, white once";
  // The peak stays at 40000 and not 50000: the whole copy and the half-size copy are never held at
  // the same time.
  EXPECT_EQ(renderer.peakHeld().pictures, whole);
  target.drawWhole();
  renderer.draw(*scene);  // one to one again: decoded whole again
  // Only the two-coloured picture is decoded again. The white one needs no new decode at any size,
  // because its colour is all that is kept.
  EXPECT_EQ(renderer.pictureDecodes(), 4u);
  EXPECT_TRUE(near(pixelAt(pixels, 175, 980), red, 3)) << show(pixelAt(pixels, 175, 980));
  EXPECT_TRUE(near(pixelAt(pixels, 500, 480), white, 3)) << show(pixelAt(pixels, 500, 480));
}

// The first frame's pictures can be decoded before there is a renderer: the listing says which
// files at which sizes, and a decode handed over ahead is what the draw shows.
TEST_F(Tree, PicturesDecodedAheadAreTheOnesTheDrawNeeds) {
  scene->addChild(sprite("red.png", {200, 300}));
  auto hidden = sprite("white.png", {500, 800});
  hidden->setVisible(false);
  scene->addChild(hidden);
  using Request = desktop::SceneRenderer::PictureRequest;
  // Inside this test red is the path of the file and hides the colour of the same name.
  const std::string red = (dir.path() / "red.png").string();
  // 100 points at a tenth of the logical size are 10 pixels. A size of 0 × 0 asks for the picture
  // at its own size, which is what drawing one to one needs.
  const std::vector<Request> scaled{{red, 10, 10}}, whole{{red, 0, 0}};
  // Scaled: at its size on screen; a hidden node's picture is not drawn.
  EXPECT_EQ(desktop::SceneRenderer::picturesToDecode(*scene, fonts(), 72, 128), scaled);
  EXPECT_EQ(desktop::SceneRenderer::picturesToDecode(*scene, fonts(), 720, 1280), whole);

  // Handed a green picture for red.png at 10 × 10: the draw shows what it was handed.
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 72, 128, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(sdl, nullptr);
  {
    desktop::SceneRenderer renderer(sdl, fonts());
    // Green in place of the file's real red is what tells the two sources apart: a red pixel would
    // mean that the draw had read the file itself.
    const auto greenPixels = [] {
      desktop::DecodedPicture d;
      d.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888));
      SDL_FillRect(d.pixels.get(), nullptr, SDL_MapRGBA(d.pixels->format, 0, 255, 0, 255));
      return d;
    };
    // A deferred task runs only when its result is asked for, in the thread that asks. The second
    // request, for 11 × 11, matches nothing in the scene.
    for (const Request& r : {Request{red, 10, 10}, Request{red, 11, 11}})
      renderer.expect(r, std::async(std::launch::deferred, greenPixels));
    renderer.draw(*scene);
    EXPECT_TRUE(near(pixelAt(*target, 20, 98), green, 3)) << show(pixelAt(*target, 20, 98));
    // The picture handed over counts as one decode, and the request that nothing used adds none.
    EXPECT_EQ(renderer.pictureDecodes(), 1u);
  }
  SDL_DestroyRenderer(sdl);
}

// A uniform picture is a filled rectangle: its colour times the sprite's tint and opacity,
// where the picture would cover, as the picture drawn would look.
TEST_F(Tree, APictureOfOneColourIsDrawnAsItsColourTinted) {
  auto tinted = sprite("white.png", {360, 640});
  tinted->setTint({255, 0, 0, 255});
  tinted->setOpacity(128);
  scene->addChild(tinted);
  SurfacePtr out = render(72, 128);
  ASSERT_TRUE(out);
  // White times the tint is (255, 0, 0), and an opacity of 128 over black halves that to (128, 0,
  // 0).
  EXPECT_TRUE(near(pixelAt(*out, 36, 64), {128, 0, 0, 255}, 2)) << show(pixelAt(*out, 36, 64));
  // 100 points wide at 10 points a pixel, from x = 310 points: pixels 31 to 40.
  EXPECT_TRUE(near(pixelAt(*out, 31, 64), {128, 0, 0, 255}, 2)) << "its left edge";
  EXPECT_TRUE(near(pixelAt(*out, 40, 64), {128, 0, 0, 255}, 2)) << "its right edge";
  // A tolerance of 0, because the filled rectangle must not bleed even faintly into the
  // neighbouring columns.
  EXPECT_TRUE(near(pixelAt(*out, 30, 64), black, 0)) << "outside it";
  EXPECT_TRUE(near(pixelAt(*out, 41, 64), black, 0)) << "outside it";
}

// The outer session must be open first, which is what libraries() sees to. The inner one closes at
// the end of its block, and the checks after it look for signs that the libraries were shut down
// with it.
TEST(SdlSession, ANestedSessionLeavesTheLibrariesToTheOuterOne) {
  libraries();
  std::string error;
  {
    auto inner = desktop::SdlSession::open(desktop::SdlSession::Subsystems::none, error);
    ASSERT_TRUE(inner) << error;
  }
  // SDL_Quit would have cleared the hints.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  EXPECT_GT(TTF_WasInit(), 0);
  engine::LabelStyle style;
  style.fontSize = 20;
  // Drawing a text shows that the fonts are still usable, beyond what the counter of SDL_ttf says.
  EXPECT_TRUE(desktop::renderLabelText(fonts(), style, "あ", 1));
}

// ---- the whole game on the real asset pack

constexpr int shotWidth = 360;
// The references have this size and matchesReference rejects any other, so a change here needs new
// reference pictures.
constexpr int shotHeight = 640;

// The game with what the screenshots need: a touch on the message window, and a render.
struct RealGame : desktop_test::RealGame {
  using desktop_test::RealGame::RealGame;
  // A touch on the message window: it begins in this frame and ends in the next.
  void touchWindow() {
    constexpr Point windowCentre{360, 304.64f};
    // Both phases use the same point, so the touch is a tap without movement. Two frames pass in
    // all, which moves the game on slightly before the caller's next runUntil.
    touch(engine::TouchPhase::began, windowCentre);
    tick();
    touch(engine::TouchPhase::ended, windowCentre);
    tick();
  }
  SurfacePtr shot() {
    std::string error;
    SurfacePtr s = desktop::renderToSurface(scene(), fonts(), shotWidth, shotHeight, error);
    EXPECT_TRUE(s) << error;
    return s;
  }
};

// One screenshot: first makes the scene the game starts with, and reach drives a fresh game to the
// state to be drawn.
struct Moment {
  const char* name;  // the reference is reference/NAME.png
  GameApp::SceneFactory first;
  std::function<void(RealGame&)> reach;
};

// Returns a function that makes the scene, not the scene itself, so it can be built later, by the
// game that is given the function.
GameApp::SceneFactory episodeOne() {
  return [] { return createEpisodeScene(1); };
}

// Episode 1's second page, over the rooftop picture, two seconds into its typing.
void secondPage(RealGame& g) {
  // The times given to runUntil count from the start of the game, not from the last call. At 9.5 s
  // the page is still being typed, so the first tap only completes it and a second one is needed
  // to turn it.
  g.runUntil(9.5);
  g.touchWindow();  // completes the first page
  g.runUntil(10.0);
  g.touchWindow();  // the second page and its picture
  g.runUntil(12.0);
}

const std::vector<Moment>& moments() {
  // The time at which each picture is taken is part of its reference: typing and blinking depend
  // on it, so changing one of these numbers changes the picture expected.
  static const std::vector<Moment> list{
      {"title", [] { return TitleScene::createScene(); }, [](RealGame& g) { g.runUntil(2.0); }},
      {"episode1_page_typing", episodeOne(), [](RealGame& g) { g.runUntil(9.5); }},
      {"episode1_page_complete", episodeOne(),
       [](RealGame& g) {
         g.runUntil(9.5);
         g.touchWindow();
         g.runUntil(9.75);  // the next-page triangle blinks on from 9.5 to 10 s
       }},
      {"episode1_backlog", episodeOne(),
       [](RealGame& g) {
         secondPage(g);
         g.engine->host().callNative("logView");
         g.tick();
       }},
      {"episode1_message_hidden", episodeOne(),
       [](RealGame& g) {
         secondPage(g);
         // The name is passed as a string, so the compiler cannot notice a change in its spelling.
         // The tick after the call gives the game a frame to show the effect before the picture is
         // taken.
         g.engine->host().callNative("hiddeMessage");
         g.tick();
       }},
      {"episode1_credits", episodeOne(),
       [](RealGame& g) {
         g.runUntil(9.5);
         // A failure here leaves only this lambda. The test goes on to take its picture and will
         // most likely report a mismatch as well.
         ASSERT_NE(g.episode(), nullptr);
         g.episode()->GameEnd();
         g.runUntil(10.5);
       }},
  };
  return list;
}

// Finds the folder of the running program through /proc, which exists on Linux. Where the link
// cannot be read, the current folder is used instead, so a path is returned either way.
fs::path besideTheBinary(const std::string& file) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::current_path() : exe.parent_path()) / file;
}

// Each channel within `tolerance`, and at most `share` of the pixels off; otherwise a message
// naming the diff picture written beside the test binary.
::testing::AssertionResult matchesReference(const std::string& name, const SDL_Surface& actual,
                                            int tolerance = 8, double share = 0.005) {
  // The source folder is fixed when the test is built, so the references are found from whatever
  // folder the test is started in.
  const fs::path reference =
      fs::path(KAIKI_SOURCE_DIR) / "tests/desktop/reference" / (name + ".png");
  const fs::path actualFile = besideTheBinary(name + ".actual.png");
  // The conversion is needed because pixelAt reads RGBA32, while a PNG may load in another format.
  SurfacePtr expected = asRgba(IMG_Load(reference.c_str()));
  // The null test has to come first, since the others read through the pointer. Sizes must match
  // before the loop below, which uses the same coordinates for both pictures.
  if (!expected || expected->w != actual.w || expected->h != actual.h) {
    // With nothing to compare, the render itself is still saved for a look. The cast is there
    // because IMG_SavePNG takes a pointer to a non-const surface.
    IMG_SavePNG(const_cast<SDL_Surface*>(&actual), actualFile.c_str());
    return ::testing::AssertionFailure()
           << (expected ? "the reference has another size: " : "no reference picture: ")
           << reference << "; this render is at " << actualFile;
  }
  SurfacePtr diff(
      SDL_CreateRGBSurfaceWithFormat(0, actual.w, actual.h, 32, SDL_PIXELFORMAT_RGBA32));
  long off = 0;
  for (int y = 0; y < actual.h; ++y)
    for (int x = 0; x < actual.w; ++x) {
      const Color a = pixelAt(actual, x, y), e = pixelAt(*expected, x, y);
      const bool differs = !near(a, e, tolerance);
      off += differs;
      auto* p = static_cast<Uint8*>(diff->pixels) + y * diff->pitch + x * 4;
      // A pixel that matches is written at a third of its brightness, so the full red of the
      // others stands out while the scene stays recognisable.
      p[0] = differs ? 255 : static_cast<Uint8>(a.r / 3);
      p[1] = differs ? 0 : static_cast<Uint8>(a.g / 3);
      p[2] = differs ? 0 : static_cast<Uint8>(a.b / 3);
      p[3] = 255;
    }
  // At 360 × 640 a share of 0.005 allows 0.005 × 230400 = 1152 pixels. Up to that number the
  // comparison succeeds and writes no files.
  const long allowed = static_cast<long>(share * actual.w * actual.h);
  if (off <= allowed) return ::testing::AssertionSuccess();
  const fs::path diffFile = besideTheBinary(name + ".diff.png");
  IMG_SavePNG(diff.get(), diffFile.c_str());
  IMG_SavePNG(const_cast<SDL_Surface*>(&actual), actualFile.c_str());
  return ::testing::AssertionFailure()
         << off << " pixels differ from " << reference << " (at most " << allowed
         << " may); diff: " << diffFile << ", this render: " << actualFile;
}

TEST(Screenshot, EachMomentOfTheGameLooksAsItsReference) {
  for (const Moment& m : moments()) {
    SCOPED_TRACE(m.name);
    // Each moment gets a game of its own, so no moment depends on what an earlier one did.
    RealGame game(m.first);
    m.reach(game);
    SurfacePtr shot = game.shot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matchesReference(m.name, *shot));
  }
}

std::string fileBytes(const fs::path& file) {
  // Binary mode and the stream buffer iterators keep every byte, white space included. A file that
  // cannot be opened gives an empty string, not an error.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Screenshot, TheSameStateGivesTheSameFileByteForByte) {
  test_support::TempDir dir;
  std::vector<std::string> files;
  std::string error;
  // Twice from one run, then once from a second run to the same moment.
  RealGame first(episodeOne());
  first.runUntil(9.5);
  for (const char* name : {"a.png", "b.png"}) {
    ASSERT_TRUE(desktop::renderToPng(*first.engine->director().runningScene(), fonts(), shotWidth,
                                     shotHeight, dir.path() / name, error))
        << error;
    files.push_back(fileBytes(dir.path() / name));
  }
  // The first engine is destroyed before the second game is made, so the second run starts from
  // nothing and the two never exist side by side.
  first.engine.reset();
  RealGame second(episodeOne());
  second.runUntil(9.5);
  ASSERT_TRUE(desktop::renderToPng(*second.engine->director().runningScene(), fonts(), shotWidth,
                                   shotHeight, dir.path() / "c.png", error))
      << error;
  files.push_back(fileBytes(dir.path() / "c.png"));
  // Guards the comparisons below: two empty strings, as from files that could not be read, would
  // be equal too.
  ASSERT_GT(files[0].size(), 1000u);
  // Compared inside EXPECT_TRUE so that a failure does not print the raw bytes of the pictures.
  // Equality with the second file shows that drawing leaves the scene as it was; equality with the
  // third shows that the whole run repeats exactly.
  EXPECT_TRUE(files[0] == files[1]);
  EXPECT_TRUE(files[0] == files[2]);
}

TEST(Screenshot, AFileThatCannotBeWrittenIsReported) {
  RealGame game(episodeOne());
  std::string error;
  // The folder does not exist, so the write must fail, and it must do so through the return value
  // and a message naming the path. The size is small because the picture itself does not matter.
  EXPECT_FALSE(desktop::renderToPng(*game.engine->director().runningScene(), fonts(), 36, 64,
                                    "/nonexistent-folder/x.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

}  // namespace
