// sdl_session: one scope in which SDL, SDL2_ttf and SDL2_image are initialised, for the window,
// the screenshot command and the tests. The caller picks the SDL subsystems (none is enough to
// draw into a surface). Touch and mouse events are kept apart: the window maps each itself.
// May call SDL, SDL2_ttf and SDL2_image only.
#pragma once

#include <memory>
#include <string>

namespace desktop {

class SdlSession {
 public:
  enum class Subsystems { none, video, audio, videoAndAudio };

  // Initialises everything, or returns nullptr with `error` saying what failed. Sessions may
  // nest; the libraries are shut down when the last one ends.
  static std::unique_ptr<SdlSession> open(Subsystems subsystems, std::string& error);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

 private:
  explicit SdlSession(unsigned flags) : flags_(flags) {}
  unsigned flags_;
};

}  // namespace desktop
