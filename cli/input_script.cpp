/*
 * Reads the text of an input file into events and then plays them out in time order.
 * parseInputScript checks each line and keeps the events in file order, a drag as a single event;
 * readInputFile puts the file's name in front of its errors. InputTimeline does the ordering with
 * a queue that holds at most one cursor per event, and expands a drag into touches step by step.
 * The caller reads front(), acts on it and calls pop() until done(). The timeline refers to the
 * script without copying it, so the script must outlive it.
 */
#include "cli/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "cli/command_io.h"
#include "engine/file_io.h"
#include "engine/trace.h"

namespace cli {

namespace {

// Must match the frame rate of the headless runner: a drag makes one move per 1/60 s, and at
// another rate the moves would no longer fall one to a frame.
constexpr double framesPerSecond = 60.0;

// A comment starts at a '#' at the start of the line or after white space, so that a '#' inside
// a word (a link's fragment) is part of the word.
std::string withoutComment(const std::string& line) {
  // For "2 link page#top # note" the first '#' follows a letter and stays, the second follows a
  // space and ends the text. The cast is needed because isspace is undefined for negative char
  // values, which UTF-8 bytes can be.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
      return line.substr(0, i);
  return line;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A finite decimal number within ±limit.
std::optional<double> number(const std::string& text, double limit) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check refuses trailing characters, as in "3s", and isfinite refuses the "inf" and
  // "nan" that from_chars accepts.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) ||
      std::abs(v) > limit)
    return std::nullopt;
  return v;
}

// Goes through an integer so that messages say 1000000 and not 1000000.000000.
std::string limitText(double limit) { return std::to_string(static_cast<long long>(limit)); }

}  // namespace

const char* inputFormatHelp() {
  return "Input file: one event per line, times in seconds of game time (0 to 1000000),\n"
         "coordinates in logical points (720 x 1280, origin at the lower left, y up; at most\n"
         "1000000 either way); '#' at the start of a line or after a space starts a comment.\n"
         "  T touch began|moved|ended X Y\n"
         "  T drag X1 Y1 X2 Y2 SECONDS      began at T, moved every frame, ended at T+SECONDS\n"
         "  T key back|menu                 a key released\n"
         "  T host logView|hiddeMessage|TitleBack\n"
         "                                  the host calls a native method, from its own thread\n"
         "  T app background|foreground     the app leaves or regains the screen\n"
         "  T link URL                      the link strip's page follows a link\n";
}

// ---- the timeline

InputTimeline::InputTimeline(const InputScript& script) : script_(script) {
  // Each event enters at step 0, a drag included; pop() puts a drag's next step in only after
  // taking the last one out, so the queue never outgrows the script.
  for (std::size_t i = 0; i < script.events.size(); ++i) pending_.push(at(i, 0));
  if (!done()) makeCurrent();
}

long long InputTimeline::dragSteps(const InputEvent& drag) {
  return std::max(1LL, static_cast<long long>(std::ceil(drag.seconds * framesPerSecond - 1e-9)));
}

InputTimeline::Cursor InputTimeline::at(std::size_t index, long long step) const {
  const InputEvent& e = script_.events[index];
  if (e.kind != InputEvent::Kind::drag || step == 0) return {e.time, index, step};
  const long long steps = dragSteps(e);
  // The step after the last move is the ended touch, and min() gives it the time of that last
  // move. With 3 steps, steps 3 and 4 both stand at 3/60 s after the start.
  return {e.time + static_cast<double>(std::min(step, steps)) / framesPerSecond, index, step};
}

// Builds the event that front() shows from the earliest cursor. It needs a non-empty queue, hence
// the done() tests before both calls, and it overwrites current_, so a reference from front()
// shows another event after pop().
void InputTimeline::makeCurrent() {
  const Cursor& c = pending_.top();
  const InputEvent& e = script_.events[c.index];
  if (e.kind != InputEvent::Kind::drag) {
    current_ = e;
    return;
  }
  const long long steps = dragSteps(e);
  current_ = InputEvent{c.time, InputEvent::Kind::touch, "moved", e.x, e.y, e.line};
  if (c.step == 0) {
    current_.what = "began";
  } else if (c.step > steps) {
    current_.what = "ended";
    current_.x = e.toX;
    current_.y = e.toY;
  } else {
    // Runs from 1/steps to 1, so the last move already reaches the end point. A drag from x 100 to
    // x 400 with 3 steps moves to 200, 300 and 400, then ends at 400.
    const float f = static_cast<float>(c.step) / static_cast<float>(steps);
    current_.x = e.x + (e.toX - e.x) * f;
    current_.y = e.y + (e.toY - e.y) * f;
  }
}

void InputTimeline::pop() {
  // Copied, not referenced, because the next line destroys the queue's top element.
  const Cursor c = pending_.top();
  pending_.pop();
  const InputEvent& e = script_.events[c.index];
  // With `<=` the step after the last move is still queued, and that is the ended touch; once it
  // has been taken, the drag is gone from the queue.
  if (e.kind == InputEvent::Kind::drag && c.step <= dragSteps(e))
    pending_.push(at(c.index, c.step + 1));
  if (!done()) makeCurrent();
}

