// window_player: the game in a desktop window. It owns the window, the SDL renderer, the real
// backends (audio, fonts, the desktop host and its overlay, the settings file) and the main
// loop on the real clock: game time advances one frame per 1/60 s of wall time while the
// window is in front, stands still while it is in the background, and the loop sleeps until
// the next frame at which anything can change (a timer, an action's next visible step, an
// input event, a notice ending, auto-read's next touch, the audio device's next check)
// instead of polling. Mouse and keys become the phone's touches and keys, and the keys of
// desktop readers the host's own commands (Space and Enter touch the message window, the wheel
// opens and pages the backlog, H hides the window, A toggles auto-read). The first frame is
// shown before anything it does not draw is prepared: the font is looked up on a thread of
// its own from the start, the audio device is opened once the frame is up. The window's size,
// fullscreen state and auto-read are kept in a small file beside the settings. Knows nothing
// of the game: the caller passes how to start it, the host's data and how to read its state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/geometry.h"

namespace engine {
class Director;
class Engine;
}  // namespace engine

namespace desktop {

// What the window asks the game about the page being read, for its keys.
struct ReadingView {
  bool episode = false;          // an episode is running
  bool backlogOpen = false;      // its backlog is shown
  bool backlogAtNewest = false;  // the backlog shows its newest entry
  engine::Point backlogClose;    // the backlog's close button, in logical points
};

// Reads for the player while auto-read is on: touches the message window a reading time after
// a page is typed.
class AutoReader {
 public:
  virtual ~AutoReader() = default;
  // Called after every frame stepped (so before the next): queues a touch when it is time.
  virtual void afterFrame(engine::Director& director) = 0;
  // The frame after which it acts next (the window wakes to step it), or -1 while it waits.
  virtual std::int64_t dueFrame(const engine::Director& director) const = 0;
  // Ends a touch it began; it is dropped afterwards.
  virtual void stop(engine::Director& director) = 0;
};

struct WindowSize {
  int width = 450;  // in screen units; the logical screen is stretched onto it
  int height = 800;
};

struct WindowOptions {
  std::optional<WindowSize> size;  // default: as the window was left, else 450 × 800
  std::optional<bool> fullscreen;  // default: as the window was left
  bool showAdPlaceholders = false;
  std::filesystem::path assets;
  std::optional<std::filesystem::path> settingsFile;  // default: the user's settings file
  std::optional<std::filesystem::path> traceFile;     // JSON Lines of every event, if set
  // The host activity: its class path, static methods (name → signature), share text.
  std::string hostClassPath;
  std::map<std::string, std::string> hostMethods;
  std::string shareText;
  // Creates the application object (the game's start-up hook).
  std::function<void()> startup;
  // The page being read (default: no episode, so the reading keys do nothing).
  std::function<ReadingView(engine::Engine&)> reading;
  // Where Space and Enter touch: the centre of the message window, in logical points.
  engine::Point advancePoint{360, 304.64f};
  // Makes the reader auto-read uses, for a reading time in seconds (unset: no auto-read).
  std::function<std::unique_ptr<AutoReader>(double)> autoReader;
  // Why the window cannot be shown on the display, or nothing: asked with "" when the X display
  // in DISPLAY refused a connection (before SDL starts), and with SDL's video driver once it
  // has started (it falls back to one that shows nothing when no display answers).
  std::function<std::optional<std::string>(const std::string& driver)> refuseVideoDriver;
};

// Opens the window and plays until the player quits; returns the exit code.
int runWindow(const WindowOptions& options, std::ostream& err);

}  // namespace desktop
