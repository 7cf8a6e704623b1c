// The headless reader and its transcript. The reader plays an episode unattended: a set
// reading time after the step shown becomes ready to advance (its page typed, or the window
// hidden by the step), it touches the centre of the message window; otherwise it waits, so
// timed steps and the ending run by themselves. The transcript writes what a reader saw and
// heard, step by step: time, background, sounds and the page's text as shown.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

class EpisodeScene;

namespace cli {

// The running scene's episode layer, or nullptr.
EpisodeScene* runningEpisode(engine::Director& director);

class Reader {
 public:
  // The centre of the message window, where the reader touches.
  static constexpr engine::Point touchPoint{360, 304.64f};

  explicit Reader(double readingSeconds) : readingSeconds_(readingSeconds) {}
  // Called before each frame is stepped: queues the touch when it is time for one.
  void beforeFrame(engine::Director& director);
  // The director's frame count at which beforeFrame next queues something (a window sleeps
  // until then), or nothing while it waits for a step to be ready.
  std::optional<std::int64_t> nextActionAt(const engine::Director& director) const;
  // Ends a touch it began (the reader is about to be dropped).
  void release(engine::Director& director);
  int touches() const { return touches_; }

 private:
  std::int64_t readingFrames(const engine::Director& director) const;

  double readingSeconds_;
  std::optional<std::int64_t> readySince_;  // frame in which the step became ready
  int readyStep_ = -1;
  bool releasePending_ = false;  // the touch began last frame; it ends in this one
  int touches_ = 0;
};

// Collects the trace of a run and writes the transcript to `out` as the steps go by.
class Transcript {
 public:
  Transcript(engine::Engine& engine, std::ostream& out);
  ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;
  // Writes the step still open and the closing line.
  void finish();

 private:
  struct Block {
    double seconds = 0;
    std::string heading;
    std::vector<std::string> cues;  // background, sounds, music, pictures
    std::vector<std::string> page;  // the text as shown when the block closed
  };
  void onEvent(const engine::TraceEvent& event);
  void closeBlock();
  void open(double seconds, std::string heading);

  engine::Engine& engine_;
  std::ostream& out_;
  int subscription_ = 0;
  std::optional<Block> block_;
  bool finished_ = false;
};

}  // namespace cli
