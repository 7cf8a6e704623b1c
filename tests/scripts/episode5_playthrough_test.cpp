// Episode 5 read from its opening to the episode list by the headless reader, step by step
// against its records, the same episode under awkward touches, and the moments particular to
// its script, each seen through the trace: the car's delayed start over quick touches, the four
// timed pages (touches ignored for their hidden second, also a second touch in the frame that
// starts them), step 23's skip that shows the later picture at once, step 33's delayed stop of
// every effect, the closing step's wait and the music left behind when the episode is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/reader.h"
#include "tests/scripts/playthrough.h"

using namespace scripts;
using game_test::StoryGame;

namespace {

const Script& script() { return *episodeScript(5); }
const ScriptStep& record(int step) { return script().steps[static_cast<std::size_t>(step)]; }

// Touches on the window, each completing or leaving the page as fast as touches can, until step
// `step` has run (at most `touches` of them); the frame it ran in.
std::int64_t touchOnTo(StoryGame& g, int step, int touches) {
  for (int i = 0; i < touches && g.stepFrame(step) < 0; ++i) g.touch();
  return g.stepFrame(step);
}

// Ids of the effects stopped in frame `frame`.
std::vector<std::string> stoppedAt(const StoryGame& g, std::int64_t frame) {
  std::vector<std::string> ids;
  for (const auto& e : g.trace->named("effect.stop"))
    if (e.frame == frame) ids.push_back(e.text("id"));
  return ids;
}

// Id of the effect `file` started in frame `frame`.
std::string playedId(const StoryGame& g, const std::string& file, std::int64_t frame) {
  for (const auto& e : g.trace->named("effect.play", "file", file))
    if (e.frame == frame) return e.text("id");
  return "";
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Events from index `from` on that are neither touches nor the triangle's blinking: what a touch
// may have changed.
std::vector<std::string> changesSince(const StoryGame& g, std::size_t from) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < g.trace->events.size(); ++i) {
    const auto& e = g.trace->events[i];
    if (e.name == "touch" || (e.name == "visible" && e.text("node") == "18/10")) continue;
    out.push_back(std::to_string(e.frame) + " " + e.name + " " + e.text("node") + e.text("file"));
  }
  return out;
}

}  // namespace

TEST(EpisodeFivePlaythrough, EveryStepRunsAsItsRecordSaysAndTheEpisodeEndsAtTheList) {
  StoryGame g(5);
  const auto seen = script_test::readToTheEnd(g, script());
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  script_test::expectEveryStepAsItsRecordSays(g, script(), seen);
  EXPECT_EQ(g.stepFrame(1), 492);  // by itself, 8.2 s after the scene started
  EXPECT_EQ(seen.back().logCount, 94);
  // The ending 3 s after the closing step, the episode list 5 s after that.
  const std::int64_t closing = g.stepFrame(103);
  EXPECT_EQ(script_test::framesOf(g, "effect.play", "h05lastwoman.mp3"),
            std::vector<std::int64_t>{closing + 180});
  EXPECT_EQ(g.trace->named("scene").back().frame - closing, 480);
}

TEST(EpisodeFivePlaythrough, AwkwardTouchesNeverShowALineOutsideItsPage) {
  script_test::expectAwkwardTouchesKeepEveryPageWhole(5, 51505);
}

TEST(EpisodeFivePlaythrough, TheCarDrivesOffAt2_5sAfterTouchesOnToSteps6And7) {
  StoryGame g(5);
  const std::int64_t car = script_test::readOnUntilStep(g, 5);
  ASSERT_GT(car, 0);
  const std::int64_t seven = touchOnTo(g, 7, 20);  // steps 5 and 6 completed and left at once
  ASSERT_GT(seven, 0);
  ASSERT_LT(seven - car, 150);
  g.tickUntilFrame(car + 200);
  EXPECT_EQ(g.episode()->storyStep, 7);
  EXPECT_EQ(script_test::framesOf(g, "effect.play", "h05ennjin.mp3"),
            std::vector<std::int64_t>{car});
  EXPECT_EQ(script_test::framesOf(g, "effect.play", "h05cargo.mp3"),
            std::vector<std::int64_t>{car + 150});
  for (const auto& e : g.trace->named("effect.stop"))
    EXPECT_LE(e.frame, car) << "nothing is stopped after step 5 began";
}

