// Auto-read in the window is the headless reader (cli/reader) called after every frame the
// window steps, the window asleep until the frame the reader says it acts at. On episode 1 with
// the real assets: every touch comes at the frame the reader foretold, so the window is never
// asleep when a page should turn; and a reader stopped between a touch's start and end ends it.
#include <gtest/gtest.h>

#include <optional>

#include "cli/reader.h"
#include "episode/episode_classes.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/support/test_support.h"

namespace {

TEST(AutoRead, EveryTouchComesAtTheFrameTheReaderForetold) {
  desktop_test::RealGame game([] { return createEpisodeScene(1); });
  engine::Director& director = game.engine->director();
  test_support::TraceLog trace(game.engine->trace());
  for (const double seconds : {1.0, 0.25}) {
    SCOPED_TRACE(seconds);
    cli::Reader reader(seconds);
    reader.beforeFrame(director);
    int foretold = 0;
    for (int frame = 0; frame < 60 * 120 && reader.touches() < 8; ++frame) {
      const std::optional<std::int64_t> predicted = reader.nextActionAt(director);
      const int before = reader.touches();
      director.tick();
      reader.beforeFrame(director);
      if (reader.touches() == before) continue;
      ASSERT_TRUE(predicted) << "a touch nobody foretold, after frame " << director.frame();
      EXPECT_EQ(*predicted, director.frame());
      ++foretold;
    }
    EXPECT_EQ(foretold, 8) << "pages turned";
    reader.release(director);  // as the window does when auto-read is changed
    director.tick();
  }
  EXPECT_EQ(trace.named("touch", "phase", "began").size(), 16u);
  EXPECT_EQ(trace.named("touch", "phase", "ended").size(), 16u);
}

TEST(AutoRead, AReaderStoppedInTheMiddleOfATouchEndsIt) {
  desktop_test::RealGame game([] { return createEpisodeScene(1); });
  engine::Director& director = game.engine->director();
  test_support::TraceLog trace(game.engine->trace());
  cli::Reader reader(0.5);
  while (reader.touches() == 0 && director.frame() < 60 * 60) {
    director.tick();
    reader.beforeFrame(director);
  }
  ASSERT_EQ(reader.touches(), 1);
  EXPECT_EQ(reader.nextActionAt(director), director.frame()) << "the end is due next";
  reader.release(director);
  EXPECT_FALSE(reader.nextActionAt(director));
  director.tick();
  EXPECT_EQ(trace.named("touch", "phase", "began").size(), 1u);
  EXPECT_EQ(trace.named("touch", "phase", "ended").size(), 1u);
  reader.release(director);  // nothing more to end
  director.tick();
  EXPECT_EQ(trace.named("touch", "phase", "ended").size(), 1u);
}

}  // namespace
