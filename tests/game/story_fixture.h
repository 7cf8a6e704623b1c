// An episode scene on the fixture pack, running a small script of the test's own (or the
// episode's real one), with helpers to read the message window and to find when steps ran.
#pragma once

#include <string>
#include <vector>

#include "engine/node_kinds.h"
#include "episode/episode_classes.h"
#include "scripts/step_builders.h"
#include "tests/game/game_fixture.h"

namespace game_test {

// Centre of the message window's box (18, 112.64)–(702, 496.64).
inline constexpr engine::Point windowCentre{360, 304.64f};
// Frames of one reveal tick (0.05 s).
inline constexpr int tickFrames = 3;
// The first step of any script runs 2.2 s after the scene starts: frame 132.
inline constexpr int firstStepFrame = 132;

// Three-byte characters for line texts: kanji numerals and kana.
inline std::string kanji(int count, const char* character = "\xE5\xAD\x97") {  // 字
  std::string s;
  for (int i = 0; i < count; ++i) s += character;
  return s;
}
inline std::size_t characters(const std::string& text) { return text.size() / 3; }

struct StoryGame : Game {
  // Episode `episode`'s scene; with `script`, that script instead of the episode's own.
  explicit StoryGame(int number, const scripts::Script* script = nullptr)
      : Game(false, [number] { return createEpisodeScene(number); }) {
    if (script) episode()->useScript(*script);
  }

  std::string text(int tag) {
    auto* label = dynamic_cast<engine::Label*>(episode()->childByTag(tag));
    return label ? label->text() : "<no label " + std::to_string(tag) + ">";
  }
  // Texts of line slots 1 … 7 and the big line, as shown.
  std::vector<std::string> page() {
    std::vector<std::string> out;
    for (int tag = 2; tag <= 9; ++tag) out.push_back(text(tag));
    return out;
  }
  bool visible(int tag) {
    engine::Node* n = episode()->childByTag(tag);
    return n && n->isVisible();
  }
  bool triangleShown() { return visible(EpisodeScene::triangleLayerTag); }
  std::string background() {
    auto* bg = dynamic_cast<engine::Sprite*>(episode()->childByTag(0));
    return bg ? bg->file() : "";
  }
  // Frame in which step `step` ran, or -1.
  std::int64_t stepFrame(int step) const {
    for (const auto& e : trace->named("step", "step", std::to_string(step))) return e.frame;
    return -1;
  }
  // Ticks until step `step` has run (at most `limit` frames).
  std::int64_t runUntilStep(int step, int limit = 60 * 60) {
    for (int i = 0; i < limit && stepFrame(step) < 0; ++i) tick();
    return stepFrame(step);
  }
  std::int64_t frame() { return director().frame(); }
  void tickUntilFrame(std::int64_t frame) {
    while (director().frame() < frame) tick();
  }
  // A touch that begins in this frame (its end follows in the next).
  void touch(engine::Point p = windowCentre) { tap(p); }
  // Files of effects started, in order.
  std::vector<std::string> effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& e : trace->named("effect.play")) out.push_back(e.text("file"));
    return out;
  }
};

// A script of `steps` for episode `episode`.
inline scripts::Script scriptOf(int episode, std::vector<scripts::ScriptStep> steps) {
  return scripts::Script{episode, std::move(steps), {}};
}

}  // namespace game_test
