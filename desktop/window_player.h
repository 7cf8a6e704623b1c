// window_player: the game in a desktop window. It owns the window, the SDL renderer, the real
// backends (audio, fonts, the desktop host and its overlay, the settings file) and the main
// loop on the real clock: game time advances one frame per 1/60 s of wall time while the
// window is in front, stands still while it is in the background, and the loop sleeps until
// the next frame at which anything can change (a timer, an action's next visible step, an
// input event, a notice ending) instead of polling. Mouse and keys become the phone's touches
// and keys. Knows nothing of the game: the caller passes how to start it and the host's data.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace desktop {

struct WindowOptions {
  int width = 450;  // window size in screen units; the logical screen is stretched onto it
  int height = 800;
  bool fullscreen = false;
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
  // Whether the running scene shows its backlog, so that the mouse wheel pages it.
  std::function<bool(engine::Engine&)> backlogOpen;
};

// Opens the window and plays until the player quits; returns the exit code.
int runWindow(const WindowOptions& options, std::ostream& err);

}  // namespace desktop
