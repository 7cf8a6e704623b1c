// Redrawing only what changed: the rectangles SceneRenderer::drawChanges reports for typical
// changes of small hand-built trees, and the property that makes it safe: after any sequence
// of changes the target holds exactly the pixels of a full draw of the same state, and nothing
// outside the reported rectangles was touched. Checked on the hand-built trees and on a
// scripted run of the real game on the real asset pack. Time is the director's, frame by frame.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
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

using desktop::SurfacePtr;
using desktop_test::fonts;
using desktop_test::green;
using desktop_test::RealGame;
using desktop_test::red;
using desktop_test::sprite;
using desktop_test::white;
using desktop_test::writeSolidPng;
using engine::Color;
using engine::Point;

std::string show(const SDL_Rect& r) {
  return "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
         std::to_string(r.h) + "}";
}

std::string show(const std::vector<SDL_Rect>& rects) {
  std::string s = "[";
  for (const SDL_Rect& r : rects) s += show(r) + " ";
  return s + "]";
}

// Takes its own copy, so the caller's list keeps its order. All four fields are compared, which
// puts equal lists into the same order whatever order they came in.
std::vector<SDL_Rect> sorted(std::vector<SDL_Rect> rects) {
  std::sort(rects.begin(), rects.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
    return std::tie(a.y, a.x, a.h, a.w) < std::tie(b.y, b.x, b.h, b.w);
  });
  return rects;
}

// The order of the rectangles does not matter, but their number does: one rectangle reported twice
// is not the same as once, and two halves are not the same as the whole.
bool sameRects(const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
  if (a.size() != b.size()) return false;
  const auto sa = sorted(a), sb = sorted(b);
  for (std::size_t i = 0; i < sa.size(); ++i)
    if (!SDL_RectEquals(&sa[i], &sb[i])) return false;
  return true;
}

// Overlapping rectangles are counted once each, so the sum can exceed the area really covered.
long areaOf(const std::vector<SDL_Rect>& rects) {
  long a = 0;
  for (const SDL_Rect& r : rects) a += static_cast<long>(r.w) * r.h;
  return a;
}

// Converting a surface to the format it already has gives a new surface with its own pixels. The
// cast is there because SDL takes a non-const pointer; the source is only read.
SurfacePtr copyOf(const SDL_Surface& s) {
  return SurfacePtr(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&s), s.format->format, 0));
}

// The right and bottom edges do not belong to a rectangle: {15, 93, 10, 10} holds x 15 to 24 and y
// 93 to 102.
bool inside(int x, int y, const std::vector<SDL_Rect>& rects) {
  const SDL_Point p{x, y};
  for (const SDL_Rect& r : rects)
    if (SDL_PointInRect(&p, &r)) return true;
  return false;
}

// The first pixel where `actual` differs from `expected` (both RGBA32, same size), or nothing.
std::optional<SDL_Point> firstDifference(const SDL_Surface& actual, const SDL_Surface& expected,
                                         const std::vector<SDL_Rect>* onlyOutside = nullptr) {
  for (int y = 0; y < actual.h; ++y) {
    // Rows are found by the pitch, not by width times four, as SDL may pad them; the two surfaces
    // can have different pitches.
    const auto* a = static_cast<const Uint8*>(actual.pixels) + y * actual.pitch;
    const auto* e = static_cast<const Uint8*>(expected.pixels) + y * expected.pitch;
    // Equal rows are passed over whole, which keeps comparing full windows quick. With onlyOutside
    // given, each pixel is looked at by itself, because differences inside the rectangles are
    // allowed.
    if (!onlyOutside && std::memcmp(a, e, static_cast<std::size_t>(actual.w) * 4) == 0) continue;
    for (int x = 0; x < actual.w; ++x) {
      if (onlyOutside && inside(x, y, *onlyOutside)) continue;
      if (std::memcmp(a + x * 4, e + x * 4, 4) != 0) return SDL_Point{x, y};
    }
  }
  return std::nullopt;
}

std::string pixelText(const SDL_Surface& s, const SDL_Point& p) {
  const auto* px = static_cast<const Uint8*>(s.pixels) + p.y * s.pitch + p.x * 4;
  return "(" + std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]) +
         "," + std::to_string(px[3]) + ")";
}

