// The host calls the three native methods in a tight loop from its own thread while the main
// loop reads every episode through, then while the game goes between the list and the title;
// run under ThreadSanitizer by the test command, where any race is a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "cli/reader.h"
#include "episode/episode_classes.h"
#include "scripts/script_step.h"
#include "tests/game/story_fixture.h"

namespace {

enum class Hammer { reading, leaving, done };

}  // namespace

TEST(HostThread, TheThreeCommandsInATightLoopWhileTheReaderReadsEveryEpisode) {
  for (int n = 1; n <= 5; ++n) {
    const scripts::Script* script = scripts::episodeScript(n);
    if (!script) continue;
    SCOPED_TRACE("episode " + std::to_string(n));
    game_test::Game g(false, [n] { return createEpisodeScene(n); });
    g.trace.reset();  // a tight loop of calls would fill it without end
    std::atomic<Hammer> hammer{Hammer::reading};
    std::atomic<long> calls{0};
    std::thread host([&] {
      // While the reader reads, the backlog and hide commands; the title-back command would end
      // the reading at once, so it joins in once the episode is over.
      while (hammer != Hammer::done) {
        g.engine->host().callNative("logView");
        g.engine->host().callNative("hiddeMessage");
        if (hammer == Hammer::leaving) g.engine->host().callNative("TitleBack");
        ++calls;
      }
    });

    // Each frame waits for one more round of calls, so that every frame has the host's calls
    // before it however the two threads are scheduled.
    auto tick = [&] {
      const long before = calls;
      while (calls == before) std::this_thread::yield();
      g.tick();
    };

    // A hasty reader: a page is touched whole as soon as it starts typing, and left as soon
    // as it is whole, so that every step runs in a few frames.
    cli::Reader reader(0);
    int furthest = 0;
    for (int frame = 0; frame < 60 * 60 * 30 && g.sceneClass() != "ScenarioSelectScene"; ++frame) {
      if (EpisodeScene* ep = g.episode()) {
        // As a player would: close the backlog the host opened and bring the window back, so
        // that the reader finds each page ready.
        if (ep->logViewOpen) ep->batunow();
        if (ep->messageHidden) {
          ep->messageHidden = false;
          ep->viMessage();
        }
        furthest = std::max(furthest, ep->storyStep);
        if (!ep->readyToAdvance && frame % 4 == 0) {
          g.director().queueTouch(engine::TouchPhase::began, 1, game_test::windowCentre);
          g.director().queueTouch(engine::TouchPhase::ended, 1, game_test::windowCentre);
        }
      }
      reader.beforeFrame(g.director());
      tick();
    }
    EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
    EXPECT_GE(furthest, static_cast<int>(script->steps.size()) - 1) << "the reader got stuck";

    // All three now: the title-back command takes the list to the title; its start button
    // brings the list back.
    hammer = Hammer::leaving;
    int titles = 0;
    std::string shown = g.sceneClass();
    for (int frame = 0; frame < 60 * 20; ++frame) {
      if (frame % 30 == 0)
        g.director().queueTouch(engine::TouchPhase::began, 0, game_test::startButton);
      if (frame % 30 == 1)
        g.director().queueTouch(engine::TouchPhase::ended, 0, game_test::startButton);
      tick();
      if (g.sceneClass() != shown && g.sceneClass() == "TitleScene") ++titles;
      shown = g.sceneClass();
    }
    hammer = Hammer::done;
    host.join();
    EXPECT_GE(titles, 2) << "the list and the title did not take turns";
  }
}
