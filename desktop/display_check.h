// display_check: whether the X display named in DISPLAY answers, asked with one connection of
// Xlib's own before SDL's video starts. SDL, finding no display, falls back to a driver that
// shows nothing, and its start leaves D-Bus's memory behind; asking first lets kaiki refuse
// cleanly. The connection is kept until SDL has its own: a virtual X server (Xvfb) resets,
// taking tens of milliseconds, whenever its last client leaves. Xlib's macros stay in the
// source file.
#pragma once

namespace desktop {

class XDisplayCheck {
 public:
  // Connects when only DISPLAY names a display (no WAYLAND_DISPLAY, no SDL_VIDEODRIVER chosen).
  XDisplayCheck();
  ~XDisplayCheck() { close(); }
  XDisplayCheck(const XDisplayCheck&) = delete;
  XDisplayCheck& operator=(const XDisplayCheck&) = delete;

  // The display was asked and did not answer.
  bool refused() const { return asked_ && !display_; }
  void close();

 private:
  bool asked_ = false;
  void* display_ = nullptr;  // Xlib's Display
};

}  // namespace desktop
