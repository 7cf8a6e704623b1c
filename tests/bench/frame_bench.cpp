// What a frame costs, headless, on the real asset pack: one frame in each state a player spends
// time in (a page typing, a completed page, the backlog open, episode 3's picture sequence, an
// ending), and a reader's whole run through each episode. Each state is reached afresh by the
// headless reader outside the timing, then its frames are timed; the figure to read is the time
// per frame ("per_frame"), or per episode for the reader runs. Run by tools/bench, not by the
// tests.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "cli/headless_runner.h"
#include "cli/reader.h"
#include "engine/engine.h"
#include "engine/recording_host.h"
#include "episode/episode_scene.h"
#include "host/build_settings.h"
#include "host/in_app_billing_jni.h"
#include "scripts/script_step.h"

namespace {

class Game {
 public:
  explicit Game(int episode) {
    auto host = std::make_unique<engine::RecordingHost>(build_settings::hostClassPath,
                                                        InAppBillingJni::hostMethods());
    engine::Backends backends;
    backends.host = std::move(host);
    engine_ = std::make_unique<engine::Engine>(std::move(backends));
    engine_->files().setRoot(KAIKI_DEFAULT_ASSETS);
    auto scene = *cli::firstSceneFor("episode:" + std::to_string(episode));
    engine_->boot([&] { kaikiStartup(scene); });
  }
  engine::Engine& engine() { return *engine_; }
  engine::Director& director() { return engine_->director(); }
  EpisodeScene* episode() { return cli::runningEpisode(director()); }

  // Reads on (touching as soon as a page is ready) until `done`; false if it never came.
  bool readUntil(const std::function<bool(EpisodeScene&)>& done) {
    cli::Reader reader(0);
    for (int frame = 0; frame < 60 * 60 * 30; ++frame) {
      EpisodeScene* ep = episode();
      if (!ep) return false;
      if (done(*ep)) return true;
      reader.beforeFrame(director());
      director().tick();
    }
    return false;
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

// The index of the first step of `episode`'s script of the kind `Special`.
template <class Special>
int firstStepOf(int episode) {
  const auto& steps = scripts::episodeScript(episode)->steps;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (std::holds_alternative<Special>(steps[i].special)) return static_cast<int>(i);
  return -1;
}

struct State {
  int episode;
  // Brings the game to the state; false if it could not.
  std::function<bool(Game&)> reach;
  // Whether the state still holds; frames are timed while it does, up to `frames`.
  std::function<bool(Game&)> holds;
  int frames;
};

void timeFrames(benchmark::State& bench, const State& s) {
  std::int64_t frames = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    auto g = std::make_unique<Game>(s.episode);
    if (!s.reach(*g)) {
      bench.SkipWithError("the state was not reached");
      break;
    }
    bench.ResumeTiming();
    for (int i = 0; i < s.frames && s.holds(*g); ++i) {
      g->director().tick();
      ++frames;
    }
    bench.PauseTiming();
    g.reset();
    bench.ResumeTiming();
  }
  bench.SetItemsProcessed(frames);
  bench.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  bench.counters["per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

bool typing(EpisodeScene& ep) { return ep.storyStep == 1 && !ep.readyToAdvance; }

const State typingPage{1, [](Game& g) { return g.readUntil(typing); },
                       [](Game& g) { return typing(*g.episode()); }, 600};

const State completedPage{1,
                          [](Game& g) {
                            return g.readUntil([](EpisodeScene& ep) {
                              return ep.storyStep == 2;
                            }) && g.readUntil([](EpisodeScene& ep) { return ep.readyToAdvance; });
                          },
                          [](Game& g) { return g.episode()->readyToAdvance; }, 600};

const State backlogOpen{
    1,
    [](Game& g) {
      if (!g.readUntil([](EpisodeScene& ep) { return ep.storyStep == 10 && ep.readyToAdvance; }))
        return false;
      g.engine().host().callNative("logView");
      g.director().tick();
      return g.episode()->logViewOpen;
    },
    [](Game& g) { return g.episode()->logViewOpen; }, 600};

const State pictureSequence{
    3,
    [](Game& g) {
      const int step = firstStepOf<scripts::PictureSequence>(3);
      return step >= 0 && g.readUntil([step](EpisodeScene& ep) { return ep.storyStep == step; });
    },
    [](Game& g) { return !g.episode()->skipEnabled; }, 600};

const State ending{1,
                   [](Game& g) {
                     const int last = static_cast<int>(scripts::episodeScript(1)->steps.size()) - 1;
                     return g.readUntil([last](EpisodeScene& ep) { return ep.storyStep == last; });
                   },
                   [](Game& g) { return g.episode() != nullptr; }, 60 * 60};

void BM_Frame(benchmark::State& bench, const State* s) { timeFrames(bench, *s); }

BENCHMARK_CAPTURE(BM_Frame, typing, &typingPage)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, completed_page, &completedPage)
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, backlog_open, &backlogOpen)
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, picture_sequence, &pictureSequence)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, ending, &ending)->Iterations(10)->Unit(benchmark::kMicrosecond);

// A whole episode read as `kaiki run --headless --reader` reads it (one second on each page),
// from the scene's start to the episode list.
void BM_ReaderRun(benchmark::State& bench) {
  const int episode = static_cast<int>(bench.range(0));
  if (!scripts::episodeScript(episode)) {
    bench.SkipWithError("no script");
    return;
  }
  std::int64_t frames = 0;
  for (auto _ : bench) {
    Game g(episode);
    cli::Reader reader(1.0);
    bool sawEpisode = false;
    for (int frame = 0; frame < 60 * 60 * 60; ++frame) {
      const bool inEpisode = g.episode() != nullptr;
      sawEpisode = sawEpisode || inEpisode;
      if (sawEpisode && !inEpisode) break;
      reader.beforeFrame(g.director());
      g.director().tick();
      ++frames;
    }
    if (g.episode()) bench.SkipWithError("the episode did not end");
  }
  bench.SetItemsProcessed(frames);
  bench.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  bench.counters["per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReaderRun)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
