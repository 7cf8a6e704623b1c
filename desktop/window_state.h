// window_state: what the window remembers between runs, its size, fullscreen state and
// auto-read, in a small text file beside the stored settings. A missing file gives the
// defaults quietly; one that cannot be read or is not ours gives the defaults and says why.
// It is written whole (a unique temporary beside it, synced, renamed), so two windows never
// tear it, and it stays a regular file: a symbolic link, a device, a FIFO or a folder at its
// path is never replaced. Uses the engine's file functions only; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

struct WindowState {
  int width = 450;  // the window's size out of fullscreen, in screen units
  int height = 800;
  bool fullscreen = false;
  bool autoRead = false;
  double readingSeconds = 1.0;  // auto-read's reading time after a page is typed

  bool operator==(const WindowState&) const = default;
};

// Sizes a remembered window may have.
inline constexpr int minWindowWidth = 90;
inline constexpr int minWindowHeight = 160;
inline constexpr int maxWindowSide = 16384;
// Reading times a remembered auto-read may have, in seconds.
inline constexpr double minReadingSeconds = 0.1;
inline constexpr double maxReadingSeconds = 60;

// The file beside the settings file: its name with ".window" added.
std::filesystem::path windowStateFile(const std::filesystem::path& settingsFile);

// The text of the file, and back; nothing when the text is not a window state of ours.
std::string serializeWindowState(const WindowState& state);
std::optional<WindowState> parseWindowState(std::string_view text);

// The state in `file`. Missing: the defaults, `warning` empty. Unreadable, not a regular file
// or not a window state: the defaults, and `warning` says which file and why.
WindowState loadWindowState(const std::filesystem::path& file, std::string& warning);
// Replaces `file` with `state`; false and `error` (naming the file) when it cannot.
bool saveWindowState(const std::filesystem::path& file, const WindowState& state,
                     std::string& error);

}  // namespace desktop