// A SceneRenderer on a software renderer drawing into an RGBA32 surface that keeps its pixels,
// as a window surface does.
class Target {
 public:
  // The three members are built in the order they are declared, and each needs the one before: the
  // SDL renderer draws into the surface, and the scene renderer draws through the SDL renderer.
  Target(int width, int height)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
        sdl_(SDL_CreateSoftwareRenderer(surface_.get())),
        renderer_(std::make_unique<desktop::SceneRenderer>(sdl_, fonts())) {}
  // Taken down in the opposite order: the scene renderer goes while its SDL renderer still exists,
  // and the surface is freed last, by its own member after this body.
  ~Target() {
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
  }
  // A copy would hold the same raw SDL renderer and destroy it a second time.
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  desktop::SceneRenderer& renderer() { return *renderer_; }
  SDL_Surface& pixels() { return *surface_; }
  void draw(const engine::Scene& scene) {
    renderer_->draw(scene);
    // SDL may queue drawing commands; the surface holds the result only after the flush, and the
    // tests read its pixels directly.
    SDL_RenderFlush(sdl_);
  }
  std::vector<SDL_Rect> drawChanges(const engine::Scene& scene) {
    std::vector<SDL_Rect> rects = renderer_->drawChanges(scene);
    SDL_RenderFlush(sdl_);
    return rects;
  }

  // drawChanges, checked: nothing outside the returned rectangles changed, and the target now
  // equals a full draw of the scene by another renderer (`reference`, or a new one).
  ::testing::AssertionResult drawChangesExactly(const engine::Scene& scene,
                                                std::vector<SDL_Rect>* out = nullptr,
                                                Target* reference = nullptr) {
    // The copy has to be taken before drawing, as it is the one record of what the target held.
    SurfacePtr before = copyOf(*surface_);
    std::vector<SDL_Rect> rects = drawChanges(scene);
    // Handed out before the checks, so the caller can show the rectangles when a check fails too.
    if (out) *out = rects;
    // First check: the reported rectangles may not be too small for what was really drawn. Pixels
    // inside them are free to change.
    if (auto p = firstDifference(*surface_, *before, &rects))
      return ::testing::AssertionFailure()
             << "pixel (" << p->x << ", " << p->y << ") outside the damage " << show(rects)
             << " changed from " << pixelText(*before, *p) << " to " << pixelText(*surface_, *p);
    std::string error;
    SurfacePtr fresh;
    if (reference)
      reference->draw(scene);
    else
      fresh = desktop::renderToSurface(scene, fonts(), surface_->w, surface_->h, error);
    // Second check, with no pixel left out: a change that drawChanges failed to report shows here
    // as an old pixel. The reference is drawn whole each time; without one, a surface made for
    // this call is used, which is null when rendering it failed.
    const SDL_Surface* full = reference ? &reference->pixels() : fresh.get();
    if (!full) return ::testing::AssertionFailure() << error;
    if (auto p = firstDifference(*surface_, *full))
      return ::testing::AssertionFailure()
             << "pixel (" << p->x << ", " << p->y << ") is " << pixelText(*surface_, *p)
             << " after drawing the changes " << show(rects) << ", a full draw gives "
             << pixelText(*full, *p);
    return ::testing::AssertionSuccess();
  }

 private:
  // Keep this order: construction relies on it, and so does the surface outliving the SDL
  // renderer.
  SurfacePtr surface_;
  SDL_Renderer* sdl_;
  std::unique_ptr<desktop::SceneRenderer> renderer_;
};

// Red on the left, blue on the right, shaded downwards, the top rows half transparent: a
// mirrored, scaled or blended copy shows in every pixel.
void writeTwoColourPng(const std::filesystem::path& file, int w, int h) {
  // The doubled coordinates have to fit a byte, so width and height may be at most 128; at the 100
  // used here the largest value is 198. ASSERT_EQ returns from the function when it fails, which
  // is why this returns void.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      const bool left = x < w / 2;
      p[0] = left ? 255 : static_cast<Uint8>(x * 2);
      p[1] = static_cast<Uint8>(y * 2);
      p[2] = left ? 0 : 255;
      p[3] = static_cast<Uint8>(y < 10 ? 128 : 255);
    }
  ASSERT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0) << IMG_GetError();
}

// ---- hand-built trees