// ---- the parser

std::optional<InputScript> parseInputScript(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Returns nullopt so that a caller can set the message and leave in one statement. The lambdas
  // `need` and `coordinate` set `error` themselves and return false instead.
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    const auto w = words(withoutComment(raw));
    if (w.empty()) continue;
    const auto time = number(w[0], longestRunSeconds);
    // number() limits the size both ways, so negative times have to be refused separately.
    if (!time || *time < 0)
      return fail(quoteInput(w[0]) + " is not a time in seconds (0 to " +
                  limitText(longestRunSeconds) + ")");
    if (w.size() < 2) return fail("a time needs an event after it");
    const std::string& verb = w[1];
    // Counts the time and the event name too: "1.5 touch began 10 20" is five words. Extra words
    // are refused like missing ones, and the check comes before any use of w[2] and beyond.
    auto need = [&](std::size_t n, const char* form) -> bool {
      if (w.size() == n) return true;
      error = "line " + std::to_string(lineNo) + ": expected '" + form + "'";
      return false;
    };
    auto coordinate = [&](std::size_t at, float& out) -> bool {
      const auto v = number(w[at], largestCoordinate);
      if (!v) {
        error = "line " + std::to_string(lineNo) + ": " + quoteInput(w[at]) +
                " is not a coordinate (-" + limitText(largestCoordinate) + " to " +
                limitText(largestCoordinate) + ")";
        return false;
      }
      out = static_cast<float>(*v);
      return true;
    };
    InputEvent e;
    e.time = *time;
    e.line = lineNo;
    if (verb == "touch") {
      if (!need(5, "T touch began|moved|ended X Y")) return std::nullopt;
      static const std::set<std::string> phases{"began", "moved", "ended"};
      // Checking the words here matters later: the runner tests for some of them and takes
      // whatever is left as the last choice.
      if (!phases.contains(w[2])) return fail("touch phase must be began, moved or ended");
      e.kind = InputEvent::Kind::touch;
      e.what = w[2];
      if (!coordinate(3, e.x) || !coordinate(4, e.y)) return std::nullopt;
    } else if (verb == "drag") {
      if (!need(7, "T drag X1 Y1 X2 Y2 SECONDS")) return std::nullopt;
      e.kind = InputEvent::Kind::drag;
      if (!coordinate(2, e.x) || !coordinate(3, e.y) || !coordinate(4, e.toX) ||
          !coordinate(5, e.toY))
        return std::nullopt;
      const auto length = number(w[6], longestRunSeconds);
      // Zero is refused too, so a drag that is accepted has a positive length.
      if (!length || *length <= 0)
        return fail("a drag lasts more than 0 seconds and at most " + limitText(longestRunSeconds) +
                    ", not " + quoteInput(w[6]));
      e.seconds = *length;
    } else if (verb == "key") {
      if (!need(3, "T key back|menu")) return std::nullopt;
      if (w[2] != "back" && w[2] != "menu") return fail("key must be back or menu");
      e.kind = InputEvent::Kind::key;
      e.what = w[2];
    } else if (verb == "host") {
      if (!need(3, "T host logView|hiddeMessage|TitleBack")) return std::nullopt;
      static const std::set<std::string> methods{"logView", "hiddeMessage", "TitleBack"};
      if (!methods.contains(w[2]))
        return fail("host method must be logView, hiddeMessage or TitleBack");
      e.kind = InputEvent::Kind::host;
      e.what = w[2];
    } else if (verb == "app") {
      if (!need(3, "T app background|foreground")) return std::nullopt;
      if (w[2] != "background" && w[2] != "foreground")
        return fail("app change must be background or foreground");
      e.kind = InputEvent::Kind::app;
      e.what = w[2];
    } else if (verb == "link") {
      // The line was split at white space, so a URL containing a space fails the word count.
      if (!need(3, "T link URL")) return std::nullopt;
      e.kind = InputEvent::Kind::link;
      e.what = w[2];
    } else {
      return fail("unknown event " + quoteInput(verb) + " (touch, drag, key, host, app or link)");
    }
    // Kept in file order, even when times go backwards; the timeline sorts them and uses this
    // index to order events of equal time.
    script.events.push_back(std::move(e));
  }
  return script;
}

std::optional<InputScript> readInputFile(const std::optional<std::string>& file,
                                         std::string& error) {
  // No input file is not an error: the run simply gets no events.
  if (!file) return InputScript{};
  const std::string name = engine::printable(*file, 4096);
  const auto text = engine::readRegularFile(*file, maxInputBytes, error);
  if (!text) {
    error = "cannot read the input file " + name + ": " + error;
    return std::nullopt;
  }
  auto parsed = parseInputScript(*text, error);
  if (!parsed) error = name + ": " + error;
  return parsed;
}

}  // namespace cli
