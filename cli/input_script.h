// The headless runner's input file: timed lines of touches, drags, keys, host commands and
// app lifecycle changes. Parsed whole before a run starts, so a bad line stops nothing midway.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct InputEvent {
  enum class Kind { touch, key, host, app, link };
  double time = 0;  // seconds of game time
  Kind kind = Kind::touch;
  std::string what;  // touch phase, key name, native method, app change, or URL
  float x = 0, y = 0;
  int line = 0;  // in the input file
};

struct InputScript {
  std::vector<InputEvent> events;  // in time order; same-time events keep the file's order
};

// Parses the text of an input file; on failure sets `error` to "line N: what is wrong".
std::optional<InputScript> parseInputScript(const std::string& text, std::string& error);

// Reads and parses the input file of the run options (none: an empty script); on failure sets
// `error` to what is wrong, naming the file.
std::optional<InputScript> readInputFile(const std::optional<std::string>& file,
                                         std::string& error);

// The help text describing the format.
const char* inputFormatHelp();

}  // namespace cli