// Three solid 100 × 100 pictures, a two-coloured one, and an empty scene; output 72 × 128 (ten
// points a pixel) unless a case says otherwise.
class Damage : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts();
    writeSolidPng(dir.path() / "red.png", 100, 100, red);
    writeSolidPng(dir.path() / "green.png", 100, 100, green);
    writeSolidPng(dir.path() / "white.png", 100, 100, white);
    writeTwoColourPng(dir.path() / "two.png", 100, 100);
    engine = std::make_unique<engine::Engine>();
    // File names such as "red.png" in the cases are looked up under this folder.
    engine->files().setRoot(dir.path());
    scene = engine::Scene::create();
  }
  void TearDown() override {
    // The scene and its nodes are let go while the engine still exists.
    scene.reset();
    engine.reset();
  }

  test_support::TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<engine::Scene> scene;
};

// The nodes a case changes, by name.
using Nodes = std::map<std::string, std::shared_ptr<engine::Node>>;

// For use inside the change functions, where there is no result to return a failure through: a
// name not in the map throws from at(), and a node of another type ends the program.
template <typename T>
T& as(Nodes& nodes, const std::string& name) {
  auto* n = dynamic_cast<T*>(nodes.at(name).get());
  if (!n) std::abort();
  return *n;
}

// The build function makes the tree and stores in the map the nodes that the change function will
// need. When within is set, expected is ignored; when both are left empty, the case claims that
// nothing is damaged. within serves where the exact edges depend on glyphs or outlines.
struct DamageCase {
  const char* name;
  std::function<void(engine::Scene&, Nodes&)> build;
  std::function<void(Nodes&)> change;
  std::vector<SDL_Rect> expected = {};            // exactly these (in any order)
  std::optional<SDL_Rect> within = std::nullopt;  // or: some damage, all of it inside this
  int width = 72;
  int height = 128;
};

// A sprite at (200, 300) covers x 15–25, y 93–103 of the 72 × 128 output.
constexpr SDL_Rect at200x300{15, 93, 10, 10};

