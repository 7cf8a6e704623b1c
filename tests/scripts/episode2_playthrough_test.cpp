// Episode 2 read from its opening to the episode list by the headless reader, step by step
// against its records; the same episode under awkward touches; and the moments particular to
// its script, each reached by reading on and held against the trace: the first page coming by
// itself, the four quick pages on the stairs, the outcry kept whole in the backlog, the picture
// step and the touch that leaves it, the touches the ending ignores.
#include <gtest/gtest.h>

#include <set>

#include "cli/reader.h"
#include "tests/scripts/playthrough.h"

using namespace scripts;
using game_test::firstStepFrame;
using game_test::StoryGame;
using game_test::tickFrames;

namespace {

const Script& script() { return *episodeScript(2); }
const ScriptStep& record(int step) { return script().steps[static_cast<std::size_t>(step)]; }

// Events named `event` from frame `from` on (to the end if `to` is -1, else before `to`).
std::vector<engine::TraceEvent> eventsBetween(const StoryGame& g, const std::string& event,
                                              std::int64_t from, std::int64_t to = -1) {
  std::vector<engine::TraceEvent> out;
  for (const auto& e : g.trace->named(event))
    if (e.frame >= from && (to < 0 || e.frame < to)) out.push_back(e);
  return out;
}

// Frame in which label `tag` first showed a character at or after `from`, or -1.
std::int64_t firstShownFrom(const StoryGame& g, int tag, std::int64_t from) {
  for (const auto& e : eventsBetween(g, "text", from))
    if (e.text("node") == std::to_string(tag) && !e.text("text").empty()) return e.frame;
  return -1;
}

const std::vector<std::string> noText(8, "");

}  // namespace

TEST(EpisodeTwoPlaythrough, EveryStepRunsAsItsRecordSaysAndTheEpisodeEndsAtTheList) {
  StoryGame g(2);
  const auto seen = script_test::readToTheEnd(g, script());
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  script_test::expectEveryStepAsItsRecordSays(g, script(), seen);
  EXPECT_EQ(g.stepFrame(1), 492);  // by itself, 8.2 s after the scene started
  EXPECT_EQ(seen.back().logCount, 83);
  // The ending: the episode list 7 s after the closing step.
  EXPECT_EQ(g.trace->named("scene").back().frame - g.stepFrame(84), 420);
}

TEST(EpisodeTwoPlaythrough, AwkwardTouchesNeverShowALineOutsideItsPage) {
  script_test::expectAwkwardTouchesKeepEveryPageWhole(2, 1002);
}

// Nobody touches but once, during the title: step 1 comes 6 s after step 0 with the window
// and the banner, its four lines start at 0, 1.2, 2.4 and 3.6 s, and the triangle shows when
// the fourth (11 characters) is typed.
TEST(EpisodeTwoPlaythrough, TheFirstPageComesByItselfAndTypesItsLinesOnTheStandardStarts) {
  StoryGame g(2);
  ASSERT_EQ(g.runUntilStep(0), firstStepFrame);
  g.tickUntilFrame(firstStepFrame + 180);
  g.touch();  // during the title's fade: code 1, not ready
  EXPECT_EQ(g.episode()->storyStep, 0);
  const std::int64_t at = g.runUntilStep(1);
  ASSERT_EQ(at, firstStepFrame + 360);
  EXPECT_EQ(g.trace->named("ad", "op", "showBanner").back().frame, at);
  const auto panel = g.trace->named("visible", "node", "1");
  ASSERT_FALSE(panel.empty());
  EXPECT_EQ(panel.back().frame, at);
  EXPECT_EQ(panel.back().text("on"), "true");
  const std::int64_t typed = at + 216 + 11 * tickFrames;
  g.tickUntilFrame(typed + 60);
  for (int line = 1; line <= 4; ++line)
    EXPECT_EQ(firstShownFrom(g, line + 1, at) - at, 72 * (line - 1) + tickFrames)
        << "line " << line;
  const auto shown = eventsBetween(g, "visible", at);
  std::vector<std::int64_t> triangle;
  for (const auto& e : shown)
    if (e.text("node") == "18" && e.text("on") == "true") triangle.push_back(e.frame);
  EXPECT_EQ(triangle, std::vector<std::int64_t>{typed})
      << "shown once, when the last line is typed";
  EXPECT_TRUE(g.episode()->readyToAdvance);
  std::vector<std::string> page(record(1).lines);
  page.resize(8);
  EXPECT_EQ(g.page(), page);
  EXPECT_EQ(g.episode()->logEntries[0], record(1).backlogText);
}

