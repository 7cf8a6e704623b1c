// The headless runner's clock: input times, --seconds and the trace all count game time, which
// stands still while the app is in the background, so a line after a stretch in the background
// lands at its own moment of the game, not early.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/headless_runner.h"
#include "cli/input_script.h"
#include "tests/game/game_fixture.h"

namespace {

struct Outcome {
  int exit = 0;
  std::string trace;
  std::string err;
};

Outcome run(const std::string& inputText, double seconds, bool reader = false) {
  test_support::TempDir dir;
  game_test::makeFixturePack(dir.path());
  std::string error;
  auto input = cli::parseInputScript(inputText, error);
  EXPECT_TRUE(input) << error;
  cli::RunOptions options;
  options.start = "episode:1";
  options.seconds = seconds;
  options.trace = "-";
  options.assets = dir.path();
  if (reader) options.reader = 1.0;
  std::ostringstream out, err;
  Outcome r;
  r.exit = cli::runHeadless(options, input ? *input : cli::InputScript{}, out, err);
  r.trace = out.str();
  r.err = err.str();
  return r;
}

bool has(const Outcome& r, const std::string& line) {
  return r.trace.find(line) != std::string::npos;
}

}  // namespace

TEST(HeadlessTime, ALineAfterTheBackgroundLandsAtItsOwnMomentOfTheGame) {
  const Outcome r =
      run("1 app background\n"
          "3 host logView\n"
          "5 app foreground\n"
          "6 key menu\n"
          "7.99 key back\n"
          "8.01 key back\n",
          8);
  ASSERT_EQ(r.exit, 0) << r.err;
  // Game time stood still from 1 s to the return: the host's call and the return lead into the
  // frame after the last one that ran.
  EXPECT_TRUE(has(r, "{\"frame\":60,\"t\":1,\"ev\":\"loop\",\"running\":false}")) << r.trace;
  EXPECT_TRUE(has(r, "{\"frame\":60,\"t\":1,\"ev\":\"native\",\"method\":\"logView\"}"));
  EXPECT_TRUE(has(r, "{\"frame\":60,\"t\":1,\"ev\":\"loop\",\"running\":true}"));
  // Later lines at their own game time, not two seconds early (four seconds in the
  // background, less the two the game then still stood at one).
  EXPECT_TRUE(has(r, "{\"frame\":360,\"t\":6,\"ev\":\"key\",\"phase\":\"released\",\"code\":18}"));
  // --seconds is game time too: the run reaches 8 s of it.
  EXPECT_TRUE(has(r, "{\"frame\":480,\"t\":8,\"ev\":\"key\",\"phase\":\"released\",\"code\":6}"));
  EXPECT_FALSE(has(r, "\"frame\":481,"));
  // The episode's first step runs 2.2 s into the game, background or not.
  EXPECT_TRUE(has(r, "{\"frame\":132,\"t\":2.2,\"ev\":\"step\",\"episode\":1,\"step\":0}"));
}

TEST(HeadlessTime, ARunLeftInTheBackgroundEndsThere) {
  // Nothing can happen once the app stays in the background: the run ends at once instead of
  // waiting for game time that never comes.
  const Outcome left = run("1 app background\n", 1000000);
  EXPECT_EQ(left.exit, 0) << left.err;
  EXPECT_FALSE(has(left, "\"frame\":61,"));
  // A reader waiting for the episode's end says it never came.
  const Outcome reading = run("1 app background\n", 1000000, true);
  EXPECT_EQ(reading.exit, 1);
  EXPECT_NE(reading.err.find("did not return to the episode list"), std::string::npos)
      << reading.err;
}
