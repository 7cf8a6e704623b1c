/*
 * Tries one X connection and holds it until close(). Read refused() before close(), since closing
 * clears the pointer it tests.
 */
#include "desktop/display_check.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace desktop {

namespace {

// A variable set to the empty string counts as unset.
bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

XDisplayCheck::XDisplayCheck() {
  if (!isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER")) return;
  asked_ = true;
  display_ = XOpenDisplay(nullptr);
}

void XDisplayCheck::close() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
  display_ = nullptr;
}

}  // namespace desktop
