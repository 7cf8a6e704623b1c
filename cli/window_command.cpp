#include "cli/window_command.h"

#include <optional>
#include <ostream>

#include "app/game_app.h"
#include "cli/headless_runner.h"
#include "cli/reader.h"
#include "desktop/window_player.h"
#include "episode/episode_scene.h"
#include "host/build_settings.h"
#include "host/in_app_billing_jni.h"

namespace cli {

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

int runWindowCommand(const std::vector<std::string>& args, std::ostream& err) {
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
        err << "kaiki: " << a << " needs a value\n";
        return 2;
      }
      if (a == "--start") {
        if (!firstSceneFor(*v)) {
          err << "kaiki: --start must be logo, title, select or episode:1 … episode:5, not '" << *v
              << "'\n";
          return 2;
        }
        start = *v;
      } else if (a == "--size") {
        const auto size = parseSize(*v, 90, 160);
        if (!size) {
          err << "kaiki: --size must be WIDTHxHEIGHT (at least 90x160), not '" << *v << "'\n";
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
      err << "kaiki: unknown option '" << a << "' (see kaiki --help)\n";
      return 2;
    }
  }
  if (options.assets.empty()) options.assets = KAIKI_DEFAULT_ASSETS;
  std::error_code ec;
  if (!std::filesystem::is_directory(options.assets, ec)) {
    err << "kaiki: the asset folder " << options.assets << " does not exist (use --assets DIR)\n";
    return 2;
  }
  auto first = *firstSceneFor(start);
  options.startup = [first] { kaikiStartup(first); };
  options.hostClassPath = build_settings::hostClassPath;
  options.hostMethods = InAppBillingJni::hostMethods();
  options.shareText =
      std::string("kaiki, a Japanese horror sound novel: ") + build_settings::appLinkUrl;
  options.backlogOpen = [](engine::Engine& engine) {
    const EpisodeScene* episode = runningEpisode(engine.director());
    return episode && episode->logViewOpen;
  };
  return desktop::runWindow(options, err);
}

}  // namespace cli
