/*
 * Turns command-line options into one run of the game on a virtual clock, and the run into an exit
 * code. parseRunOptions checks the start name with firstSceneFor, and runHeadless calls the same
 * function again for the factory it boots with. A run first refuses unusable files, then builds
 * the engine, then loops: stamp the trace clock, hand over the input due for the coming frame, let
 * the reader act, tick. Transcript and trace are finished before the outcome is judged. Exit code
 * 2 means refused before the engine was made, 1 a failure after that; otherwise the finish hook
 * decides, or it is 0.
 */
#include "cli/headless_runner.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <map>
#include <thread>

#include "app/game_app.h"
#include "cli/command_io.h"
#include "cli/reader.h"
#include "engine/engine.h"
#include "engine/recording_host.h"
#include "episode/episode_classes.h"
#include "host/build_settings.h"
#include "host/in_app_billing_jni.h"
#include "scenes/logo_scene.h"
#include "scenes/scenario_select_scene.h"
#include "scenes/title_scene.h"

namespace cli {

namespace {

constexpr double frameRate = 60.0;

// The frame in which an event at `seconds` is delivered: the first frame at or after it.
std::int64_t frameAt(double seconds) {
  // The small subtraction keeps rounding noise just above a whole frame from pushing an event one
  // frame late. 0.51 s is 30.6 frames and gives frame 31; 0 s would give frame 0 and is raised to
  // 1, the lowest frame returned.
  return std::max<std::int64_t>(1,
                                static_cast<std::int64_t>(std::ceil(seconds * frameRate - 1e-6)));
}

}  // namespace

// Returns a factory and not a scene, so that parseRunOptions can test a name without creating
// anything.
std::optional<std::function<std::shared_ptr<engine::Scene>()>> firstSceneFor(
    const std::string& start) {
  if (start == "logo") return [] { return LogoScene::createScene(); };
  if (start == "title") return [] { return TitleScene::createScene(); };
  if (start == "select") return [] { return ScenarioSelectScene::createScene(); };
  if (start.starts_with("episode:")) {
    const std::string n = start.substr(8);
    // Exactly one digit from 1 to 5 is accepted: "episode:3" leaves "3" and gives 3, while
    // "episode:" and "episode:12" fall through to nullopt. The number is captured by value because
    // the factory outlives this call.
    if (n.size() == 1 && n[0] >= '1' && n[0] <= '5') {
      const int episode = n[0] - '0';
      return [episode] { return createEpisodeScene(episode); };
    }
  }
  return std::nullopt;
}

std::optional<PixelSize> parseSize(const std::string& text, int minWidth, int minHeight) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  PixelSize size;
  auto [e1, c1] = std::from_chars(text.data(), text.data() + x, size.width);
  auto [e2, c2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), size.height);
  // Both numbers must use up all their characters, which is why the end pointers are compared.
  // "720x1280" passes; "720x" has no second number, and "720x1280x2" stops at the second x. A
  // number too large for an int comes back as an error code and is refused as well.
  const bool ok = c1 == std::errc() && c2 == std::errc() && e1 == text.data() + x &&
                  e2 == text.data() + text.size() && size.width >= minWidth &&
                  size.height >= minHeight && size.width <= 8192 && size.height <= 8192;
  return ok ? std::optional(size) : std::nullopt;
}

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args,
                                          std::string& error) {
  RunOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the current option and moves the loop's index past it, so the loop
    // does not read the value as an option. Call it once per option; when nothing follows, it sets
    // `error` and the caller only has to return.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = needsValue(a);
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--headless") {
      continue;
    } else if (a == "--start") {
      auto v = value();
      if (!v) return std::nullopt;
      if (!firstSceneFor(*v)) {
        error =
            "--start must be logo, title, select or episode:1 … episode:5, not " + quoteInput(*v);
        return std::nullopt;
      }
      options.start = *v;
    } else if (a == "--seconds") {
      auto v = value();
      if (!v) return std::nullopt;
      double s = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), s);
      // Written as !(s >= 0) so that NaN, which from_chars can parse, is refused along with
      // negative numbers; infinity fails the upper limit.
      if (ec != std::errc() || end != v->data() + v->size() || !(s >= 0) || s > longestRunSeconds) {
        error =
            "--seconds must be a number of seconds between 0 and 1000000, not " + quoteInput(*v);
        return std::nullopt;
      }
      options.seconds = s;
      options.secondsGiven = true;
    } else if (a == "--trace") {
      auto v = value();
      if (!v) return std::nullopt;
      options.trace = *v;
    } else if (a == "--input") {
      auto v = value();
      if (!v) return std::nullopt;
      options.input = *v;
    } else if (a == "--assets") {
      auto v = value();
      if (!v) return std::nullopt;
      options.assets = *v;
    } else if (a == "--settings") {
      auto v = value();
      if (!v) return std::nullopt;
      options.settings = *v;
    } else if (a == "--online") {
      options.online = true;
    } else if (a == "--reader" || a.starts_with("--reader=")) {
      double s = 1.0;
      // "--reader=" is nine characters long, so "--reader=2.5" leaves "2.5" to parse, while a bare
      // "--reader" keeps the 1 second set above.
      if (a.size() > 9) {
        const std::string v = a.substr(9);
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
        if (ec != std::errc() || end != v.data() + v.size() || !(s >= 0) || s > 3600) {
          error = "--reader=SECONDS must be a reading time between 0 and 3600 seconds, not " +
                  quoteInput(v);
          return std::nullopt;
        }
      }
      options.reader = s;
    } else if (a == "--transcript") {
      options.transcript = true;
    } else {
      error = "unknown option " + quoteInput(a) + " (see kaiki --help)";
      return std::nullopt;
    }
  }
  // Checks that involve two options wait until the loop is over, so that the order of the options
  // on the command line does not matter.
  if (options.reader && !options.start.starts_with("episode:")) {
    error = "--reader plays an episode: add --start episode:N";
    return std::nullopt;
  }
  if (options.transcript && options.trace == "-") {
    error = "--transcript and --trace - both write to standard output; give --trace a file";
    return std::nullopt;
  }
  // secondsGiven tells an explicit --seconds 10 from the default of 10: only the default gives way
  // to the longer limit of a reader run.
  if (options.reader && !options.secondsGiven) options.seconds = readerTimeLimit;
  return options;
}

