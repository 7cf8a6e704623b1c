// A window sleeps until the director's next due frame. Over a whole reading of episode 1 and
// the road from the logo to the episode list, every frame before the due frame must be one in
// which nothing observable happens, and a completed page wakes the window only for its blink.
#include <gtest/gtest.h>

#include "cli/reader.h"
#include "scenes/logo_scene.h"
#include "tests/game/story_fixture.h"

using game_test::StoryGame;

namespace {

// Steps `frames` frames (the reader touching when it would); fails on any event in a frame
// that the director called idle. Returns how many frames were due.
int stepCheckingIdleFrames(game_test::Game& g, cli::Reader* reader, int frames) {
  int due = 0;
  for (int i = 0; i < frames; ++i) {
    if (reader) reader->beforeFrame(g.director());
    const std::int64_t next = g.director().nextDueFrame();
    const std::size_t before = g.trace->events.size();
    g.tick();
    const bool idle = next < 0 || g.director().frame() < next;
    if (!idle) ++due;
    if (idle && g.trace->events.size() != before) {
      ADD_FAILURE() << "frame " << g.director().frame() << " was called idle (next due " << next
                    << ") but emitted " << toJson(g.trace->events[before]);
      return due;
    }
  }
  return due;
}

}  // namespace

TEST(IdleFrames, AWholeReadingOfEpisodeOneChangesNothingInTheFramesItCallsIdle) {
  StoryGame g(1);
  cli::Reader reader(1.0);
  const int total = 60 * 240;
  const int due = stepCheckingIdleFrames(g, &reader, total);
  EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
  // Typing is busy, reading time is not: most frames are idle.
  EXPECT_LT(due, total / 2);
}

TEST(IdleFrames, ACompletedPageWakesTwiceASecondForItsTriangle) {
  StoryGame g(1);
  g.runUntilStep(1);
  g.tick(6 * 60);  // step 1 is typed
  ASSERT_TRUE(g.episode()->readyToAdvance);
  const int due = stepCheckingIdleFrames(g, nullptr, 10 * 60);
  EXPECT_LE(due, 2 * 10 + 1);
  EXPECT_GE(due, 2 * 10 - 1);
}

TEST(IdleFrames, TheRoadFromTheLogoToTheListIsIdleWhereItSaysSo) {
  game_test::Game g(false, [] { return LogoScene::createScene(); });
  stepCheckingIdleFrames(g, nullptr, 7 * 60);
  g.tap(game_test::startButton);
  stepCheckingIdleFrames(g, nullptr, 60);
  EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
  stepCheckingIdleFrames(g, nullptr, 120);
}
