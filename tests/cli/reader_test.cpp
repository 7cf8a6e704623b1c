// The headless reader and its transcript: when the reader touches, how a run ends, what the
// transcript shows, the options, and a whole unattended reading of episode 1.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/headless_runner.h"
#include "cli/reader.h"
#include "tests/game/story_fixture.h"

using namespace scripts;
using game_test::kanji;
using game_test::scriptOf;
using game_test::StoryGame;

namespace {

// Steps the game with the reader until the episode list shows (at most `limit` frames).
int readUntilTheList(StoryGame& g, cli::Reader& reader, int limit = 60 * 60 * 20) {
  // The reader acts before each tick, so a touch it starts is already there for the frame about to
  // run. The count returned includes the frame that brought the list; the default limit is 72000
  // frames, 20 minutes of game time at 60 frames a second.
  for (int i = 0; i < limit; ++i) {
    reader.beforeFrame(g.director());
    g.tick();
    if (g.sceneClass() == "ScenarioSelectScene") return i + 1;
  }
  // Callers assert a result above 0, so a run that never reaches the list fails there instead of
  // going on to compare frames.
  return -1;
}

const std::string one = "\xE4\xB8\x80";  // 一

}  // namespace

// The script holds one step of each kind, and the frames between consecutive steps show how long
// the reader waited: the time until the step is ready plus the reading time.
TEST(Reader, TouchesTheWindowItsReadingTimeAfterEachStepIsReadyAndLetsTimedStepsRun) {
  const Script script = scriptOf(
      1, {opening("h01top.jpg"), firstPage(3, "a", {kanji(4), kanji(2)}),
          pictureStep("h01doame2.jpg", "h01warai.ogg"), bigLine("b", kanji(3)), closingStep()});
  StoryGame g(1, &script);
  // Half a second of reading is 30 frames, the 30 in the sums below.
  cli::Reader reader(0.5);
  ASSERT_GT(readUntilTheList(g, reader), 0);
  // Step 1 comes by itself 6 s after step 0; no touch before it.
  EXPECT_EQ(g.stepFrame(1) - g.stepFrame(0), 360);
  // Page 1 is typed 1.2 s + 2 ticks after its step; 30 frames later the reader touches.
  EXPECT_EQ(g.stepFrame(2) - g.stepFrame(1), 72 + 6 + 30);
  // A picture step is ready at once.
  EXPECT_EQ(g.stepFrame(3) - g.stepFrame(2), 30);
  // The big line's three characters take 9 frames before the 30 of reading begin. The transcript
  // test agrees: one character there takes 3 frames, so with 60 of reading the next step comes 63
  // frames (1.05 s) later.
  EXPECT_EQ(g.stepFrame(4) - g.stepFrame(3), 9 + 30);
  // One touch each for steps 1, 2 and 3.
  EXPECT_EQ(reader.touches(), 3);
  // The closing step locks touches; the list follows its ending 7 s later.
  EXPECT_EQ(g.frame() - g.stepFrame(4), 420);
}

TEST(Reader, WaitsWhileTheBacklogIsOpenOrTheWindowHiddenByTheHost) {
  const Script script = scriptOf(1, {page(2, "a", {kanji(1)}), page(2, "b", {kanji(1)})});
  StoryGame g(1, &script);
  cli::Reader reader(1.0);
  g.runUntilStep(0);
  g.tick(10);
  // Opens the backlog over the page, ten frames after it came up.
  g.hostCalls("logView");
  // 200 frames are far more than one character's typing and the 60 frames of reading, so a reader
  // that ignored the open backlog would have touched by now.
  for (int i = 0; i < 200; ++i) {
    reader.beforeFrame(g.director());
    g.tick();
  }
  EXPECT_EQ(reader.touches(), 0);
  // Closes the backlog again.
  g.episode()->batunow();
  // 62 frames leave room for one whole reading time of 60. The loop also ends as soon as step 1
  // has a frame, since stepFrame is negative until then, so a touch for the second page cannot be
  // counted.
  for (int i = 0; i < 62 && g.stepFrame(1) < 0; ++i) {
    reader.beforeFrame(g.director());
    g.tick();
  }
  EXPECT_EQ(reader.touches(), 1);
  EXPECT_EQ(g.episode()->storyStep, 1);
}