// Scene points count upwards from the bottom, pixels downwards from the top. At ten points a
// pixel, a sprite at (500, 1000) has its centre at pixel (50, 128 - 100 = 28) and reaches five
// pixels each way: {45, 23, 10, 10}.
const std::vector<DamageCase>& damageCases() {
  using engine::Node;
  static const std::vector<DamageCase> cases{
      {"nothing changed: nothing is damaged",
       [](engine::Scene& s, Nodes& n) {
         s.addChild(n["a"] = sprite("red.png", {200, 300}));
       },
       [](Nodes&) {},
       {}},
      {"a sprite hidden damages exactly its rectangle",
       [](engine::Scene& s, Nodes& n) {
         s.addChild(engine::ColorLayer::create({40, 40, 40, 255}));
         s.addChild(n["a"] = sprite("red.png", {200, 300}));
         s.addChild(sprite("green.png", {500, 900}));
       },
       [](Nodes& n) { n["a"]->setVisible(false); },
       {at200x300}},
      {"a sprite shown again damages exactly its rectangle",
       [](engine::Scene& s, Nodes& n) {
         s.addChild(sprite("green.png", {500, 900}));
         s.addChild(n["a"] = sprite("red.png", {200, 300}));
         // Hidden before the first draw, so the change has to damage a place where the target has
         // never shown this sprite.
         n["a"]->setVisible(false);
       },
       [](Nodes& n) { n["a"]->setVisible(true); },
       {at200x300}},
      {"hiding a parent damages its children's rectangles",
       [](engine::Scene& s, Nodes& n) {
         // The red child covers x 15–25, y 93–103 and the green one x 17–27, y 92–102. They
         // overlap, so one rectangle around both is expected: x 15–27, y 92–103, which is {15, 92,
         // 12, 11}.
         auto parent = Node::create();
         parent->addChild(sprite("red.png", {200, 300}));
         parent->addChild(sprite("green.png", {220, 310}));
         s.addChild(n["p"] = parent);
       },
       [](Nodes& n) { n["p"]->setVisible(false); },
       {{15, 92, 12, 11}}},
      {"a picture swapped damages its rectangle",
       [](engine::Scene& s, Nodes& n) {
         s.addChild(n["a"] = sprite("red.png", {200, 300}));
       },
       [](Nodes& n) { as<engine::Sprite>(n, "a").setPicture("green.png"); },
       {at200x300}},
      {"a tint damages its rectangle",
       [](engine::Scene& s, Nodes& n) {
         s.addChild(n["a"] = sprite("white.png", {200, 300}));
       },
       [](Nodes& n) {
         as<engine::Sprite>(n, "a").setTint({255, 128, 0, 255});
       },
       {at200x300}},
      {"an opacity step damages its rectangle",
       [](engine::Scene& s, Nodes& n) {
         s.addChild(n["a"] = sprite("white.png", {200, 300}));
       },
       [](Nodes& n) { n["a"]->setOpacity(200); },
       {at200x300}},
      {"a move far away damages where it was and where it is",
       [](engine::Scene& s, Nodes& n) {
         // Old and new place are far apart and stay two rectangles; one box around both would
         // redraw much that did not change.
         s.addChild(n["a"] = sprite("red.png", {200, 300}));
       },
       [](Nodes& n) { n["a"]->setPosition(500, 1000); },
       {at200x300, {45, 23, 10, 10}}},
      {"a short move damages one rectangle over both places",
       [](engine::Scene& s, Nodes& n) {
         // The centre moves from pixel 20 to 23, so the places x 15–25 and x 18–28 overlap and
         // become one rectangle 13 wide.
         s.addChild(n["a"] = sprite("red.png", {200, 300}));
       },
       [](Nodes& n) { n["a"]->setPosition(230, 300); },
       {{15, 93, 13, 10}}},
      {"a parent's move damages its child's old and new places",
       [](engine::Scene& s, Nodes& n) {
         // The child's own position stays (200, 300); what moves is its place on the screen, to
         // (500, 1000).
         auto parent = Node::create();
         parent->addChild(sprite("red.png", {200, 300}));
         s.addChild(n["p"] = parent);
       },
       [](Nodes& n) { n["p"]->setPosition(300, 700); },
       {at200x300, {45, 23, 10, 10}}},
      {"a node removed damages its rectangle",
       [](engine::Scene& s, Nodes& n) {
         s.addChild(sprite("green.png", {500, 900}));
         s.addChild(n["a"] = sprite("red.png", {200, 300}));
       },
       [](Nodes& n) { n["a"]->removeFromParent(); },
       {at200x300}},
      {"two overlapping sprites swapping z damage where they overlap",
       [](engine::Scene& s, Nodes& n) {
         // The nodes cover the same pixels before and after, so the damage has to come from the
         // drawing order alone.
         s.addChild(n["a"] = sprite("red.png", {200, 300}), 1);
         s.addChild(n["b"] = sprite("green.png", {200, 300}), 0);
       },
       [](Nodes& n) {
         n["a"]->setZ(0);
         n["b"]->setZ(1);
       },
       {at200x300}},
      {"a button pressed damages the button",
       [](engine::Scene& s, Nodes& n) {
         auto b = engine::Button::create("red.png", "green.png", [] {});
         b->setPosition(200, 300);
         n["b"] = b;
         s.addChild(engine::Menu::create({b}));
       },
       [](Nodes& n) { as<engine::Button>(n, "b").setPressed(true); },
       {at200x300}},
      {"a colour layer's new opacity damages all it covers",
       [](engine::Scene& s, Nodes& n) {
         s.addChild(sprite("red.png", {200, 300}));
         s.addChild(n["l"] = engine::ColorLayer::create({0, 0, 0, 128}));
       },
       [](Nodes& n) { n["l"]->setOpacity(100); },
       {{0, 0, 72, 128}}},
      {"a sprite half off the screen is damaged on the screen only",
       [](engine::Scene& s, Nodes& n) {
         // The centre lies on the bottom left corner, so the sprite spans x -5 to 5 and y 123 to
         // 133. Cut to the 72 × 128 output, {0, 123, 5, 5} is left.
         s.addChild(n["a"] = sprite("red.png", {0, 0}));
       },
       [](Nodes& n) { n["a"]->setVisible(false); },
       {{0, 123, 5, 5}}},
      {"a label's new text damages its old and its new text",
       [](engine::Scene& s, Nodes& n) {
         auto label = engine::Label::create("あいう", "any", 60);
         // Anchored at its bottom left corner, the label keeps its left end in place while the
         // longer text grows to the right. At two points a pixel that corner is at pixel (50,
         // 440), inside the box given below.
         label->setAnchorPoint({0, 0});
         label->setPosition(100, 400);
         s.addChild(sprite("red.png", {200, 450}));
         s.addChild(n["t"] = label);
       },
       [](Nodes& n) { as<engine::Label>(n, "t").setText("あいうえお"); },
       {},
       SDL_Rect{45, 395, 220, 60},
       360,
       640},
      {"a label's new text of the same width damages the text",
       [](engine::Scene& s, Nodes& n) {
         // Old and new text have the same number of characters and the same place, so a renderer
         // that compared only boxes would miss the change.
         auto label = engine::Label::create("あいう", "any", 60);
         label->setAnchorPoint({0, 0});
         label->setPosition(100, 400);
         s.addChild(n["t"] = label);
       },
       [](Nodes& n) { as<engine::Label>(n, "t").setText("かきく"); },
       {},
       SDL_Rect{45, 395, 220, 60},
       360,
       640},
      {"a polygon hidden damages its outline's box",
       [](engine::Scene& s, Nodes& n) {
         auto d = engine::DrawingNode::create();
         // The corners span x 10–30 and y 98–118 in pixels. The box given below leaves two or
         // three pixels around that for the outline.
         d->drawPolygon({{100, 100}, {300, 100}, {200, 300}}, green, 1, white);
         s.addChild(n["d"] = d);
       },
       [](Nodes& n) { n["d"]->setVisible(false); },
       {},
       SDL_Rect{8, 96, 25, 25}},
      // A redraw cut by a clip gives the same pixels as a whole one: scaled and mirrored
      // pictures, stretched text, thin and thick polygon edges under a change that covers
      // half of each (the equality is checked for every case).
      {"a change over half of scaled and mirrored pictures, text and polygons",
       [](engine::Scene& s, Nodes& n) {
         // The cover ends at x 360 of the 720 points, and the pictures, both triangles and the
         // label all reach across that line, so a redraw of the left half cuts through each. The
         // output of 324 × 640 scales x by 0.45 and y by 0.5, which stretches them as well.
         auto zoomed = sprite("two.png", {330, 640});
         zoomed->setScale(1.37f);
         s.addChild(zoomed);
         auto mirrored = sprite("two.png", {360, 400});
         mirrored->setScale(-1.2f, 0.9f);
         s.addChild(mirrored);
         auto d = engine::DrawingNode::create();
         d->drawPolygon({{250, 200}, {480, 230}, {360, 420}}, {0, 200, 0, 180}, 1, white);
         d->drawPolygon({{300, 500}, {450, 520}, {380, 700}}, {0, 0, 200, 180}, 9, red);
         s.addChild(d);
         auto label = engine::Label::create("あいう", "any", 70);
         label->enableOutline({0, 0, 0, 255}, 3);
         label->setPosition(360, 1000);
         s.addChild(label);
         // Partly transparent and added last: what lies beneath shows through it, so a wrong
         // redraw under the cover is visible in the pixels.
         auto cover = engine::ColorLayer::create({255, 255, 255, 200}, {360, 1280});
         cover->setPosition(0, 0);
         s.addChild(n["c"] = cover);
         n["c"]->setVisible(false);
       },
       [](Nodes& n) { n["c"]->setVisible(true); },
       // The cover's 162 pixels, grown to hold the mirrored picture and the thin-edged
       // triangle whole (480 points, 216 pixels, and one for the edge).
       {{0, 0, 218, 640}},
       std::nullopt,
       324,
       640},
  };
  return cases;
}

