// The game as the library runs it for a Java host, without a JVM: the session on a fixture
// asset pack with the recording host, driven through the same platform entries, and the slot
// that the host's threads reach it through.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "jni/game_session.h"
#include "jni/native_entries.h"
#include "tests/game/game_fixture.h"

using kaiki_jni::GameSession;
using kaiki_jni::SessionOptions;
using kaiki_jni::SessionSlot;

namespace {

// Members go in reverse order, so the session ends before the folder with its assets does.
struct Session {
  test_support::TempDir dir;
  // Borrowed: the session owns the recording, so this may be read only while `session` is alive.
  engine::RecordingHost* host = nullptr;
  std::unique_ptr<GameSession> session;
  std::string error;

  // Leaves `session` null and the reason in `error` when the start is refused.
  explicit Session(bool online = false, std::optional<std::filesystem::path> settings = {}) {
    game_test::makeFixturePack(dir.path());
    session = GameSession::start(recordingHost(online), {dir.path(), settings, {}}, error);
  }
  std::unique_ptr<engine::RecordingHost> recordingHost(bool online) {
    auto recording = std::make_unique<engine::RecordingHost>(build_settings::hostClassPath,
                                                             InAppBillingJni::hostMethods());
    recording->setAnswer("isConnected", online);
    host = recording.get();
    return recording;
  }
  engine::Director& director() { return session->engine().director(); }
  // Runs whole frames at 60 a second. The 1e-9 keeps a rounding error in the sum from adding a
  // frame. It must not be called while paused, as game time then stands still and the loop would
  // not end.
  void runUntil(double seconds) {
    while (director().seconds() < seconds - 1e-9) session->frame();
  }
  // A tap at a logical point, given in the pixels of a surface of `w` × `h`.
  void tap(engine::Point p, float w, float h) {
    // The logical screen is 720 × 1280 with y going up, while surface pixels count down from the
    // top. Each axis scales by itself: on 1080 × 1920 the point (360, 320) becomes x = 540 and y =
    // 1920 - 480 = 1440.
    const float x = p.x * w / 720, y = h - p.y * h / 1280;
    session->touch(engine::TouchPhase::began, 0, x, y);
    // The press gets a frame of its own before the release.
    session->frame();
    session->touch(engine::TouchPhase::ended, 0, x, y);
    session->frame();
  }
  // Name and first argument joined without a space, so SceneChange with "0" reads "SceneChange0".
  // Further arguments are dropped.
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& c : host->calls()) out.push_back(c.name + (c.args.empty() ? "" : c.args[0]));
    return out;
  }
};

}  // namespace

TEST(JniSession, StartsWithOneLogLineAndTheLogoThenTheTitleAtFiveSeconds) {
  Session s;
  ASSERT_TRUE(s.session) << s.error;
  ASSERT_EQ(s.host->logLines().size(), 1u);
  EXPECT_EQ(s.host->logLines()[0].first, "main");
  // This stops at frame 299, and the single frame below is number 300, exactly 5 s. The title must
  // come neither earlier nor later.
  s.runUntil(5.0 - 1.0 / 60);
  EXPECT_TRUE(s.calls().empty());
  s.session->frame();
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"SceneChange0"}));
  // Every native method of the host activity's table is one the game implements.
  for (const auto& m : kaiki_jni::nativeClasses().back().methods)
    EXPECT_TRUE(s.session->callNative(m.name)) << m.name;
  // The result says whether the name is known, so a misspelt command is reported to the caller.
  EXPECT_FALSE(s.session->callNative("noSuchCommand"));
}