int runHeadless(const RunOptions& options, const InputScript& input, std::ostream& out,
                std::ostream& err, const RunHooks& hooks) {
  if (auto unusable = unusableAssetFolder(options.assets)) {
    err << "kaiki: " << *unusable << "\n";
    return 2;
  }
  std::string error;
  if (options.settings) {
    if (auto refused = unusableSettingsFile(*options.settings)) {
      err << "kaiki: " << *refused << "\n";
      return 2;
    }
  }
  // Compared before the trace is opened for output, so a trace path that is also the input or
  // settings file is refused while that file is still untouched by this function.
  if (auto clash = sameFile({{"--trace", options.trace},
                             {"--input", options.input},
                             {"--settings", options.settings}})) {
    err << "kaiki: " << *clash << "\n";
    return 2;
  }
  // Declared before the engine and therefore destroyed after it: the engine's trace is attached to
  // this output further down.
  TraceOutput trace;
  if (options.trace && !trace.open(*options.trace, out, error)) {
    err << "kaiki: " << error << "\n";
    return 2;
  }

  auto host = std::make_unique<engine::RecordingHost>(build_settings::hostClassPath,
                                                      InAppBillingJni::hostMethods());
  host->setAnswer("isConnected", options.online);
  host->echoLogTo(&err);
  engine::Backends backends;
  backends.host = std::move(host);
  if (options.settings) {
    backends.settings = std::make_unique<engine::Settings>(
        *options.settings, nullptr, [&err](const std::string& warning) { err << warning << '\n'; });
  }
  // The hook runs after the default host and settings are in place, so it can replace them, and
  // before the engine takes the backends over by move; later changes to `backends` would not reach
  // the engine.
  if (hooks.prepare) hooks.prepare(backends);
  engine::Engine engine(std::move(backends));
  trace.attach(engine.trace());
  engine.files().setRoot(options.assets);

  // Dereferenced without a test: options.start must be a name firstSceneFor accepts.
  // parseRunOptions ensures this, and a caller that fills RunOptions itself must do the same.
  auto first = *firstSceneFor(options.start);
  if (!engine.boot([&] { kaikiStartup(first); })) {
    err << "kaiki: the game did not launch\n";
    return 1;
  }

  // Transcript and reader start only once the game has booted. The transcript is given the engine,
  // so it is declared after it and destroyed before it.
  std::optional<Transcript> transcript;
  if (options.transcript) transcript.emplace(engine, out);
  std::optional<Reader> reader;
  if (options.reader) reader.emplace(*options.reader);
  bool sawEpisode = false;
  bool backAtTheList = false;

  engine::Director& director = engine.director();
  // The number of the last frame that ticks: 10 s gives 600, and the loop ends when frame 601
  // would be next.
  const std::int64_t lastFrame =
      static_cast<std::int64_t>(std::llround(options.seconds * frameRate));
  InputTimeline timeline(input);
  // Input times are game time, as the trace's: while the app is in the background game time
  // stands still, so the lines up to its return are taken at once, in order, and the times
  // after it count on from where the game stopped.
  for (;;) {
    // A trace that cannot be written ends the run: what follows would be lost too.
    if (trace.failed()) break;
    const std::int64_t frame = director.frame() + 1;
    if (director.frameLoopRunning()) {
      if (frame > lastFrame) break;
      // What happens between two frames is stamped with the frame it leads into.
      engine.trace().setClock(frame, static_cast<double>(frame) * director.frameInterval());
    }
    // The condition is tested again after each event, so an app event changes it midway: once the
    // frame loop stops, later events are taken whatever their time, and once it runs again only
    // those due by this frame are.
    for (; !timeline.done() &&
           (!director.frameLoopRunning() || frameAt(timeline.front().time) <= frame);
         timeline.pop()) {
      const InputEvent& e = timeline.front();
      switch (e.kind) {
        case InputEvent::Kind::drag:  // the timeline gives its touches instead
          break;
        case InputEvent::Kind::touch: {
          // The parser lets through only the three phase names, so whatever is neither began nor
          // moved is ended. The key and app cases below rely on the parser in the same way.
          const engine::TouchPhase phase = e.what == "began"   ? engine::TouchPhase::began
                                           : e.what == "moved" ? engine::TouchPhase::moved
                                                               : engine::TouchPhase::ended;
          director.queueTouch(phase, 0, {e.x, e.y});
          break;
        }
        case InputEvent::Kind::key:
          director.queueKey(false, e.what == "back" ? engine::keys::back : engine::keys::menu);
          break;
        case InputEvent::Kind::host: {
          // As the host would: from its own thread; the frame waits until the call returns.
          std::thread hostThread([&engine, name = e.what] { engine.host().callNative(name); });
          hostThread.join();
          break;
        }
        case InputEvent::Kind::app:
          if (e.what == "background") {
            engine.enterBackground();
          } else {
            engine.enterForeground();
          }
          break;
        case InputEvent::Kind::link: {
          engine::Scene* scene = director.runningScene();
          engine::WebView* web = nullptr;
          // Searches the scene depth first, a node before its children, and keeps the first
          // WebView found; the test of `web` at the top makes the remaining calls return at once.
          // The lambda is passed to itself because it cannot name itself.
          auto find = [&](auto&& self, engine::Node* n) -> void {
            if (web) return;
            if (auto* w = dynamic_cast<engine::WebView*>(n)) web = w;
            for (const auto& c : n->children()) self(self, c.get());
          };
          if (scene) find(find, scene);
          if (web) {
            web->pageNavigates(e.what);
          } else {
            // With no web view in the scene the link has nowhere to go, but the trace still
            // records it, marked as not shown.
            engine.trace().emit("link", {{"url", e.what}, {"shown", false}});
          }
          break;
        }
      }
    }
    // Left in the background with no more input, the game never comes back: the run is over.
    if (!director.frameLoopRunning()) break;
    // The reader acts before the tick, after the scripted input of the same frame has been handed
    // over.
    if (reader) reader->beforeFrame(director);
    director.tick();
    if (reader) {
      // A reader's run ends when the episode has returned to the episode list.
      const bool inEpisode = runningEpisode(director) != nullptr;
      // Stays true once an episode has run. Without it, a moment before the episode starts, when
      // none is running yet, could be taken for its end.
      sawEpisode = sawEpisode || inEpisode;
      engine::Scene* scene = director.runningScene();
      if (sawEpisode && !inEpisode && scene && !scene->children().empty() &&
          scene->children().front()->className() == "ScenarioSelectScene") {
        backAtTheList = true;
        break;
      }
    }
  }
  if (transcript) transcript->finish();
  // The trace is finished before the reader's outcome is judged, so a run that got stuck still
  // leaves its trace to look at.
  if (!trace.finish(error)) {
    err << "kaiki: " << error << "\n";
    return 1;
  }
  if (options.transcript && !out.flush()) {
    err << "kaiki: cannot write the transcript to standard output\n";
    return 1;
  }
  // Only the break in the reader block sets backAtTheList, so running out of frames and ending in
  // the background both count as failure here.
  if (reader && !backAtTheList) {
    err << "kaiki: the episode did not return to the episode list within " << options.seconds
        << " s of game time\n";
    return 1;
  }
  // Reached only when trace, transcript and reader all succeeded, so the finish hook does not run
  // after a failed run.
  return hooks.finish ? hooks.finish(engine) : 0;
}

}  // namespace cli