TEST_F(Damage, TypicalChangesDamageTheirRectanglesAndRedrawExactly) {
  for (const DamageCase& c : damageCases()) {
    SCOPED_TRACE(c.name);
    // Each case gets its own scene, nodes and target, so nothing the renderer remembers carries
    // over from the case before.
    scene = engine::Scene::create();
    Nodes nodes;
    c.build(*scene, nodes);
    Target target(c.width, c.height);
    // This whole draw is the state that the change is measured against.
    target.draw(*scene);
    c.change(nodes);
    std::vector<SDL_Rect> rects;
    EXPECT_TRUE(target.drawChangesExactly(*scene, &rects));
    if (c.within) {
      EXPECT_FALSE(rects.empty());
      for (const SDL_Rect& r : rects) {
        // A rectangle lies wholly inside the allowed one exactly when cutting it to that one
        // leaves it as it was.
        SDL_Rect cut;
        EXPECT_TRUE(SDL_IntersectRect(&r, &*c.within, &cut) && SDL_RectEquals(&cut, &r))
            << show(r) << " is not inside " << show(*c.within);
      }
    } else {
      EXPECT_TRUE(sameRects(rects, c.expected))
          << "damaged " << show(rects) << ", expected " << show(c.expected);
    }
    // And once drawn, the same state damages nothing.
    EXPECT_TRUE(target.drawChanges(*scene).empty());
  }
}

