// A whole game on a fixture asset pack: fake pictures of the sizes the real ones have, empty
// sound files (every sound an episode preloads or a step of its script names, which for five
// of episode 5's differ), the recording host, and the trace kept for assertions.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "engine/engine.h"
#include "engine/recording_host.h"
#include "episode/episode_scene.h"
#include "episode/episode_traits.h"
#include "host/build_settings.h"
#include "host/in_app_billing_jni.h"
#include "scripts/script_step.h"
#include "tests/support/test_support.h"

namespace game_test {

inline void makeFixturePack(const std::filesystem::path& root) {
  using test_support::writeFile;
  using test_support::writePng;
  writePng(root / "logo/logo.png", 600, 300);
  writePng(root / "logo/logo_black.png", 720, 1280);
  writePng(root / "GameTop/top_tile.png", 720, 1280);
  writePng(root / "GameTop/original_button.png", 400, 110);
  writePng(root / "GameTop/bg_black.png", 720, 1280);
  writePng(root / "GameTop/batsu1.png", 60, 60);
  writePng(root / "GameTop/batsu2.png", 60, 60);
  writeFile(root / "GameTop/bgm.ogg");
  writePng(root / "Scenarios/top_original.jpg", 720, 1280);
  for (int n = 1; n <= 5; ++n)
    writePng(root / "Scenarios" / ("horror0" + std::to_string(n) + "_button.png"), 520, 100);
  writePng(root / "Scenarios/facebook_share.png", 640, 160);
  for (int n = 1; n <= 5; ++n) {
    const EpisodeTraits& t = episodeTraits(n);
    const std::string folder = n == 1   ? "h01warauotoko"
                               : n == 2 ? "h02hizumukoe"
                               : n == 3 ? "h03chika"
                               : n == 4 ? "h04uba"
                                        : "h05tsukuie";
    for (const auto& f : t.effects) writeFile(root / folder / f);
    for (const auto& f : t.music) writeFile(root / folder / f);
    if (const scripts::Script* script = scripts::episodeScript(n))
      for (const scripts::ScriptStep& step : script->steps)
        for (const std::string& f : {step.effect, step.delayedEffect.file, step.musicChange.file})
          if (!f.empty()) writeFile(root / folder / f);
    writePng(root / folder / t.titlePicture, 720, 1280);
    if (!t.preloadedPicture.empty()) writePng(root / folder / t.preloadedPicture, 720, 1280);
  }
}

struct Game {
  test_support::TempDir dir;
  engine::RecordingHost* host = nullptr;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<test_support::TraceLog> trace;

  explicit Game(bool online = false, GameApp::SceneFactory first = {},
                std::unique_ptr<engine::View> presetView = nullptr) {
    makeFixturePack(dir.path());
    auto recording = std::make_unique<engine::RecordingHost>(build_settings::hostClassPath,
                                                             InAppBillingJni::hostMethods());
    recording->setAnswer("isConnected", online);
    host = recording.get();
    engine::Backends backends;
    backends.host = std::move(recording);
    engine = std::make_unique<engine::Engine>(std::move(backends));
    trace = std::make_unique<test_support::TraceLog>(engine->trace());
    engine->files().setRoot(dir.path());
    if (presetView) engine->director().setView(std::move(presetView));
    engine->boot([first] { kaikiStartup(first); });
  }
  ~Game() {
    trace.reset();
    engine.reset();
  }

  engine::Director& director() { return engine->director(); }
  void tick(int frames = 1) { test_support::runFrames(*engine, frames); }
  void runUntil(double seconds) { test_support::runUntil(*engine, seconds); }
  std::string sceneClass() {
    auto* scene = director().runningScene();
    return scene && !scene->children().empty() ? scene->children().front()->className() : "";
  }
  engine::Node* layer() {
    auto* scene = director().runningScene();
    return scene && !scene->children().empty() ? scene->children().front().get() : nullptr;
  }
  EpisodeScene* episode() { return dynamic_cast<EpisodeScene*>(layer()); }
  // A press and release at one point, a frame each.
  void tap(engine::Point p) {
    director().queueTouch(engine::TouchPhase::began, 0, p);
    tick();
    director().queueTouch(engine::TouchPhase::ended, 0, p);
    tick();
  }
  void key(int code) {
    director().queueKey(false, code);
    tick();
  }
  // The host calls a native method as the real one would, from its own thread.
  void hostCalls(const std::string& name) {
    std::thread t([this, name] { engine->host().callNative(name); });
    t.join();
  }
  // "method(args)" of every host call so far.
  std::vector<std::string> hostCalls() const {
    std::vector<std::string> out;
    for (const auto& c : host->calls()) {
      std::string line = c.name + "(";
      for (std::size_t i = 0; i < c.args.size(); ++i) line += (i ? "," : "") + c.args[i];
      out.push_back(line + ")");
    }
    return out;
  }
};

// Centre of episode button N in the list (0.09 of the height apart, episode 1 at the top).
inline engine::Point episodeButton(int n) {
  return {360, static_cast<float>(1280 * (0.765 - 0.09 * (n - 1)))};
}
inline constexpr engine::Point startButton{360, 544};

}  // namespace game_test
