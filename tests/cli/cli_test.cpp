// The kaiki program's headless runner: its options, its input file, and reproducible runs.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/headless_runner.h"
#include "cli/input_script.h"
#include "tests/game/game_fixture.h"

namespace {

// The text is parsed as a whole input script, and the error is compared as the beginning of the
// parser's message, so it may stop before the part that lists what was expected.
struct BadLine {
  const char* text;
  const char* error;
};

// Parses the input, runs it headless and hands back what the run wrote to its output stream. A
// result other than 0 fails the calling test and shows the run's error text.
std::string runToTrace(const std::filesystem::path& assets, const std::string& start,
                       const std::string& inputText, double seconds, bool online = false) {
  std::string error;
  auto input = cli::parseInputScript(inputText, error);
  EXPECT_TRUE(input) << error;
  cli::RunOptions options;
  options.start = start;
  options.seconds = seconds;
  // The trace goes to the output stream under this name, which is why out.str() below is the trace
  // itself.
  options.trace = "-";
  options.assets = assets;
  options.online = online;
  std::ostringstream out, err;
  EXPECT_EQ(cli::runHeadless(options, *input, out, err), 0) << err.str();
  return out.str();
}

}  // namespace

TEST(InputScript, ParsesEveryKindOfLineAndSortsByTime) {
  std::string error;
  auto script = cli::parseInputScript(
      "# a comment\n"
      "2.5 key back\n"
      "1 touch began 10 20   # trailing comment\n"
      "1 touch ended 10 20\n"
      "3 host TitleBack\n"
      "4 app background\n"
      "5 link https://example.org/x\n"
      "0.5 drag 0 0 0 60 0.05\n",
      error);
  ASSERT_TRUE(script) << error;
  std::vector<std::string> seen;
  std::vector<float> ys;
  for (cli::InputTimeline t(*script); !t.done(); t.pop()) {
    seen.push_back(std::to_string(t.front().line) + ":" + t.front().what);
    ys.push_back(t.front().y);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"8:began", "8:moved", "8:moved", "8:moved", "8:ended",
                                            "3:began", "4:ended", "2:back", "5:TitleBack",
                                            "6:background", "7:https://example.org/x"}));
  // The drag moves once a frame and ends where it was headed.
  EXPECT_FLOAT_EQ(ys[1], 20);
  // The drag lasts 0.05 s, three frames at 60 a second, so its first move covers a third of 60,
  // which is 20. Index 4 is the release after the three moves.
  EXPECT_FLOAT_EQ(ys[4], 60);
}