TEST_F(Damage, NothingIsDrawnWhenNothingChanged) {
  scene->addChild(sprite("red.png", {200, 300}));
  scene->addChild(engine::ColorLayer::create({0, 0, 255, 100}));
  Target target(72, 128);
  target.draw(*scene);
  // Paint over the target behind the renderer's back: a draw of any kind would cover it.
  SDL_FillRect(&target.pixels(), nullptr, SDL_MapRGBA(target.pixels().format, 1, 2, 3, 255));
  SurfacePtr painted = copyOf(target.pixels());
  EXPECT_TRUE(target.drawChanges(*scene).empty());
  // An empty result means that the paint is still there, pixel for pixel.
  EXPECT_FALSE(firstDifference(target.pixels(), *painted));
  // After invalidate() everything is drawn again.
  target.renderer().invalidate();
  EXPECT_TRUE(sameRects(target.drawChanges(*scene), {{0, 0, 72, 128}}));
  // The full rectangle alone would only be a claim; the changed pixels show that something was
  // really drawn.
  EXPECT_TRUE(firstDifference(target.pixels(), *painted));
}

TEST_F(Damage, TheFirstDrawAndANewTargetSizeDrawEverything) {
  scene->addChild(sprite("red.png", {200, 300}));
  desktop_test::ResizableTarget target(72, 128, 36, 64);
  ASSERT_TRUE(target.ok()) << SDL_GetError();
  // One renderer lives through both changes of size, so it has to notice by itself that what it
  // remembers belongs to a target of another size.
  desktop::SceneRenderer renderer(target.renderer, fonts());
  EXPECT_TRUE(sameRects(renderer.drawChanges(*scene), {{0, 0, 72, 128}}));
  EXPECT_TRUE(renderer.drawChanges(*scene).empty());
  target.drawSmall();
  EXPECT_TRUE(sameRects(renderer.drawChanges(*scene), {{0, 0, 36, 64}}));
  EXPECT_TRUE(renderer.drawChanges(*scene).empty());
  // Going back to the first size counts as new again: what was drawn at 72 × 128 before the small
  // target is not reused.
  target.drawWhole();
  EXPECT_TRUE(sameRects(renderer.drawChanges(*scene), {{0, 0, 72, 128}}));
}

TEST_F(Damage, AFadeDamagesEveryFrameUntilItEnds) {
  auto fading = sprite("white.png", {200, 300});
  // The green sprite covers x 17–27, y 91–101 and so lies partly under the fading one. It has to
  // be redrawn beneath it at each step of the fade, yet the damage stays the fading sprite's own
  // rectangle.
  scene->addChild(sprite("green.png", {220, 320}));
  scene->addChild(fading);
  scene->addChild(sprite("red.png", {500, 900}));
  // The director has to run the scene for the fade to move on with the frames stepped below.
  engine->director().runScene(scene);
  Target target(72, 128);
  target.draw(*scene);
  fading->runAction(engine::fadeTo(0.5f, 0));  // 30 frames
  int damaged = 0;
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    test_support::runFrames(*engine, 1);
    std::vector<SDL_Rect> rects;
    ASSERT_TRUE(target.drawChangesExactly(*scene, &rects));
    // While the action runs, damage is demanded; after it ends, a last redraw may still come, and
    // then quiet frames are not counted. The loop runs ten frames past the fade to see that quiet.
    if (fading->runningActionCount() > 0 || !rects.empty()) {
      EXPECT_TRUE(sameRects(rects, {at200x300})) << show(rects);
      ++damaged;
    }
  }
  // One frame either way is allowed around the fade's 30.
  EXPECT_GE(damaged, 29);
  EXPECT_LE(damaged, 31);
  EXPECT_EQ(fading->opacity(), 0);
}

