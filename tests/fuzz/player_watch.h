// What a player would notice going wrong, checked after every frame of a whole game: the fuzzer
// over playthroughs and the awkward-touch storm of the script tests share these rules. While an
// episode runs: the backlog cursor stays within the entries written and the log count is the
// one the steps so far wrote; the story step never goes back or past the script's end (one past
// only when the closing step leaves touches on); every line slot shows nothing or a beginning
// of the line the page on screen puts there; a touch while a step ignores touches changes
// neither the step nor a line. After an episode is left, nothing of it runs on: its nodes (and
// with them their timers and actions) are gone, the music is stopped, no looping effect of it
// sounds (none at all when it released its sounds), and nothing of it starts again.
// Main loop only; the trace subscription also takes events emitted on the host's thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

class EpisodeScene;
namespace scripts {
struct Script;
}

namespace player_watch {

class PlayerWatch {
 public:
  explicit PlayerWatch(engine::Engine& engine);
  ~PlayerWatch();
  PlayerWatch(const PlayerWatch&) = delete;
  PlayerWatch& operator=(const PlayerWatch&) = delete;

  // Checks the game after a frame; the first rule broken so far, described with the frame, the
  // episode and the step, or nothing. Once a rule is broken it keeps being reported.
  std::optional<std::string> afterFrame();

  // Episodes started and left so far.
  int episodesEntered() const { return episodesEntered_; }
  int episodesLeft() const { return episodesLeft_; }

 private:
  // The story state a touch must leave alone while the step ignores touches.
  struct TouchState {
    int step = 0;
    bool ready = false;
    std::array<int, 8> reveal{};
    std::array<std::string, 8> texts;  // line slots 1 … 7 and the big line
    bool ignoring = false;
  };
  struct Followed;  // the episode now on screen

  void fail(const std::string& what);
  void follow();
  void checkEpisode();
  void checkLeft();
  void onTouchBegan();
  void onTrace(const engine::TraceEvent& e);
  TouchState touchState(EpisodeScene& ep) const;

  engine::Engine& engine_;
  int subscription_ = 0;
  std::optional<std::string> broken_;
  engine::Scene* scene_ = nullptr;  // the running scene followed; compared, never used
  std::shared_ptr<engine::TouchListener> listener_;
  std::unique_ptr<Followed> episode_;
  std::optional<TouchState> beforeTouch_;
  int episodesEntered_ = 0;
  int episodesLeft_ = 0;

  // From the trace (under the sink's lock, so guarded).
  std::mutex traceMutex_;
  std::set<unsigned> loopingEffects_;  // ids of effects started with loop on
  std::vector<std::pair<unsigned, std::string>> effectsStarted_;  // ids and files
  bool released_ = false;  // effects were unloaded since the last check
  std::vector<std::string> startedAfterLeaving_;
  bool leftEpisode_ = false;         // an episode was left and no other has started yet
  std::set<std::string> leftFiles_;  // its effects and music
};

}  // namespace player_watch
