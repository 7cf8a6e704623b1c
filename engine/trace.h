// trace: the one sink through which every effect the platform can observe is reported (scene
// switches, node changes, sounds, host and ad calls, settings, input). Events are stamped with
// the frame number and the clock; subscribers receive them as values and the JSON Lines writer
// prints one object per line. Safe to emit from any thread (the host's native methods run on
// their own); subscribers are called under the sink's lock, so they must not emit in turn.
// Uses no other engine module.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using TraceValue = std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>>;

struct TraceField {
  std::string key;
  TraceValue value;
  TraceField(std::string k, bool v) : key(std::move(k)), value(v) {}
  TraceField(std::string k, int v) : key(std::move(k)), value(std::int64_t{v}) {}
  TraceField(std::string k, long v) : key(std::move(k)), value(std::int64_t{v}) {}
  TraceField(std::string k, long long v) : key(std::move(k)), value(std::int64_t{v}) {}
  TraceField(std::string k, unsigned v) : key(std::move(k)), value(std::int64_t{v}) {}
  TraceField(std::string k, double v) : key(std::move(k)), value(v) {}
  TraceField(std::string k, float v) : key(std::move(k)), value(double{v}) {}
  TraceField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
  TraceField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
  TraceField(std::string k, std::string_view v) : key(std::move(k)), value(std::string(v)) {}
  TraceField(std::string k, std::vector<std::string> v) : key(std::move(k)), value(std::move(v)) {}
};

struct TraceEvent {
  std::int64_t frame = 0;  // frames stepped since launch
  double seconds = 0;      // frame × frame interval
  std::string name;        // the "ev" field
  std::vector<TraceField> fields;

  // The field's value, or nullptr when the event has no such field.
  const TraceValue* find(std::string_view key) const;
  // Field as text: strings as they are, numbers and booleans printed as in JSON.
  std::string text(std::string_view key) const;
  bool has(std::string_view key, std::string_view text) const;
};

// One JSON object for the event, without a line feed. Whatever the fields hold, the line is
// valid JSON: a number that is not finite is written as null (the field keeps a JSON type a
// reader can test, where a string would change its type).
std::string toJson(const TraceEvent& event);
// JSON string literal, with quotes. Control characters are escaped and bytes that are not
// valid UTF-8 are replaced by U+FFFD, so any bytes give a valid string.
std::string jsonQuote(std::string_view text);
// Text of unknown origin fit for a one-line message: control characters and bytes that are not
// valid UTF-8 shown as \xNN, cut after `maxBytes` (on a character boundary) with "…".
std::string printable(std::string_view text, std::size_t maxBytes = 200);

class Trace {
 public:
  using Subscriber = std::function<void(const TraceEvent&)>;

  // Adds a subscriber and returns its id for unsubscribe().
  int subscribe(Subscriber subscriber);
  void unsubscribe(int id);
  // Writes every event as one JSON line to the stream (flushed per line).
  int writeJsonLines(std::ostream& out);
  // Hands every event as one JSON line, with its line feed, to `writeLine`.
  int writeJsonLines(std::function<void(const std::string&)> writeLine);

  void emit(std::string name, std::vector<TraceField> fields = {});

  // Set by the director at the start of each frame.
  void setClock(std::int64_t frame, double seconds);
  std::int64_t frame() const { return frame_.load(); }

 private:
  std::mutex mutex_;
  std::vector<std::pair<int, Subscriber>> subscribers_;
  int nextId_ = 1;
  std::atomic<std::int64_t> frame_{0};
  std::atomic<double> seconds_{0};
};

}  // namespace engine