// Steps 53 to 56 read as fast as a finger goes (a skip and an advance each): each page's effect
// starts in its own step and none is stopped, so the four play over one another.
TEST(EpisodeTwoPlaythrough, TheFourQuickPagesOnTheStairsPlayTheirEffectsOverEachOther) {
  StoryGame g(2);
  const std::int64_t from = script_test::readOnUntilStep(g, 53);
  ASSERT_GE(from, 0);
  for (int step = 53; step <= 56; ++step) {
    ASSERT_EQ(g.episode()->storyStep, step);
    EXPECT_FALSE(g.episode()->readyToAdvance) << "step " << step << " is still typing";
    g.touch();  // completes the page
    EXPECT_EQ(g.page()[0], record(step).lines[0]);
    g.touch();  // moves on
  }
  EXPECT_EQ(g.episode()->storyStep, 57);
  const std::int64_t to = g.stepFrame(57);
  EXPECT_LE(to - from, 16);
  std::set<std::string> ids;
  for (int step = 53; step <= 56; ++step) {
    const auto played = eventsBetween(g, "effect.play", g.stepFrame(step), g.stepFrame(step) + 1);
    ASSERT_EQ(played.size(), 1u) << "step " << step;
    EXPECT_EQ(played[0].text("file"), record(step).effect) << "step " << step;
    ids.insert(played[0].text("id"));
  }
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_TRUE(eventsBetween(g, "effect.stop", from, to + 1).empty());
  // The four ids are the last four the scene keeps for stopping.
  const auto& kept = g.episode()->playingEffects;
  ASSERT_GE(kept.size(), 4u);
  for (std::size_t i = kept.size() - 4; i < kept.size(); ++i)
    EXPECT_TRUE(ids.contains(std::to_string(kept[i])));
}

// The backlog opened on step 48 shows the whole outcry, longer than the five lines of its page.
TEST(EpisodeTwoPlaythrough, TheBacklogOnStepFortyEightShowsTheWholeOutcry) {
  StoryGame g(2);
  ASSERT_GE(script_test::readOnUntilStep(g, 48), 0);
  g.hostCalls("logView");
  g.tick();
  ASSERT_TRUE(g.episode()->logViewOpen);
  const auto shown = g.trace->named("text", "node", "20/19");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text("text"), record(48).backlogText);
  std::size_t pageBytes = 0;
  for (const std::string& line : record(48).lines) pageBytes += line.size();
  EXPECT_GT(record(48).backlogText.size(), pageBytes + 1);
}

// Step 79 hides the panel over the dark room: no window, no text, no triangle, and the step is
// ready at once. A touch above the window's area does nothing; one touch on it runs step 80,
// which brings the window back over the face.
TEST(EpisodeTwoPlaythrough, ThePictureStepShowsNoWindowAndOneTouchOnItsAreaGoesToTheFace) {
  StoryGame g(2);
  const std::int64_t at = script_test::readOnUntilStep(g, 79);
  ASSERT_GE(at, 0);
  g.tickUntilFrame(at + 30);
  EXPECT_FALSE(g.visible(EpisodeScene::messageWindowTag));
  EXPECT_EQ(g.page(), noText);
  EXPECT_FALSE(g.triangleShown());
  EXPECT_TRUE(g.episode()->readyToAdvance);
  EXPECT_EQ(g.background(), "bg_black.png");
  g.touch({360, 1000});
  EXPECT_EQ(g.episode()->storyStep, 79);
  g.touch();
  const std::int64_t face = g.stepFrame(80);
  ASSERT_GE(face, 0);
  EXPECT_EQ(g.episode()->storyStep, 80);
  EXPECT_TRUE(g.visible(EpisodeScene::messageWindowTag));
  EXPECT_EQ(g.background(), "h02kao.jpg");
  const auto played = eventsBetween(g, "effect.play", face, face + 1);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].text("file"), "h02kimoi.ogg");
  g.tick(60);
  EXPECT_EQ(g.text(2), record(80).lines[0]);
  EXPECT_EQ(g.episode()->storyStep, 80);
}

// After the closing step every touch is ignored: no step runs, the window stays hidden and
// empty; the laugh and the credits come at once and the episode list 7 s later.
TEST(EpisodeTwoPlaythrough, AfterTheClosingStepTouchesChangeNothingAndTheListFollowsInSeconds) {
  StoryGame g(2);
  const std::int64_t closing = script_test::readOnUntilStep(g, 84);
  ASSERT_GE(closing, 0);
  const auto laugh = eventsBetween(g, "effect.play", closing, closing + 1);
  ASSERT_EQ(laugh.size(), 1u);
  EXPECT_EQ(laugh[0].text("file"), "h02waraigoe.ogg");
  EXPECT_EQ(eventsBetween(g, "add", closing, closing + 1).back().text("file"), "h02credit.jpg");
  while (g.frame() + 4 < closing + 420) {
    ASSERT_EQ(g.episode()->storyStep, 84);
    EXPECT_FALSE(g.visible(EpisodeScene::messageWindowTag));
    EXPECT_EQ(g.page(), noText);
    g.touch();
    g.touch({360, 1000});
  }
  EXPECT_EQ(g.trace->named("step").back().text("step"), "84");
  g.tickUntilFrame(closing + 430);
  EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
  EXPECT_EQ(g.trace->named("scene").back().frame - closing, 420);
}
