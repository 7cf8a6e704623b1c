// Episode 1 read from its opening to the episode list by the headless reader, step by step
// against its records, and the same episode under awkward touches.
#include <gtest/gtest.h>

#include "tests/scripts/playthrough.h"

using namespace scripts;
using game_test::StoryGame;

TEST(EpisodeOnePlaythrough, EveryStepRunsAsItsRecordSaysAndTheEpisodeEndsAtTheList) {
  StoryGame g(1);
  const Script& script = *episodeScript(1);
  const auto seen = script_test::readToTheEnd(g, script);
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  script_test::expectEveryStepAsItsRecordSays(g, script, seen);
  EXPECT_EQ(g.stepFrame(1), 492);  // by itself, 8.2 s after the scene started
  EXPECT_EQ(seen.back().logCount, 78);
  // The ending: the episode list 7 s after the closing step.
  EXPECT_EQ(g.trace->named("scene").back().frame - g.stepFrame(87), 420);
}

TEST(EpisodeOnePlaythrough, AwkwardTouchesNeverShowALineOutsideItsPage) {
  script_test::expectAwkwardTouchesKeepEveryPageWhole(1, 12345);
}
