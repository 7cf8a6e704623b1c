// The headless runner: the whole game on the virtual clock, with no window and no audio
// device, as fast as the CPU allows. Frames are exactly 1/60 s, input comes from an input
// file at given times, and the host's native methods are called from a thread of their own,
// the runner waiting for each call to return, so a run is reproducible to the byte.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/input_script.h"
#include "engine/engine.h"

namespace cli {

struct RunOptions {
  std::string start = "logo";           // logo, title, select or episode:N
  double seconds = 10.0;                // game time to run
  std::optional<std::string> trace;     // file, or "-" for standard output
  std::optional<std::string> input;     // input file
  std::filesystem::path assets;         // the asset pack's root
  bool online = false;                  // the host answers isConnected with true
  std::optional<std::string> settings;  // stored settings file; in memory without one
  bool secondsGiven = false;            // --seconds was given
  std::optional<double> reader;         // reading time of the headless reader, in seconds
  bool transcript = false;              // write the transcript to standard output
};

// Game time a reader run may take before it is called stuck, unless --seconds says otherwise.
inline constexpr double readerTimeLimit = 3600.0;

// The factory of the first scene for --start (logo, title, select, episode:N), if it is one.
std::optional<std::function<std::shared_ptr<engine::Scene>()>> firstSceneFor(
    const std::string& start);

// A --size value "WIDTHxHEIGHT", each from its minimum up to 8192, or nothing.
struct PixelSize {
  int width = 0;
  int height = 0;
};
std::optional<PixelSize> parseSize(const std::string& text, int minWidth, int minHeight);

// Parses the options after "run --headless"; on failure sets `error`.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);

// What a caller adds to a headless run: backends of its own before the engine is made, and
// work on the engine after the last frame (a screenshot), whose result is the exit code.
struct RunHooks {
  std::function<void(engine::Backends&)> prepare;
  std::function<int(engine::Engine&)> finish;
};

// Runs the game; returns the process exit code. Messages go to `err`.
int runHeadless(const RunOptions& options, const InputScript& input, std::ostream& out,
                std::ostream& err, const RunHooks& hooks = {});

}  // namespace cli
