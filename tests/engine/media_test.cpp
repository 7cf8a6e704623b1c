// Sounds, the view's resolution policy, and the picture headers the texture cache reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/view.h"
#include "tests/engine/stage.h"

using engine::Point;
using engine::Size;
using engine_test::Stage;

namespace {

// An audio backend that writes down what it was asked to do.
struct RecordingAudio : engine::AudioBackend {
  std::vector<std::string>* calls;
  explicit RecordingAudio(std::vector<std::string>* c) : calls(c) {}
  void playEffect(unsigned id, const std::filesystem::path& p, bool, float, float, float) override {
    calls->push_back("play " + std::to_string(id) + " " + p.filename().string());
  }
  void stopEffect(unsigned id) override { calls->push_back("stop " + std::to_string(id)); }
  void unloadEffect(const std::filesystem::path& p) override {
    calls->push_back("unload " + p.filename().string());
  }
  void playMusic(const std::filesystem::path& p, bool) override {
    calls->push_back("music " + p.filename().string());
  }
  void pauseMusic() override { calls->push_back("pause"); }
  void resumeMusic() override { calls->push_back("resume"); }
  void stopMusic() override { calls->push_back("stop music"); }
};

// Member order matters here. backend is declared before s because building s calls backends(),
// which takes backend's address, and because s is then destroyed first, while the list its audio
// backend writes to still exists.
struct AudioStage {
  std::vector<std::string> backend;
  Stage s{backends()};
  engine::AudioEngine& audio() { return s.e.audio(); }

  engine::Backends backends() {
    engine::Backends b;
    b.audio = std::make_unique<RecordingAudio>(&backend);
    return b;
  }
  AudioStage() {
    test_support::writeFile(s.dir.path() / "A/se.ogg");
    test_support::writeFile(s.dir.path() / "B/voice.ogg");
    test_support::writeFile(s.dir.path() / "B/bgm.ogg");
  }
};

void writeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  // Binary mode keeps a 0x0A byte from being turned into two on platforms that translate line
  // ends.
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The start of a baseline JPEG of 48 × 32: JFIF header, a table segment, then the frame header.
std::vector<unsigned char> jpegHead(unsigned char frameMarker = 0xC0) {
  // The parts below add up to 2 + 18 + 7 + 2 + 9 + 10 + 2 = 50 bytes. The cut.jpg case counts back
  // from the end, so a change in length here moves its cut.
  std::vector<unsigned char> b;
  auto add = [&](std::initializer_list<unsigned char> part) { b.insert(b.end(), part); };
  add({0xFF, 0xD8});                                                                // image start
  // A segment's length counts its own two bytes but not the marker: 0x0010 = 16 here, for 18 bytes
  // in all.
  add({0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});  // APP0
  add({0xFF, 0xC4, 0x00, 0x05, 0x00, 0x00, 0x00});  // a short table segment
  add({0xFF, 0xFF});                                // a fill byte before the next marker
  // Height comes before width, each with the high byte first: 0x0020 = 32, 0x0030 = 48. The length
  // 0x0011 = 17 spans 7 bytes here and 10 on the next line.
  add({0xFF, frameMarker, 0x00, 0x11, 8, 0x00, 0x20, 0x00, 0x30});  // 8 bit, 32 high, 48 wide
  add({3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});                     // three components
  add({0xFF, 0xD9});                                                // image end
  return b;
}

}  // namespace

// ---- audio

TEST(Effects, PlayGivesIncreasingIdsAndAMissingFileIdZero) {
  AudioStage a;
  EXPECT_EQ(a.audio().playEffect("se.ogg"), 1u);
  EXPECT_EQ(a.audio().playEffect("voice.ogg", true), 2u);
  // A missing file uses up no id, so the next success gets 3, not 4.
  EXPECT_EQ(a.audio().playEffect("gone.ogg"), 0u);
  EXPECT_EQ(a.audio().playEffect("se.ogg"), 3u);
  EXPECT_EQ(a.audio().playingEffectCount(), 3u);
  EXPECT_FALSE(a.audio().isEffectPlaying(0));
  EXPECT_EQ(a.backend,
            (std::vector<std::string>{"play 1 se.ogg", "play 2 voice.ogg", "play 3 se.ogg"}));
  // The log tells more than the backend list: the failed play appears too, with its "missing" line
  // first and then id=0.
  EXPECT_EQ(
      a.s.log.lines({"effect.play", "missing"}),
      (std::vector<std::string>{
          "effect.play file=se.ogg id=1 loop=false", "effect.play file=voice.ogg id=2 loop=true",
          "missing file=gone.ogg", "effect.play file=gone.ogg id=0 loop=false",
          "effect.play file=se.ogg id=3 loop=false"}));
}