TEST_F(Damage, AScaledPictureIsScaledOnceNotEveryFrame) {
  auto zoomed = sprite("two.png", {360, 640});
  zoomed->setScale(1.5f);
  scene->addChild(zoomed);
  // Far from the zoomed picture, so redrawing the blinker never overlaps it.
  auto blinker = sprite("red.png", {100, 100});
  scene->addChild(blinker);
  Target target(72, 128);
  target.draw(*scene);
  EXPECT_EQ(target.renderer().scaledBuilds(), 2u);  // 15 × 15 and 10 × 10 pixels
  for (int i = 0; i < 6; ++i) {
    // Hides on even turns and shows on odd ones, so all six turns are a real change and the sprite
    // ends visible. The comparison draw uses another renderer, whose scaled pictures do not count
    // here.
    blinker->setVisible(i % 2 == 1);
    EXPECT_TRUE(target.drawChangesExactly(*scene));
  }
  EXPECT_EQ(target.renderer().scaledBuilds(), 2u);
  zoomed->setScale(2.0f);
  EXPECT_TRUE(target.drawChangesExactly(*scene));
  // At 20 × 20 pixels the zoomed picture needs one new scaled copy; the blinker keeps its old one.
  EXPECT_EQ(target.renderer().scaledBuilds(), 3u);
}

// ---- the real game

// A scripted run: at each frame the window would draw, drawChanges; every few frames, and
// around every input, the target must equal a full draw. Some stretches draw only every
// fourth frame, as a window catching up after a stall does.
struct Script {
  // The run starts from the scene that first makes and lasts the given seconds at 60 frames each.
  // The at function is called before its frame is stepped, and its result asks for a check at the
  // next drawn frame.
  const char* name;
  GameApp::SceneFactory first;
  double seconds;
  // What happens at a frame (input, host commands); returns true when it did something.
  std::function<bool(RealGame&, int frame)> at;
  int width = 360;
  int height = 640;
};

constexpr Point windowCentre{360, 304.64f};

// Each listed frame starts a touch and the following one ends it, and both count as events. Listed
// frames must be at least two apart: with 570 and 571, frame 571 would end the first touch and
// return, and the second would never begin.
bool touchWindowAt(RealGame& g, int frame, std::initializer_list<int> frames) {
  for (int f : frames) {
    if (frame == f) g.touch(engine::TouchPhase::began, windowCentre);
    if (frame == f + 1) g.touch(engine::TouchPhase::ended, windowCentre);
    if (frame == f || frame == f + 1) return true;
  }
  return false;
}

const std::vector<Script>& scripts() {
  static const std::vector<Script> list{
      {"the title fading in", [] { return TitleScene::createScene(); }, 3.0,
       [](RealGame&, int) { return false; }},
      {"episode 1: typing, completing, the next page, the backlog, the window hidden",
       [] { return createEpisodeScene(1); }, 17.0,
       [](RealGame& g, int f) {
         // 9.5 s: complete the page; 10 s: the next page and its picture.
         if (touchWindowAt(g, f, {570, 600})) return true;
         if (f == 780) {  // 13 s: the backlog, paged by a drag, then closed
           g.engine->host().callNative("logView");
           return true;
         }
         // These inputs do not return by themselves; the last line of the function marks their
         // frames as events.
         if (f == 800) g.touch(engine::TouchPhase::began, {360, 500});
         if (f == 802) g.touch(engine::TouchPhase::moved, {360, 300});
         if (f == 804) g.touch(engine::TouchPhase::ended, {360, 300});
         // The episode is looked up at the time and may be absent, so it is checked before use.
         if (f == 840 && g.episode()) g.episode()->batunow();
         if (f == 900) g.engine->host().callNative("hiddeMessage");       // 15 s
         if (f == 960) g.touch(engine::TouchPhase::began, windowCentre);  // brings it back
         if (f == 961) g.touch(engine::TouchPhase::ended, windowCentre);
         // Marks the first six frames of each twenty: 800–805 covers the drag, 840–845 the
         // closing, 900–905 the hiding and 960–965 the touch that brings the window back. The
         // frames just after each input are thus compared as well.
         return f >= 800 && f <= 1000 && f % 20 < 6;
       }},
      {"episode 1 on a wider window: text and pictures stretched",
       [] { return createEpisodeScene(1); }, 12.5,
       [](RealGame& g, int f) {
         // At 420 × 640 a point is 0.583 pixels wide but 0.5 high, so pictures and text are drawn
         // stretched.
         return touchWindowAt(g, f, {570, 600});
       },
       420, 640},
  };
  return list;
}