TEST(Transcript, ShowsEachStepsTimeCuesAndPageAsShown) {
  const Script script =
      scriptOf(1, {opening("h01top.jpg"), firstPage(3, "a", {kanji(2), one}).showing("h01doa.jpg"),
                   bigLine("b", one).playing("h01bomb.ogg"),
                   pictureStep("h01doame2.jpg", "h01warai.ogg"), closingStep()});
  std::ostringstream out;
  {
    // Within this block the transcript is destroyed before the game, in reverse order of
    // declaration, so the engine it was given outlives it. The output is compared after both are
    // gone.
    StoryGame g(1, &script);
    cli::Transcript transcript(*g.engine, out);
    cli::Reader reader(1.0);
    ASSERT_GT(readUntilTheList(g, reader), 0);
  }
  // Times are game seconds: the big line lasts 63 frames, 10.45 to 11.50, the picture step just
  // its 60 of reading, 11.50 to 12.50, and the list follows the closing step 7 s later. Steps with
  // the window hidden say so and have no text lines under them.
  EXPECT_EQ(
      out.str(),
      "[    2.20] episode 1, step 0  | picture h01top.jpg\n"
      "[    8.20] episode 1, step 1  | background h01doa.jpg\n"
      "           " +
          kanji(2) +
          "\n"
          "           " +
          one +
          "\n"
          "[   10.45] episode 1, step 2  | sound h01bomb.ogg\n"
          "           (big) " +
          one +
          "\n"
          "[   11.50] episode 1, step 3  | window hidden  | background h01doame2.jpg  | sound "
          "h01warai.ogg\n"
          "[   12.50] episode 1, step 4  | window hidden  | background bg_black.png  | picture "
          "h01credit.jpg\n"
          "[   19.50] scene ScenarioSelectScene\n");
}

TEST(ReaderOptions, AreCheckedBeforeTheRun) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // empty: accepted
  };
  // Each message is compared whole, so a change of wording in the option parser has to be made
  // here too.
  const Case cases[] = {
      {{"--start", "episode:1", "--reader"}, ""},
      {{"--start", "episode:3", "--reader=2.5", "--transcript"}, ""},
      {{"--reader"}, "--reader plays an episode: add --start episode:N"},
      {{"--start", "episode:1", "--reader=soon"},
       "--reader=SECONDS must be a reading time between 0 and 3600 seconds, not 'soon'"},
      {{"--start", "episode:1", "--reader", "--transcript", "--trace", "-"},
       "--transcript and --trace - both write to standard output; give --trace a file"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto options = cli::parseRunOptions(c.args, error);
    EXPECT_EQ(error, c.error);
    // A value and an error exclude each other: options must come back exactly when the error is
    // empty.
    EXPECT_EQ(options.has_value(), std::string(c.error).empty());
  }
  std::string error;
  // A bare --reader means one second, and with no --seconds given the run's length becomes the
  // reader's own limit.
  auto defaults = cli::parseRunOptions({"--start", "episode:1", "--reader"}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->reader, 1.0);
  EXPECT_EQ(defaults->seconds, cli::readerTimeLimit);
}

TEST(ReaderRun, ReadsEpisodeOneToItsEndAndReturnsToTheList) {
  cli::RunOptions options;
  std::string error;
  options = *cli::parseRunOptions({"--start", "episode:1", "--reader", "--transcript"}, error);
  options.assets = KAIKI_SOURCE_DIR "/assets";
  // The process id in the name keeps test processes running at the same time from writing to one
  // file.
  options.trace = (std::filesystem::temp_directory_path() /
                   ("kaiki-reader-" + std::to_string(::getpid()) + ".jsonl"))
                      .string();
  std::ostringstream out, err;
  EXPECT_EQ(cli::runHeadless(options, {}, out, err), 0) << err.str();
  const std::string transcript = out.str();
  // Every step once, in order.
  std::vector<int> steps, expected;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("] episode 1, step ");
    // The text searched for is 18 characters long, so at + 18 is the first digit of the step
    // number. stoi stops at the first character that is no digit: "0  | picture" gives 0.
    if (at != std::string::npos) steps.push_back(std::stoi(line.substr(at + 18)));
  }
  // Steps 0 to 87. Comparing the whole vectors catches a step left out, repeated or out of order.
  for (int step = 0; step < 88; ++step) expected.push_back(step);
  EXPECT_EQ(steps, expected);
  EXPECT_TRUE(transcript.ends_with("scene ScenarioSelectScene\n"))
      << transcript.substr(transcript.size() - 200);
  std::ifstream trace(*options.trace);
  std::stringstream all;
  all << trace.rdbuf();
  // No event named "missing" may appear anywhere in the trace of the whole episode.
  EXPECT_EQ(all.str().find("\"ev\":\"missing\""), std::string::npos);
  std::filesystem::remove(*options.trace);

  // Stuck: a run capped before the end says so and fails.
  options.seconds = 20;
  options.transcript = false;
  // The trace file has just been removed; without this reset the second run would be asked to
  // write it again.
  options.trace.reset();
  std::ostringstream out2, err2;
  EXPECT_EQ(cli::runHeadless(options, {}, out2, err2), 1);
  EXPECT_NE(err2.str().find("did not return to the episode list within 20 s"), std::string::npos);
}