TEST(InputScript, RefusesABadLineNamingItsNumber) {
  const BadLine cases[] = {
      {"x touch began 1 2", "line 1: 'x' is not a time"},
      {"-1 key back", "line 1: '-1' is not a time"},
      {"1", "line 1: a time needs an event"},
      {"1 touch pressed 1 2", "line 1: touch phase must be"},
      {"1 touch began 1", "line 1: expected 'T touch"},
      {"1 touch began 1 y", "line 1: 'y' is not a coordinate"},
      {"1 drag 0 0 1 1 0", "line 1: a drag lasts more than 0"},
      {"1 key home", "line 1: key must be back or menu"},
      {"1 host logview", "line 1: host method must be"},
      {"1 app sleep", "line 1: app change must be"},
      {"1 jump", "line 1: unknown event 'jump'"},
      {"# fine\n\n2 key menu\n3 key menu extra", "line 4: expected 'T key"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(cli::parseInputScript(c.text, error));
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix test.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(InputScript, ACommentStartsAtAHashThatBeginsAWord) {
  std::string error;
  auto script = cli::parseInputScript(
      "#a comment\n"
      "1 link https://example.org/page#part   # what it is\n"
      "\t# indented\n"
      "2 link https://example.org/#\n",
      error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->events.size(), 2u);
  // The hash in "page#part" follows a letter and stays in the link, while the one after the spaces
  // cuts off the rest of the line.
  EXPECT_EQ(script->events[0].what, "https://example.org/page#part");
  EXPECT_EQ(script->events[1].what, "https://example.org/#");
  // Here the hash is inside the word, so the key is read as "back#menu" and refused; it is not
  // shortened to "back".
  EXPECT_FALSE(cli::parseInputScript("3 key back#menu\n", error));
  EXPECT_EQ(error, "line 1: key must be back or menu");
}

// A drag of the longest run is one event; its touches are made only as the run reaches them,
// in time order with the other lines (same-time ones in the file's order).
TEST(InputTimeline, ALongDragIsOneEventWhoseTouchesAreMadeAsTheyAreReached) {
  std::string error;
  auto script = cli::parseInputScript("0 drag 0 0 600 0 1000000\n0.05 key back\n", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->events.size(), 2u);
  std::vector<std::string> first;
  cli::InputTimeline t(*script);
  // The drag lasts 1000000 s, or 60 million frames, so the loop stops after six events and doesn't
  // drain the timeline.
  for (int i = 0; i < 6 && !t.done(); ++i, t.pop()) {
    std::ostringstream line;
    // Multiplying by 60 turns seconds into frame numbers. A move advances 600 / 60000000 =
    // 0.00001, and the key at 0.05 s shares frame 3 with a move, which comes first because the
    // drag is on the earlier line.
    line << t.front().time * 60 << " " << t.front().what << " " << t.front().x;
    first.push_back(line.str());
  }
  EXPECT_EQ(first, (std::vector<std::string>{"0 began 0", "1 moved 1e-05", "2 moved 2e-05",
                                             "3 moved 3e-05", "3 back 0", "4 moved 4e-05"}));
}

TEST(RunOptions, ParsesAndRefusesOptions) {
  std::string error;
  auto ok = cli::parseRunOptions({"--headless", "--start", "episode:3", "--seconds", "2.5",
                                  "--trace", "-", "--online", "--assets", "/a"},
                                 error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->start, "episode:3");
  EXPECT_DOUBLE_EQ(ok->seconds, 2.5);
  EXPECT_TRUE(ok->online);
  EXPECT_EQ(ok->assets, "/a");
  // The refusals cover an episode number out of range, an unknown start, a time that is no number,
  // a negative time, an option without its value and an unknown option.
  const std::vector<std::vector<std::string>> bad = {{"--start", "episode:6"},
                                                     {"--start", "credits"},
                                                     {"--seconds", "soon"},
                                                     {"--seconds", "-1"},
                                                     {"--trace"},
                                                     {"--fast"}};
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0]);
    EXPECT_FALSE(cli::parseRunOptions(args, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(HeadlessRun, RefusesAMissingAssetFolder) {
  cli::RunOptions options;
  options.assets = "/nonexistent/kaiki-assets";
  std::ostringstream out, err;
  // Exit code 2 comes with an explanation on the error stream, and the input is left empty because
  // the run ends before needing it.
  EXPECT_EQ(cli::runHeadless(options, {}, out, err), 2);
  EXPECT_NE(err.str().find("does not exist"), std::string::npos);
}

TEST(HeadlessRun, TwoRunsWithTheSameInputGiveTheSameTraceByteForByte) {
  test_support::TempDir dir;
  game_test::makeFixturePack(dir.path());
  // Both taps are held for 0.05 s, three frames at 60 a second. The two host lines at 9 s share
  // one time, so their order in the trace also has to repeat.
  const std::string input =
      "6.6 touch began 360 544\n6.65 touch ended 360 544\n"
      "8.3 touch began 360 979.2\n8.35 touch ended 360 979.2\n"
      "9 host hiddeMessage\n9 host logView\n9.5 key menu\n10 host TitleBack\n";
  // The two runs share the asset folder and nothing else here: runToTrace parses the input again
  // and makes new options and streams for each.
  const std::string first = runToTrace(dir.path(), "logo", input, 12, true);
  const std::string second = runToTrace(dir.path(), "logo", input, 12, true);
  EXPECT_EQ(first, second);
  // The run went through every screen, and the host command left the episode.
  for (const char* scene : {"LogoScene", "TitleScene", "ScenarioSelectScene", "horror01warauotoko"})
    EXPECT_NE(first.find(std::string("\"layer\":\"") + scene + "\""), std::string::npos) << scene;
  EXPECT_NE(first.find("{\"frame\":600,\"t\":10,\"ev\":\"native\",\"method\":\"TitleBack\"}"),
            std::string::npos);
  // The scene change carries the same frame as the host command, 10 * 60 = 600, so the command has
  // to take effect without waiting for another frame.
  EXPECT_NE(first.find("{\"frame\":600,\"t\":10,\"ev\":\"scene\","
                       "\"layer\":\"ScenarioSelectScene\"}"),
            std::string::npos);
}

TEST(HeadlessRun, InputArrivesAtTheFirstFrameAtOrAfterItsTime) {
  test_support::TempDir dir;
  game_test::makeFixturePack(dir.path());
  // 0.05 s is exactly frame 3. 0.051 s is 3.06 frames, so that key waits for frame 4, whose time
  // is 4 / 60 = 0.066667.
  const std::string trace =
      runToTrace(dir.path(), "episode:1", "0.05 key menu\n0.051 key back\n", 0.2);
  EXPECT_NE(
      trace.find("{\"frame\":3,\"t\":0.05,\"ev\":\"key\",\"phase\":\"released\",\"code\":18}"),
      std::string::npos);
  EXPECT_NE(
      trace.find("{\"frame\":4,\"t\":0.066667,\"ev\":\"key\",\"phase\":\"released\",\"code\":6}"),
      std::string::npos);
}
