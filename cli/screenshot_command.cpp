/*
 * Runs the game headless to one moment and saves that frame as a PNG. The command takes out its
 * own options and hands the rest to parseRunOptions, with the moment passed on as the length of
 * the run. runHeadless then does the work through two hooks: prepare installs text measuring on
 * the font cache, and finish draws the running scene with that same cache. The hooks hold
 * references to locals here, so these must live until runHeadless returns.
 */
#include "cli/screenshot_command.h"

#include <memory>
#include <optional>
#include <ostream>

#include "cli/command_io.h"
#include "cli/headless_runner.h"
#include "desktop/fonts.h"
#include "desktop/renderer.h"
#include "desktop/sdl_session.h"

namespace cli {

// The default size quoted here must be kept equal to the one set in runScreenshot.
const char* screenshotHelp() {
  return "  kaiki screenshot --at T -o FILE.png [--start SCENE] [--input FILE] [--online]\n"
         "                   [--size WxH] [--assets DIR]\n"
         "                         run headless to game time T (seconds) and render that frame\n"
         "                         to FILE.png (default size 720x1280) through the window's\n"
         "                         renderer, with no window and no audio device\n";
}

int runScreenshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The run options the headless runner knows, plus --at, -o and --size.
  std::vector<std::string> runArgs;
  std::optional<std::string> output;
  std::optional<std::string> at;
  int width = 720, height = 1280;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool isOutput = a == "-o" || a == "--output";
    // Checked once for all three options, so the ++i in the branches below cannot run past the
    // end.
    if ((isOutput || a == "--at" || a == "--size") && i + 1 >= args.size()) {
      err << "kaiki: " << needsValue(a) << "\n";
      return 2;
    }
    if (isOutput) {
      output = args[++i];
    } else if (a == "--at") {
      at = args[++i];
    } else if (a == "--size") {
      const auto size = parseSize(args[++i], 16, 16);
      if (!size) {
        // The index has already moved on, so args[i] is the refused value, not "--size".
        err << "kaiki: --size must be WIDTHxHEIGHT, 16 to 8192 each, not " << quoteInput(args[i])
            << "\n";
        return 2;
      }
      width = size->width;
      height = size->height;
    } else if (a == "--trace" || a == "--reader" || a.starts_with("--reader=") ||
               a == "--transcript" || a == "--seconds") {
      err << "kaiki: " << a << " is not an option of screenshot (see kaiki --help)\n";
      return 2;
    } else {
      // Values are copied as well as names, so "--start title" arrives as two neighbouring words,
      // in order.
      runArgs.push_back(a);
    }
  }
  if (!at || !output) {
    err << "kaiki: screenshot needs --at T and -o FILE.png (see kaiki --help)\n";
    return 2;
  }
  runArgs.push_back("--seconds");
  runArgs.push_back(*at);
  std::string error;
  auto options = parseRunOptions(runArgs, error);
  if (!options) {
    // The user typed --at, not --seconds, so the name is swapped: "--seconds" is 9 characters, and
    // substr(9) keeps the rest of the message.
    err << "kaiki: " << (error.starts_with("--seconds") ? "--at" + error.substr(9) : error) << "\n";
    return 2;
  }
  if (options->assets.empty()) options->assets = KAIKI_DEFAULT_ASSETS;
  // Compared before anything is written, since the picture would otherwise replace the input or
  // settings file.
  if (auto clash = sameFile(
          {{"-o", output}, {"--input", options->input}, {"--settings", options->settings}})) {
    err << "kaiki: " << *clash << "\n";
    return 2;
  }
  auto input = readInputFile(options->input, error);
  if (!input) {
    err << "kaiki: " << error << "\n";
    return 2;
  }

  auto session = desktop::SdlSession::open(desktop::SdlSession::Subsystems::none, error);
  if (!session) {
    err << "kaiki: " << error << "\n";
    return 1;
  }
  auto fontFile = desktop::findJapaneseFont("HirakakuProN-W6", error);
  if (!fontFile) {
    err << "kaiki: " << error << "\n";
    return 1;
  }
  desktop::FontCache fonts(*fontFile);
  RunHooks hooks;
  // Lines are measured with the fonts they are drawn with, so the layout fits the glyphs in the
  // picture.
  hooks.prepare = [&fonts](engine::Backends& backends) {
    backends.text = std::make_unique<desktop::FontMeasurer>(fonts);
  };
  hooks.finish = [&](engine::Engine& engine) {
    const engine::Scene* scene = engine.director().runningScene();
    if (!scene) {
      err << "kaiki: no scene is shown at " << *at << " s\n";
      return 1;
    }
    if (!desktop::renderToPng(*scene, fonts, width, height, *output, error)) {
      err << "kaiki: " << error << "\n";
      return 1;
    }
    return 0;
  };
  return runHeadless(*options, *input, out, err, hooks);
}

}  // namespace cli
