// kaiki (no arguments) or kaiki run: the game in a desktop window, with sound, the Japanese
// font and the desktop host's menu.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

// The arguments after "run" (or none); returns the exit code. `out` takes a trace given as "-".
int runWindowCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Its part of kaiki --help.
const char* windowHelp();

}  // namespace cli