// The four timed pages: the step's own sounds at once, its first picture with the window hidden
// for a second in which touches change nothing (a second touch in the frame that starts the step
// included), then the second picture, the window, the entry, the code and the page.
TEST(EpisodeFivePlaythrough, TimedPagesHideTheWindowForASecondAndIgnoreTouchesThen) {
  struct Case {
    int step;
    const char* first;
    const char* second;
    bool countedLate;
  };
  const Case cases[] = {{20, "h05street.jpg", "h05outdoors.jpg", false},
                        {22, "h05outdoors.jpg", "h05entrance.jpg", true},
                        {25, "h05flooring.jpg", "h05stairs.jpg", true},
                        {38, "bg_black.png", "h05secondfloorback.jpg", false}};
  StoryGame g(5);
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    script_test::readOnUntilComplete(g, c.step - 1);
    EpisodeScene* ep = g.episode();
    ASSERT_NE(ep, nullptr);
    const int logBefore = ep->logCount;
    const int codeBefore = ep->displayTogetherCode;
    const std::string entryBefore = ep->logEntries[static_cast<std::size_t>(logBefore)];
    script_test::touchTwiceInOneFrame(g);
    const std::int64_t at = g.stepFrame(c.step);
    ASSERT_EQ(at, g.frame());
    EXPECT_EQ(ep->storyStep, c.step);
    EXPECT_EQ(g.background(), c.first);
    EXPECT_FALSE(g.visible(1));
    EXPECT_FALSE(ep->readyToAdvance) << "the second touch did not complete the old page";
    EXPECT_EQ(g.page(), std::vector<std::string>(8, ""));
    EXPECT_EQ(ep->logCount, c.countedLate ? logBefore : logBefore + 1);
    EXPECT_EQ(ep->displayTogetherCode, codeBefore);
    const std::size_t quiet = g.trace->events.size();
    while (g.frame() + 4 < at + 60) {
      g.touch();
      g.tap({600, 1100});
    }
    EXPECT_EQ(changesSince(g, quiet), std::vector<std::string>{});
    EXPECT_EQ(ep->logEntries[static_cast<std::size_t>(logBefore)], entryBefore);
    g.tickUntilFrame(at + 61);
    EXPECT_EQ(script_test::framesOf(g, "picture", c.second).back(), at + 60);
    EXPECT_TRUE(g.visible(1));
    EXPECT_EQ(ep->logCount, logBefore + 1);
    EXPECT_EQ(ep->logEntries[static_cast<std::size_t>(ep->logCount)], record(c.step).backlogText);
    EXPECT_EQ(ep->displayTogetherCode, *record(c.step).displayTogetherCode);
    // The page then types line by line from its own starts; a touch completes it by its code.
    g.tickUntilFrame(at + 60 + 30);
    g.touch();
    for (std::size_t i = 0; i < record(c.step).lines.size(); ++i)
      EXPECT_EQ(g.text(static_cast<int>(i) + 2), record(c.step).lines[i]);
    EXPECT_TRUE(ep->readyToAdvance);
  }
}

TEST(EpisodeFivePlaythrough, Step20StartsItsLinesAtItsOwnTimesAfterTheHiddenSecond) {
  StoryGame g(5);
  const std::int64_t at = script_test::readOnUntilStep(g, 20);
  ASSERT_GT(at, 0);
  g.tickUntilFrame(at + 60 + 60 * 4);  // no touch
  // Lines at 0, 1.2, 1.68 and 2.88 s after the page: the first character one tick later.
  const std::int64_t page = at + 60;
  const std::vector<std::int64_t> firsts{3, 72 + 3, 101 + 3, 173 + 3};
  for (int slot = 1; slot <= 4; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    std::int64_t first = -1;
    for (const auto& e : g.trace->named("text", "node", std::to_string(slot + 1)))
      if (e.frame >= at && !e.text("text").empty()) {
        first = e.frame;
        break;
      }
    EXPECT_EQ(first - page, firsts[static_cast<std::size_t>(slot - 1)]);
    EXPECT_EQ(g.text(slot + 1), record(20).lines[static_cast<std::size_t>(slot - 1)]);
  }
  EXPECT_EQ(script_test::framesOf(g, "effect.play", "h05walk.mp3").back(), at);
}

TEST(EpisodeFivePlaythrough, Step23SkippedBeforeItsDelayShowsTheJapaneseRoomAtOnce) {
  StoryGame g(5);
  const std::int64_t at = script_test::readOnUntilStep(g, 23);
  ASSERT_GT(at, 0);
  EXPECT_EQ(g.background(), "h05flooring.jpg");
  g.tickUntilFrame(at + 59);
  ASSERT_EQ(g.background(), "h05flooring.jpg");
  g.touch();  // at 1.0 s, the second line still typing
  EXPECT_EQ(script_test::framesOf(g, "picture", "h05japaneseroom.jpg"),
            std::vector<std::int64_t>{at + 60});
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(g.text(static_cast<int>(i) + 2), record(23).lines[i]);
  EXPECT_TRUE(g.triangleShown());
  const std::size_t after = g.trace->events.size();
  g.tickUntilFrame(at + 60 * 3);
  EXPECT_EQ(g.episode()->storyStep, 23);
  EXPECT_EQ(script_test::framesOf(g, "picture", "h05japaneseroom.jpg"),
            std::vector<std::int64_t>{at + 60});
  EXPECT_EQ(changesSince(g, after), std::vector<std::string>{}) << "nothing changes at 1.8 s";
}