TEST(DamageOnTheGame, AfterEachFrameTheWindowHoldsWhatAFullDrawGives) {
  for (const Script& s : scripts()) {
    SCOPED_TRACE(s.name);
    RealGame game(s.first);
    // The target keeps its pixels through the whole run and gets only the changes; the reference
    // is drawn whole at its checks.
    Target target(s.width, s.height), reference(s.width, s.height);
    target.draw(game.scene());
    const int frames = static_cast<int>(s.seconds * 60);
    int checked = 0, drawnWithDamage = 0;
    bool eventNear = false;
    for (int f = 1; f <= frames; ++f) {
      const bool event = s.at(game, f);
      test_support::runFrames(*game.engine, 1);
      // Kept until a frame is checked, so an input that falls on a frame not drawn is still
      // followed by a comparison.
      eventNear = eventNear || event;
      // From 4 to 8 s only every fourth frame is drawn.
      if (f >= 240 && f < 480 && f % 4 != 0) continue;
      // Without an event, one frame in 13 is compared in full, which spreads the checks over the
      // animation. Of the frames drawn from 4 to 8 s only the multiples of 52 qualify, 260 for
      // one.
      if (eventNear || f % 13 == 0) {
        SCOPED_TRACE("frame " + std::to_string(f));
        std::vector<SDL_Rect> rects;
        // Now and then against a renderer made for the one draw, which holds nothing over.
        ASSERT_TRUE(target.drawChangesExactly(game.scene(), &rects,
                                              checked % 8 == 7 ? nullptr : &reference));
        drawnWithDamage += !rects.empty();
        ++checked;
        eventNear = false;
      } else {
        // Drawn but not compared. A wrong pixel left here stays in the target, so it can still
        // show at the next check unless something is drawn over it.
        drawnWithDamage += !target.drawChanges(game.scene()).empty();
      }
    }
    EXPECT_GE(checked, frames / 13 - 20);  // less the frames not drawn from 4 to 8 s
    // Keeps the test from passing on a run in which hardly anything moved.
    EXPECT_GT(drawnWithDamage, 10);
  }
}

TEST(DamageOnTheGame, OnACompletedPageOnlyTheBlinkingTriangleIsRedrawn) {
  RealGame game([] { return createEpisodeScene(1); });
  test_support::runUntil(*game.engine, 9.5);
  game.touch(engine::TouchPhase::began, windowCentre);
  // One frame passes between the start and the end of the touch, as in the scripted runs.
  test_support::runFrames(*game.engine, 1);
  game.touch(engine::TouchPhase::ended, windowCentre);
  test_support::runUntil(*game.engine, 9.6);
  Target target(450, 800);
  // Drawn whole once the page is complete, so what the loop counts is change after that moment.
  target.draw(game.scene());
  int blinks = 0;
  for (int f = 0; f < 150; ++f) {
    test_support::runFrames(*game.engine, 1);
    const std::vector<SDL_Rect> rects = target.drawChanges(game.scene());
    if (rects.empty()) continue;
    ++blinks;
    EXPECT_EQ(rects.size(), 1u) << show(rects);
    // The limit is 720 of the window's 360000 pixels, less than a square of 27 by 27.
    EXPECT_LT(areaOf(rects), 450 * 800 / 500) << show(rects);  // a small part of the window
  }
  // Five changes are expected in 150 frames; one either way allows for where in its rhythm the
  // blinking stands when the loop starts.
  EXPECT_GE(blinks, 4);  // on and off twice a second for 2.5 s
  EXPECT_LE(blinks, 6);
  // After all the small redraws the window still has to equal a full draw, so no error has
  // gathered in the parts that were left alone.
  EXPECT_TRUE(target.drawChangesExactly(game.scene()));
}

}  // namespace
