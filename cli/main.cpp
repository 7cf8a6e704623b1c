// kaiki: play the game in a window, run it headless on the virtual clock, take screenshots,
// or check its content.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_io.h"
#include "cli/content_check.h"
#include "cli/headless_runner.h"
#include "cli/input_script.h"
#include "cli/screenshot_command.h"
#include "cli/window_command.h"

namespace {

// Only the options of run --headless are spelled out here; those of the window and of screenshot
// come from windowHelp and screenshotHelp, which --help prints after this text. The defaults
// quoted, such as 10 seconds, are plain text and have to be changed by hand along with the parser.
const char* usage =
    "usage: kaiki [--help]\n"
    "       kaiki [run] [window options]\n"
    "       kaiki run --headless [options]\n"
    "       kaiki screenshot --at T -o FILE.png [options]\n"
    "       kaiki check [--assets DIR]\n"
    "\n"
    "kaiki is a Japanese horror sound novel in five episodes.\n"
    "\n"
    "  kaiki run --headless   run the game with no window and no audio device, on a virtual\n"
    "                         clock of exactly 60 frames per second, as fast as the CPU allows\n"
    "  kaiki check            check every episode script against the rules of the step records\n"
    "                         (step count, full-width text, skip codes, line starts, slots,\n"
    "                         added lines, backlog) and look up every picture and sound a\n"
    "                         script or a scene names in the asset folders (--assets DIR,\n"
    "                         default: the repository's assets/); one line per problem;\n"
    "                         a warning for each line cut that falls inside a phrase\n"
    "                         (judged with MeCab; skipped, with a note, without its\n"
    "                         dictionary, mecab-ipadic-utf8);\n"
    "                         exit 0: no problem, 1: problems, 2: bad usage\n"
    "\n"
    "options of run --headless:\n"
    "  --start SCENE      first scene: logo (default), title, select, or episode:1 … episode:5\n"
    "  --seconds T        seconds of game time to run (default 10)\n"
    "  --trace FILE       write every observable event as JSON Lines to FILE ('-': standard\n"
    "                     output); each line has \"frame\", \"t\" (seconds) and \"ev\"\n"
    "  --input FILE       timed input events (format below)\n"
    "  --assets DIR       the asset pack (default: the repository's assets/)\n"
    "  --online           the host reports a network connection, so the link strip is a web\n"
    "                     view (default: offline, a black band)\n"
    "  --settings FILE    keep the stored settings in FILE (default: in memory)\n"
    "  --reader[=SECONDS] with --start episode:N: read the episode unattended, touching the\n"
    "                     message window SECONDS (default 1.0) after each page is typed or\n"
    "                     the window hidden by the step; timed steps and the ending run by\n"
    "                     themselves. The run ends when the episode returns to the episode\n"
    "                     list (exit 0), or fails (exit 1) if it has not by --seconds\n"
    "                     (default with --reader: 3600)\n"
    "  --transcript       write a transcript to standard output: each step with its time,\n"
    "                     background, sounds and the page's text as shown\n"
    "\n";

// Returns the exit code for bad usage, so that a caller can report and leave in one statement.
int fail(const std::string& message) {
  std::cerr << "kaiki: " << message << "\n";
  return 2;
}

// What a command wrote to standard output must have reached it: a full disk or a closed pipe is
// a failure, not a success. A command that failed has said why already.
int withOutputChecked(int code) {
  // The flush stands first so that buffered output is pushed out even when the command failed. A
  // stream keeps its failed state, so this also catches a write that went wrong much earlier. A
  // nonzero code passes through unchanged.
  if (std::cout.flush() || code != 0) return code;
  std::cerr << "kaiki: cannot write to standard output\n";
  return 1;
}

// Takes the arguments by value because a leading "run" is erased below. Help is tested first, then
// check and screenshot, which parse their own arguments; what is left is a run, in the window
// unless --headless is given.
int runCommand(std::vector<std::string> args) {
  auto wantsHelp = [](const std::string& a) { return a == "--help" || a == "-h" || a == "help"; };
  // After run or check, help is recognised only as the very next word: "run --help" prints it,
  // while "run --headless --help" goes on to the option parser.
  if (!args.empty() &&
      (wantsHelp(args[0]) ||
       (args.size() > 1 && (args[0] == "run" || args[0] == "check") && wantsHelp(args[1])))) {
    std::cout << usage << "\n"
              << cli::windowHelp() << "\n"
              << cli::screenshotHelp() << "\n"
              << cli::inputFormatHelp();
    return 0;
  }
  if (!args.empty() && args[0] == "check")
    return cli::runCheck({args.begin() + 1, args.end()}, std::cout, std::cerr);
  if (!args.empty() && args[0] == "screenshot")
    return cli::runScreenshot({args.begin() + 1, args.end()}, std::cout, std::cerr);
  // The word "run" may be left out, so "kaiki run --fullscreen" and "kaiki --fullscreen" leave the
  // same list. Without it, a first word that is no option, as in "kaiki play", is refused with
  // exit code 2.
  if (!args.empty() && args[0] == "run")
    args.erase(args.begin());
  else if (!args.empty() && !args[0].starts_with("-"))
    return fail("unknown command " + cli::quoteInput(args[0]) + " (see kaiki --help)");
  bool headless = false;
  // The flag may stand anywhere among the options. It stays in the list, so parseRunOptions meets
  // it too.
  for (const auto& a : args) headless = headless || a == "--headless";
  if (!headless) return cli::runWindowCommand(args, std::cout, std::cerr);
  std::string error;
  auto options = cli::parseRunOptions(args, error);
  if (!options) return fail(error);
  if (options->assets.empty()) options->assets = KAIKI_DEFAULT_ASSETS;

  // Read before the run starts, so input that cannot be used ends in exit code 2 with no frame
  // stepped.
  auto input = cli::readInputFile(options->input, error);
  if (!input) return fail(error);
  return cli::runHeadless(*options, *input, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program's own name. Each command's code goes through the output check, the help
  // text's included.
  return withOutputChecked(runCommand(std::vector<std::string>(argv + 1, argv + argc)));
}