TEST(EpisodeFivePlaythrough, Step33StopsEveryEffect1_56sAfterItStarts) {
  StoryGame g(5);
  const std::int64_t up = script_test::readOnUntilStep(g, 31);
  const std::int64_t quick = script_test::readOnUntilStep(g, 32);
  const std::int64_t corridor = script_test::readOnUntilStep(g, 33);
  ASSERT_GT(corridor, 0);
  ASSERT_GT(corridor - quick, 166) << "the reader let the quick steps start";
  const std::string upId = playedId(g, "h05up.mp3", up + 58);
  const std::string quickId = playedId(g, "h05quickup.mp3", quick + 166);
  ASSERT_NE(upId, "");
  ASSERT_NE(quickId, "");
  g.tickUntilFrame(corridor + 120);  // no touch
  std::vector<std::int64_t> stops;
  for (const auto& e : g.trace->named("effect.stop"))
    if (e.frame > corridor) stops.push_back(e.frame);
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.front() - corridor, 94);
  EXPECT_TRUE(contains(stoppedAt(g, stops.front()), upId));
  EXPECT_TRUE(contains(stoppedAt(g, stops.front()), quickId));
}

TEST(EpisodeFivePlaythrough, Step33ReachedQuicklyCancelsTheQuickStepsStillWaiting) {
  StoryGame g(5);
  const std::int64_t quick = script_test::readOnUntilStep(g, 32);
  ASSERT_GT(quick, 0);
  const std::int64_t corridor = touchOnTo(g, 33, 4);
  ASSERT_GT(corridor, 0);
  ASSERT_LT(corridor + 94, quick + 166);
  g.tickUntilFrame(quick + 60 * 5);
  EXPECT_EQ(script_test::framesOf(g, "effect.play", "h05quickup.mp3"), std::vector<std::int64_t>{});
}

TEST(EpisodeFivePlaythrough, TheClosingStepWaitsThreeSecondsIgnoringTouchesThenEndsAtTheList) {
  StoryGame g(5);
  const std::int64_t closing = script_test::readOnUntilStep(g, 103);
  ASSERT_GT(closing, 0);
  EpisodeScene* ep = g.episode();
  EXPECT_TRUE(ep->storyFinished);
  for (int tag = 1; tag <= 8; ++tag) EXPECT_FALSE(g.visible(tag)) << "tag " << tag;
  const std::size_t quiet = g.trace->events.size();
  while (g.frame() + 4 < closing + 180) {
    g.touch();
    g.tap({360, 1000});
  }
  EXPECT_EQ(changesSince(g, quiet), std::vector<std::string>{});
  EXPECT_EQ(ep->storyStep, 103);
  g.tickUntilFrame(closing + 181);
  EXPECT_EQ(script_test::framesOf(g, "effect.play", "h05lastwoman.mp3"),
            std::vector<std::int64_t>{closing + 180});
  bool face = false;
  for (const auto& e : g.trace->named("add", "file", "h05womanface2.jpg"))
    face |= e.frame == closing + 180;
  EXPECT_TRUE(face) << "the face comes with the voice";
  for (int i = 0; i < 60 * 10 && g.sceneClass() != "ScenarioSelectScene"; ++i) {
    if (g.episode())
      g.touch();
    else
      g.tick();
  }
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  EXPECT_EQ(g.trace->named("scene").back().frame - closing, 480);
  const std::string voice = playedId(g, "h05lastwoman.mp3", closing + 180);
  for (const auto& e : g.trace->named("effect.stop")) EXPECT_NE(e.text("id"), voice);
}

TEST(EpisodeFivePlaythrough, LeavingWhileTheCallingPlaysLeavesTheMusicBehind) {
  StoryGame g(5);
  const std::int64_t calling = script_test::readOnUntilStep(g, 56);
  ASSERT_GT(calling, 0);
  EXPECT_EQ(script_test::framesOf(g, "music.play", "h05bgmcalling.mp3"),
            std::vector<std::int64_t>{calling});
  EXPECT_TRUE(g.engine->audio().isMusicPlaying());
  g.tick(60);
  g.hostCalls("TitleBack");
  for (int i = 0; i < 10 && g.sceneClass() != "ScenarioSelectScene"; ++i) g.tick();
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  const std::int64_t left = g.trace->named("scene").back().frame;
  std::vector<std::int64_t> stops;
  for (const auto& e : g.trace->named("music.stop"))
    if (e.frame > calling) stops.push_back(e.frame);
  EXPECT_EQ(stops, std::vector<std::int64_t>{left});
  g.tick(300);
  EXPECT_FALSE(g.engine->audio().isMusicPlaying());
}
