// kaiki screenshot: runs the game headless to a moment of game time and renders that frame to
// a PNG through the desktop renderer, with no window and no audio device. The same input gives
// the same file, byte for byte.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

// The arguments after "screenshot"; returns the exit code.
int runScreenshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Its part of kaiki --help.
const char* screenshotHelp();

}  // namespace cli
