#include "cli/window_command.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

#include "app/game_app.h"
#include "cli/command_io.h"
#include "cli/headless_runner.h"
#include "cli/reader.h"
#include "desktop/window_player.h"
#include "engine/engine.h"
#include "episode/episode_scene.h"
#include "host/build_settings.h"
#include "host/in_app_billing_jni.h"

namespace cli {

namespace {

// The variable's value, fit for a message; empty when it is not set.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? engine::printable(value) : "";
}

bool isSet(const char* name) { return !environment(name).empty(); }

const std::string noDisplayAdvice = "; use kaiki run --headless, or set SDL_VIDEODRIVER";

std::string noAnswer() {
  return "no display answers (DISPLAY=" + environment("DISPLAY") +
         ", WAYLAND_DISPLAY=" + environment("WAYLAND_DISPLAY") + ")" + noDisplayAdvice;
}

// A window needs a display server, or a video driver the user chose; without either SDL falls
// back to its offscreen driver, and the game would run unseen until killed. Says why not, or
// nothing when a window can be shown.
std::optional<std::string> noDisplay() {
  if (isSet("SDL_VIDEODRIVER")) return std::nullopt;
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" +
           noDisplayAdvice;
  return std::nullopt;
}

// A display that is named but does not answer ends in the same fallback. The window asks: an X
// display with a connection of its own before SDL starts (driver ""), any other once SDL has
// started (starting SDL a second time to probe would double the start-up).
std::optional<std::string> refusedVideoDriver(const std::string& driver) {
  if (isSet("SDL_VIDEODRIVER") || (!driver.empty() && driver != "offscreen" && driver != "dummy"))
    return std::nullopt;
  return noAnswer();
}

// Auto-read in the window reads as the headless reader does.
class WindowReader : public desktop::AutoReader {
 public:
  explicit WindowReader(double seconds) : reader_(seconds) {}
  void afterFrame(engine::Director& director) override { reader_.beforeFrame(director); }
  std::int64_t dueFrame(const engine::Director& director) const override {
    return reader_.nextActionAt(director).value_or(-1);
  }
  void stop(engine::Director& director) override { reader_.release(director); }

 private:
  Reader reader_;
};

desktop::ReadingView readingView(engine::Engine& engine) {
  desktop::ReadingView view;
  const EpisodeScene* episode = runningEpisode(engine.director());
  if (!episode) return view;
  view.episode = true;
  view.backlogOpen = episode->logViewOpen;
  view.backlogAtNewest = episode->logCursor >= episode->logCount;
  // The close button's centre, where a player would click it.
  if (const engine::Node* layer = episode->childByTag(EpisodeScene::logLayerTag))
    if (const engine::Node* menu = layer->childByTag(EpisodeScene::closeMenuTag))
      if (!menu->children().empty()) {
        const engine::Node& button = *menu->children().front();
        const engine::Rect box = button.toWorld().apply(engine::Rect{{0, 0}, button.contentSize()});
        view.backlogClose = {box.minX() + box.size.width / 2, box.minY() + box.size.height / 2};
      }
  return view;
}

}  // namespace

const char* windowHelp() {
  return "  kaiki [run] [options] play in a window (450x800, resizable; F11: fullscreen)\n"
         "      --start SCENE            first scene, as for run --headless (default: logo)\n"
         "      --size WxH               window size (default: as last time, else 450x800)\n"
         "      --fullscreen             start in fullscreen\n"
         "      --show-ad-placeholders   draw the banner and interstitial as grey placeholders\n"
         "      --assets DIR             the asset pack (default: the repository's assets/)\n"
         "      --settings FILE          stored settings (default: ~/.local/share/kaiki/settings;\n"
         "                               the window's size and auto-read beside it, FILE.window)\n"
         "      --trace FILE             write every observable event as JSON Lines to FILE\n"
         "    mouse: the left button touches (press, drag, release), the right button is the\n"
         "    menu key, the wheel up opens the backlog and pages back, down pages on and\n"
         "    closes it; keys: Space or Enter next page, H hide the window, A auto-read,\n"
         "    Escape back, M menu\n";
}

int runWindowCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  desktop::WindowOptions options;
  std::string start = "logo";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--show-ad-placeholders") {
      options.showAdPlaceholders = true;
    } else if (a == "--start" || a == "--size" || a == "--assets" || a == "--settings" ||
               a == "--trace") {
      auto v = value();
      if (!v) {
        err << "kaiki: " << needsValue(a) << "\n";
        return 2;
      }
      if (a == "--start") {
        if (!firstSceneFor(*v)) {
          err << "kaiki: --start must be logo, title, select or episode:1 … episode:5, not "
              << quoteInput(*v) << "\n";
          return 2;
        }
        start = *v;
      } else if (a == "--size") {
        const auto size = parseSize(*v, 90, 160);
        if (!size) {
          err << "kaiki: --size must be WIDTHxHEIGHT (at least 90x160), not " << quoteInput(*v)
              << "\n";
          return 2;
        }
        options.size = desktop::WindowSize{size->width, size->height};
      } else if (a == "--assets") {
        options.assets = *v;
      } else if (a == "--settings") {
        options.settingsFile = *v;
      } else {
        options.traceFile = *v;
      }
    } else {
      err << "kaiki: unknown option " << quoteInput(a) << " (see kaiki --help)\n";
      return 2;
    }
  }
  if (options.assets.empty()) options.assets = KAIKI_DEFAULT_ASSETS;
  if (auto unusable = unusableAssetFolder(options.assets)) {
    err << "kaiki: " << *unusable << "\n";
    return 2;
  }
  options.settingsFile = options.settingsFile.value_or(engine::Settings::defaultFile());
  if (auto refused = unusableSettingsFile(*options.settingsFile)) {
    err << "kaiki: " << *refused << "\n";
    return 2;
  }
  std::optional<std::string> traceFile;
  if (options.traceFile) traceFile = options.traceFile->string();
  if (auto clash =
          sameFile({{"--trace", traceFile}, {"--settings", options.settingsFile->string()}})) {
    err << "kaiki: " << *clash << "\n";
    return 2;
  }
  // The trace is opened here, so that a path that cannot be written stops kaiki before the
  // window opens, and written by this command, every write checked.
  TraceOutput trace;
  std::string error;
  if (traceFile && !trace.open(*traceFile, out, error)) {
    err << "kaiki: " << error << "\n";
    return 2;
  }
  options.traceFile.reset();
  if (auto why = noDisplay()) {
    err << "kaiki: " << *why << "\n";
    return 1;
  }
  auto first = *firstSceneFor(start);
  options.startup = [first, &trace] {
    trace.attach(engine::Engine::current().trace());
    kaikiStartup(first);
  };
  options.hostClassPath = build_settings::hostClassPath;
  options.hostMethods = InAppBillingJni::hostMethods();
  options.shareText =
      std::string("kaiki, a Japanese horror sound novel: ") + build_settings::appLinkUrl;
  options.reading = readingView;
  options.advancePoint = Reader::touchPoint;
  options.autoReader = [](double seconds) { return std::make_unique<WindowReader>(seconds); };
  options.refuseVideoDriver = refusedVideoDriver;
  const int played = desktop::runWindow(options, err);
  if (!trace.finish(error)) {
    err << "kaiki: " << error << "\n";
    return played == 0 ? 1 : played;
  }
  return played;
}

}  // namespace cli