TEST(JniSession, TouchesInSurfacePixelsReachTheLogicalScreen) {
  // The same size, one and a half times as large, and a shape whose two axes scale differently.
  for (auto [w, h] : {std::pair{720.f, 1280.f}, {1080.f, 1920.f}, {600.f, 1400.f}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Session s;
    s.session->setSurfaceSize(static_cast<int>(w), static_cast<int>(h));
    s.runUntil(6.5);
    // Just outside the start button (400 wide at the centre) nothing happens.
    s.tap({360 + 205, game_test::startButton.y}, w, h);
    // The button ends at x = 560 and the tap was at 565, so the last call is still one the title
    // made by itself.
    EXPECT_EQ(s.calls().back(), "isConnected");
    s.tap(game_test::startButton, w, h);
    EXPECT_EQ(s.calls().back(), "SceneChange1");
  }
}

TEST(JniSession, KeysLinksAndCommands) {
  Session s(true);
  s.runUntil(6.5);
  s.session->linkFollowed("https://example.org/other");
  // On the title a followed link is passed to the host at once, without a frame in between.
  EXPECT_EQ(s.calls().back(), "AppLinkhttps://example.org/other");
  s.tap(game_test::startButton, 720, 1280);
  s.session->keyReleased(engine::keys::menu);
  s.session->frame();
  EXPECT_EQ(s.calls().back(), "OriginalMenu1");
  s.session->keyReleased(engine::keys::back);
  s.session->frame();
  EXPECT_EQ(s.host->messageBoxes(),
            (std::vector<std::pair<std::string, std::string>>{{"ExitAd", "command"}}));
  // Before the list's strip is there, a followed link has nowhere to go.
  const auto before = s.calls().size();
  s.session->linkFollowed("https://example.org/early");
  EXPECT_EQ(s.calls().size(), before);
  // The join makes sure the command is set before the next frame, which takes it on the game's
  // thread.
  std::thread([&] { s.session->callNative("TitleBack"); }).join();
  s.session->frame();
  EXPECT_EQ(s.calls().back(), "SceneChange0");
}

TEST(JniSession, PausedFramesAreNoGameTime) {
  Session s;
  s.runUntil(1.0);
  s.session->pause();
  // Ten seconds' worth of frames, none of which may count. After resuming, one frame adds just
  // one, with no catching up.
  for (int i = 0; i < 600; ++i) s.session->frame();
  EXPECT_EQ(s.director().frame(), 60);
  s.session->resume();
  s.session->frame();
  EXPECT_EQ(s.director().frame(), 61);
}

TEST(JniSession, RefusesWhatItCannotUse) {
  test_support::TempDir dir;
  game_test::makeFixturePack(dir.path());
  std::filesystem::create_directory(dir.path() / "settings-dir");
  // Opening a FIFO for reading normally blocks until a writer comes, so a start that simply opened
  // it would hang here.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  struct Row {
    const char* what;
    std::filesystem::path assets;
    std::optional<std::filesystem::path> settings;
    // Only the beginning of the error, since the temporary path in it changes with each run.
    const char* reason;
  };
  const Row rows[] = {
      {"no asset folder", dir.path() / "missing", {}, "no asset folder at"},
      {"assets that are a file", dir.path() / "GameTop/bgm.ogg", {}, "no asset folder at"},
      {"settings that are a folder", dir.path(), dir.path() / "settings-dir", "settings file"},
      {"settings that are a FIFO", dir.path(), dir.path() / "fifo", "settings file"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::string error;
    auto host = std::make_unique<engine::RecordingHost>("", std::map<std::string, std::string>{});
    EXPECT_EQ(GameSession::start(std::move(host), {r.assets, r.settings, {}}, error), nullptr);
    EXPECT_TRUE(error.starts_with(r.reason)) << error;
  }
}

TEST(JniSession, TheSettingsFileHoldsACommandUntilTheSceneTakesIt) {
  test_support::TempDir work;
  const auto file = work.path() / "settings";
  Session s(false, file);
  ASSERT_TRUE(s.session) << s.error;
  s.session->callNative("logView");
  // No frame has run since the call, so nothing has taken the flag yet. It must be in the file by
  // the time callNative returns.
  EXPECT_NE(test_support::readFile(file).find("bool MenuLOg true"), std::string::npos);
}

TEST(JniSessionSlot, OneGameOwnedByTheThreadThatStartedIt) {
  test_support::TempDir dir;
  game_test::makeFixturePack(dir.path());
  SessionSlot slot;
  // The slot runs this itself. Null means failure, with the reason left in `error`.
  auto make = [&](std::string& error) {
    auto host = std::make_unique<engine::RecordingHost>("", std::map<std::string, std::string>{});
    return GameSession::start(std::move(host), {dir.path(), {}, {}}, error);
  };
  EXPECT_EQ(slot.forThisThread(), nullptr);
  EXPECT_FALSE(slot.callNative("logView"));
  // start gives nothing on success and the reason as text when it is refused.
  ASSERT_EQ(slot.start(make), std::nullopt);
  EXPECT_EQ(slot.start(make), "the game runs already");
  ASSERT_NE(slot.forThisThread(), nullptr);
  bool other = false;
  GameSession* seen = nullptr;
  std::thread([&] {
    // The flag tells the two kinds of null apart: true for a game that belongs to another thread,
    // false for an empty slot.
    seen = slot.forThisThread(&other);
    EXPECT_TRUE(slot.callNative("logView"));  // commands come from any thread
  }).join();
  EXPECT_EQ(seen, nullptr);
  EXPECT_TRUE(other);
  slot.stop();
  // `other` is still true from the thread above, so the slot has to write false and not just leave
  // it alone.
  EXPECT_EQ(slot.forThisThread(&other), nullptr);
  EXPECT_FALSE(other);
  // A game that cannot start leaves the slot empty and says why.
  auto failing = [](std::string& error) -> std::unique_ptr<GameSession> {
    error = "no asset folder at /nowhere";
    return nullptr;
  };
  EXPECT_EQ(slot.start(failing), "no asset folder at /nowhere");
  // Neither the stop nor the failed start may block a later one.
  ASSERT_EQ(slot.start(make), std::nullopt);
  slot.stop();
}

TEST(JniSessionSlot, AStartFromInsideTheStartUpIsRefused) {
  test_support::TempDir dir;
  game_test::makeFixturePack(dir.path());
  SessionSlot slot;
  std::optional<std::string> inner;
  auto make = [&](std::string& error) {
    // The host's log handler (say) calls start again while the game starts.
    inner = slot.start([](std::string&) { return std::unique_ptr<GameSession>(); });
    auto host = std::make_unique<engine::RecordingHost>("", std::map<std::string, std::string>{});
    return GameSession::start(std::move(host), {dir.path(), {}, {}}, error);
  };
  // The refused inner call must neither wait for the outer one, on whose thread it runs, nor spoil
  // it.
  ASSERT_EQ(slot.start(make), std::nullopt);
  EXPECT_EQ(inner, "the game is being started or stopped");
  slot.stop();
}

TEST(JniSessionThread, CommandsFromAHostThreadWhileTheGameStartsRunsAndStops) {
  test_support::TempDir dir;
  game_test::makeFixturePack(dir.path());
  SessionSlot slot;
  std::atomic<bool> done{false};
  // The result is ignored because it depends on the moment: between rounds the slot is empty and
  // the call gives false.
  std::thread host([&] {
    while (!done) slot.callNative("hiddeMessage");
  });
  for (int round = 0; round < 3; ++round) {
    auto made = slot.start([&](std::string& error) {
      auto h = std::make_unique<engine::RecordingHost>("", std::map<std::string, std::string>{});
      return GameSession::start(std::move(h), {dir.path(), {}, {}}, error);
    });
    ASSERT_EQ(made, std::nullopt);
    // This thread started the game, so the slot gives it the session and not null.
    for (int i = 0; i < 30; ++i) slot.forThisThread()->frame();
    // The host thread is still calling, so the session must not go away under a command in
    // progress.
    slot.stop();
  }
  // Set before the join, as the host's loop ends only on this flag.
  done = true;
  host.join();
}
