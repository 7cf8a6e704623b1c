// The headless runner's input file: timed lines of touches, drags, keys, host commands and
// app lifecycle changes. Parsed whole before a run starts, so a bad line stops nothing midway.
// Every number is bounded (times within the longest run, coordinates within a million points)
// and a drag stays one event until the run reaches it, so no line can make the run allocate
// more than the file's own size.
#pragma once

#include <cstddef>
#include <optional>
#include <queue>
#include <string>
#include <vector>

namespace cli {

// The longest run, in seconds of game time; every time in an input file is within it too.
inline constexpr double longestRunSeconds = 1e6;
// The largest coordinate, either way, in logical points: far off the screen, and exact as a
// float.
inline constexpr double largestCoordinate = 1e6;
// The largest input file read.
inline constexpr std::size_t maxInputBytes = 4 << 20;

struct InputEvent {
  enum class Kind { touch, drag, key, host, app, link };
  double time = 0;  // seconds of game time
  Kind kind = Kind::touch;
  std::string what;  // touch phase, key name, native method, app change, or URL
  float x = 0, y = 0;
  int line = 0;  // in the input file
  // A drag: where it ends and how long it lasts; the timeline turns it into touches.
  float toX = 0, toY = 0;
  double seconds = 0;
};

struct InputScript {
  std::vector<InputEvent> events;  // in the file's order; a drag is one event
};

// The events of a script in the order they are delivered: by time, same-time events in the
// file's order. A drag is a touch began at its time, one moved a frame later for every frame
// it lasts, and an ended with the last move; these are made one at a time as they are reached.
class InputTimeline {
 public:
  explicit InputTimeline(const InputScript& script);
  bool done() const { return pending_.empty(); }
  // The next event (a touch of a drag, not the drag); only while not done.
  const InputEvent& front() const { return current_; }
  void pop();

 private:
  struct Cursor {
    double time;        // of the event it stands at
    std::size_t index;  // of its line's event in the script
    long long step;     // within a drag: 0 began, 1 … n moved, n + 1 ended
    bool operator>(const Cursor& o) const {
      if (time != o.time) return time > o.time;
      if (index != o.index) return index > o.index;
      return step > o.step;
    }
  };
  static long long dragSteps(const InputEvent& drag);
  Cursor at(std::size_t index, long long step) const;
  void makeCurrent();

  const InputScript& script_;
  std::priority_queue<Cursor, std::vector<Cursor>, std::greater<>> pending_;
  InputEvent current_;
};

// Parses the text of an input file; on failure sets `error` to "line N: what is wrong".
std::optional<InputScript> parseInputScript(const std::string& text, std::string& error);

// Reads and parses the input file of the run options (none: an empty script); on failure sets
// `error` to what is wrong, naming the file. Only a regular file of at most maxInputBytes is
// read: a directory, a device or a FIFO is refused.
std::optional<InputScript> readInputFile(const std::optional<std::string>& file,
                                         std::string& error);

// The help text describing the format.
const char* inputFormatHelp();

}  // namespace cli
