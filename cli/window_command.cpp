#include "cli/window_command.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// The video driver SDL starts with, asked in a child process so that this one starts SDL only
// once, for the window (starting it twice here sometimes left the window without its name).
// Empty when it cannot tell.
std::string videoDriverSdlPicks() {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return "";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    if (SDL_VideoInit(nullptr) == 0)
      if (const char* name = SDL_GetCurrentVideoDriver())
        if (::write(pipe[1], name, std::strlen(name)) < 0) ::_exit(1);
    ::_exit(0);  // nothing of this process's own to flush or free
  }
  ::close(pipe[1]);
  std::string driver;
  char buffer[64];
  for (ssize_t n; child > 0 && (n = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    driver.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  int status = 0;
  if (child > 0)
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  return driver;
}

// A window needs a display server, or a video driver the user chose; without either SDL falls
// back to its offscreen driver, and the game would run unseen until killed. Says why not, or
// nothing when a window can be shown.
std::optional<std::string> noDisplay() {
  if (isSet("SDL_VIDEODRIVER")) return std::nullopt;
  const std::string advice = "; use kaiki run --headless, or set SDL_VIDEODRIVER";
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" + advice;
  // A display that is named but does not answer ends in the same fallback.
  const std::string driver = videoDriverSdlPicks();
  if (driver == "offscreen" || driver == "dummy")
    return "no display answers (DISPLAY=" + environment("DISPLAY") +
           ", WAYLAND_DISPLAY=" + environment("WAYLAND_DISPLAY") + ")" + advice;
  return std::nullopt;
}

}  // namespace

const char* windowHelp() {
  return "  kaiki [run] [options] play in a window (450x800, resizable; F11: fullscreen)\n"
         "      --start SCENE            first scene, as for run --headless (default: logo)\n"
         "      --size WxH               window size (default 450x800)\n"
         "      --fullscreen             start in fullscreen\n"
         "      --show-ad-placeholders   draw the banner and interstitial as grey placeholders\n"
         "      --assets DIR             the asset pack (default: the repository's assets/)\n"
         "      --settings FILE          stored settings (default: ~/.local/share/kaiki/settings)\n"
         "      --trace FILE             write every observable event as JSON Lines to FILE\n"
         "    mouse: the left button touches (press, drag, release), the right button is the\n"
         "    menu key, the wheel pages an open backlog; keys: Escape back, M menu\n";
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
        options.width = size->width;
        options.height = size->height;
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
  options.backlogOpen = [](engine::Engine& engine) {
    const EpisodeScene* episode = runningEpisode(engine.director());
    return episode && episode->logViewOpen;
  };
  const int played = desktop::runWindow(options, err);
  if (!trace.finish(error)) {
    err << "kaiki: " << error << "\n";
    return played == 0 ? 1 : played;
  }
  return played;
}

}  // namespace cli