TEST(Effects, StoppingAnUnknownOrEndedIdDoesNothing) {
  AudioStage a;
  const unsigned id = a.audio().playEffect("se.ogg");
  a.backend.clear();
  a.audio().stopEffect(99);
  a.audio().stopEffect(0);
  EXPECT_TRUE(a.audio().isEffectPlaying(id));
  a.audio().stopEffect(id);
  a.audio().stopEffect(id);
  EXPECT_FALSE(a.audio().isEffectPlaying(id));
  EXPECT_EQ(a.backend, std::vector<std::string>{"stop 1"});
  // The log counts requests, the backend list real stops: four calls here, for 99, 0 and twice for
  // id, against one "stop 1".
  EXPECT_EQ(a.s.log.named("effect.stop").size(), 4u);
}

TEST(Effects, UnloadingAFileStopsOnlyItsOwnEffects) {
  AudioStage a;
  a.audio().preloadEffect("se.ogg");
  EXPECT_TRUE(a.audio().isEffectLoaded("se.ogg"));
  const unsigned s1 = a.audio().playEffect("se.ogg");
  const unsigned v = a.audio().playEffect("voice.ogg");
  // Ids are now 1 and 3 for se.ogg and 2 for voice.ogg, so the unload has to pick its effects by
  // file, not by a range of ids.
  const unsigned s2 = a.audio().playEffect("se.ogg", true);
  a.backend.clear();
  a.audio().unloadEffect("se.ogg");
  EXPECT_FALSE(a.audio().isEffectPlaying(s1));
  EXPECT_FALSE(a.audio().isEffectPlaying(s2));
  EXPECT_TRUE(a.audio().isEffectPlaying(v));
  EXPECT_FALSE(a.audio().isEffectLoaded("se.ogg"));
  EXPECT_EQ(a.backend, (std::vector<std::string>{"stop 1", "stop 3", "unload se.ogg"}));
  // Not loaded: nothing to unload, but its voices still stop.
  a.backend.clear();
  // voice.ogg was played but not preloaded, and playing alone does not mark a file as loaded, so
  // no "unload" follows.
  a.audio().unloadEffect("voice.ogg");
  EXPECT_EQ(a.backend, std::vector<std::string>{"stop 2"});
}

TEST(Music, PausesOnlyWhilePlayingAndResumesOnlyWhilePaused) {
  AudioStage a;
  engine::AudioEngine& au = a.audio();
  au.pauseMusic();
  au.resumeMusic();
  EXPECT_FALSE(au.isMusicPaused());
  au.playMusic("gone.ogg", true);  // missing: stays silent
  EXPECT_FALSE(au.isMusicPlaying());
  au.pauseMusic();
  EXPECT_FALSE(au.isMusicPaused());
  EXPECT_TRUE(a.backend.empty());

  au.playMusic("bgm.ogg", true);
  EXPECT_TRUE(au.isMusicPlaying());
  EXPECT_EQ(au.music(), "bgm.ogg");
  au.pauseMusic();
  EXPECT_TRUE(au.isMusicPaused());
  EXPECT_FALSE(au.isMusicPlaying());
  au.resumeMusic();
  // The second call finds nothing paused, so the backend sees one "resume".
  au.resumeMusic();
  EXPECT_TRUE(au.isMusicPlaying());
  au.stopMusic();
  au.pauseMusic();
  au.resumeMusic();
  EXPECT_FALSE(au.isMusicPlaying());
  EXPECT_FALSE(au.isMusicPaused());
  EXPECT_EQ(a.backend,
            (std::vector<std::string>{"music bgm.ogg", "pause", "resume", "stop music"}));
  // The four are the two before any music, the one that took effect and the one after the stop.
  EXPECT_EQ(a.s.log.named("music.pause").size(), 4u);  // every call is reported
}

// ---- view

TEST(ExactFit, ShowsTheWholeDesignAreaAtTheOriginForAnyWindow) {
  const Size windows[] = {{720, 1280}, {1080, 1920}, {1080, 2340}, {1536, 2048},
                          {320, 480},  {2048, 1536}, {719, 1281}};
  for (const Size w : windows) {
    SCOPED_TRACE(testing::Message() << w.width << "x" << w.height);
    engine::View view("v", w);
    view.setDesignResolution({720, 1280}, engine::ResolutionPolicy::exactFit);
    EXPECT_EQ(view.visibleSize(), (Size{720, 1280}));
    EXPECT_EQ(view.visibleOrigin(), (Point{0, 0}));
    // Each axis scales on its own, so the picture may be stretched: 1080x2340 gives 1.5 across and
    // 2340 / 1280 = 1.828125 up.
    EXPECT_FLOAT_EQ(view.scaleX(), w.width / 720);
    EXPECT_FLOAT_EQ(view.scaleY(), w.height / 1280);
    // Pixels count down from the top left, logical points up from the lower left. So pixel (0, 0)
    // is logical (0, 1280), and the window's bottom edge is logical y = 0.
    const struct {
      Point pixel, logical;
    } corners[] = {{{0, 0}, {0, 1280}},
                   {{w.width, 0}, {720, 1280}},
                   {{0, w.height}, {0, 0}},
                   {{w.width, w.height}, {720, 0}},
                   {{w.width / 2, w.height / 2}, {360, 640}}};
    for (const auto& c : corners) {
      const Point p = view.toLogical(c.pixel);
      EXPECT_NEAR(p.x, c.logical.x, 1e-3) << c.pixel.x << "," << c.pixel.y;
      EXPECT_NEAR(p.y, c.logical.y, 1e-3) << c.pixel.x << "," << c.pixel.y;
    }
  }
}

TEST(ExactFit, TheDirectorReportsTheViewsVisibleArea) {
  Stage s;
  auto view = std::make_unique<engine::View>("v", Size{1080, 2340});
  // Has to come before setView, since the move leaves view empty.
  view->setDesignResolution({720, 1280}, engine::ResolutionPolicy::exactFit);
  s.director().setView(std::move(view));
  EXPECT_EQ(s.director().visibleSize(), (Size{720, 1280}));
  EXPECT_EQ(s.director().visibleOrigin(), (Point{0, 0}));
}

// ---- picture headers

TEST(ImageHeaders, GiveTheSizeOfPngAndJpegAndNothingForOtherFiles) {
  test_support::TempDir dir;
  const auto at = [&](const char* name) { return dir.path() / name; };
  test_support::writePng(at("p.png"), 30, 20);
  // Wider than 65535, so the width has to be read from all four bytes of the PNG field; its low 16
  // bits alone would give 4464.
  test_support::writePng(at("wide.png"), 70000, 1);
  writeBytes(at("baseline.jpg"), jpegHead());
  writeBytes(at("progressive.jpg"), jpegHead(0xC2));
  auto cut = jpegHead();
  // 50 - 16 = 34 bytes remain, and the frame header starts at offset 29. What is left of it is the
  // marker, the length and the bit depth, so the height is missing.
  cut.resize(cut.size() - 16);  // ends inside the frame header
  writeBytes(at("cut.jpg"), cut);
  // Scan data starts here with no frame header before it, so there is no size to find.
  writeBytes(at("scan first.jpg"), {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
  // A length of 1 is impossible, as the length field alone takes two bytes. The reader has to give
  // up rather than step on to the FF C0 behind it.
  writeBytes(at("bad length.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xC0});
  test_support::writeFile(at("text.png"), "just some text, long enough to hold a header");
  test_support::writeFile(at("empty.jpg"), "");
  auto png = [](int w, int h) { return std::optional(engine::ImageSize{w, h}); };
  const struct {
    const char* file;
    std::optional<engine::ImageSize> size;
  } cases[] = {{"p.png", png(30, 20)},           {"wide.png", png(70000, 1)},
               {"baseline.jpg", png(48, 32)},    {"progressive.jpg", png(48, 32)},
               {"cut.jpg", std::nullopt},        {"scan first.jpg", std::nullopt},
               {"bad length.jpg", std::nullopt}, {"text.png", std::nullopt},
               {"empty.jpg", std::nullopt},      {"absent.png", std::nullopt}};
  for (const auto& c : cases) {
    const auto got = engine::readImageSize(at(c.file));
    // An assertion, because c.size is read below once got holds a value; a mismatch ends the loop
    // at that file.
    ASSERT_EQ(got.has_value(), c.size.has_value()) << c.file;
    if (got) {
      EXPECT_EQ(got->width, c.size->width) << c.file;
      EXPECT_EQ(got->height, c.size->height) << c.file;
    }
  }
}

TEST(TextureCache, FindsPicturesInSearchOrderAndGivesNothingForANonPicture) {
  Stage s;
  // The same name in both folders with different sizes: a width of 64 proves that A is searched
  // first.
  test_support::writePng(s.dir.path() / "B/pic.png", 10, 10);
  test_support::writePng(s.dir.path() / "A/pic.png", 64, 32);
  writeBytes(s.dir.path() / "B/photo.jpg", jpegHead());
  test_support::writeFile(s.dir.path() / "A/fake.png", "not a picture at all, not at all");
  auto pic = s.e.textures().load("pic.png");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->width, 64);
  EXPECT_EQ(pic->path, s.dir.path() / "A/pic.png");
  EXPECT_EQ(s.e.textures().load("pic.png"), pic);  // cached
  auto sprite = engine::Sprite::create("photo.jpg");
  EXPECT_EQ(sprite->contentSize(), (Size{48, 32}));
  EXPECT_EQ(s.e.textures().load("fake.png"), nullptr);
  EXPECT_FALSE(s.e.textures().contains("fake.png"));
  auto blank = engine::Sprite::create("fake.png");
  EXPECT_EQ(blank->contentSize(), (Size{0, 0}));
  EXPECT_EQ(blank->file(), "fake.png");
  // fake.png was asked for twice, by load and by the sprite. How many lines that gives is left
  // open here.
  const auto missing = s.log.named("missing", "file", "fake.png");
  ASSERT_FALSE(missing.empty());
  EXPECT_EQ(missing[0].text("reason"), "not a PNG or JPEG picture");
}
