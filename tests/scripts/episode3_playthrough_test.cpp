// Episode 3 read from its opening to the episode list by the headless reader, step by step
// against its records; the same episode under awkward touches; and the moments particular to
// its script, each reached by reading on and held against the trace: the seven-line page, the
// window filled line by line, the growing backlog entry, the picture sequence, the close.
#include <gtest/gtest.h>

#include "tests/scripts/playthrough.h"

using namespace scripts;
using game_test::StoryGame;
using game_test::tickFrames;

namespace {

const Script& script() { return *episodeScript(3); }
const ScriptStep& record(int step) { return script().steps[static_cast<std::size_t>(step)]; }

// Reads on to step `step` and starts it with a touch once the step before is complete; the frame
// it ran in, or -1.
std::int64_t readOnAndStart(StoryGame& g, int step) {
  if (!script_test::readOnUntilComplete(g, step - 1)) return -1;
  g.touch();
  return g.stepFrame(step);
}

// The page a step leaves in slots 1 … 7 over what the window held: its lines from its slot on,
// the slots below emptied when it clears.
std::vector<std::string> pageAfter(std::vector<std::string> page, const ScriptStep& step) {
  page.resize(7);
  if (step.clearLines) page.assign(7, "");
  for (std::size_t i = 0; i < step.lines.size(); ++i)
    page[static_cast<std::size_t>(step.startSlot - 1) + i] = step.lines[i];
  return page;
}

std::vector<std::string> slots(StoryGame& g) {
  std::vector<std::string> page = g.page();
  page.resize(7);  // the big line is not used by this episode
  return page;
}

// Text events of the line slots (tags 2 … 8) after frame `after`.
std::vector<engine::TraceEvent> slotTextsAfter(const StoryGame& g, std::int64_t after) {
  std::vector<engine::TraceEvent> out;
  for (const auto& e : g.trace->named("text"))
    if (e.frame > after)
      for (int tag = 2; tag <= 8; ++tag)
        if (e.text("node") == std::to_string(tag)) out.push_back(e);
  return out;
}

}  // namespace

TEST(EpisodeThreePlaythrough, EveryStepRunsAsItsRecordSaysAndTheEpisodeEndsAtTheList) {
  StoryGame g(3);
  const auto seen = script_test::readToTheEnd(g, script());
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  script_test::expectEveryStepAsItsRecordSays(g, script(), seen);
  EXPECT_EQ(g.stepFrame(1), 492);  // by itself, 8.2 s after the scene started
  EXPECT_EQ(g.stepFrame(69) - g.stepFrame(68), 360);
  EXPECT_EQ(seen.back().logCount, 44);
  // The ending: the episode list 15 s after the closing step.
  EXPECT_EQ(g.trace->named("scene").back().frame - g.stepFrame(83), 900);
}

TEST(EpisodeThreePlaythrough, AwkwardTouchesNeverShowALineOutsideItsPage) {
  script_test::expectAwkwardTouchesKeepEveryPageWhole(3, 2003);
}

// Step 7 types seven lines on starts of its own (the gaps after its ten-character third and
// sixth lines are short); a touch at 3.0 s, with three lines typed, completes all seven.
TEST(EpisodeThreePlaythrough, ATouchDuringTheSevenLinePageCompletesAllSeven) {
  StoryGame g(3);
  const std::int64_t at = readOnAndStart(g, 7);
  ASSERT_GE(at, 0);
  g.tickUntilFrame(at + 179);
  // Slots 1 to 3 started at 0, 1.2 and 2.4 s; slot 4 waits for 3.24 s.
  for (const auto& [tag, start] : {std::pair{2, 0}, {3, 72}, {4, 144}}) {
    const auto texts = g.trace->named("text", "node", std::to_string(tag));
    const auto first = std::find_if(texts.begin(), texts.end(), [at](const auto& e) {
      return e.frame >= at && !e.text("text").empty();
    });
    ASSERT_NE(first, texts.end()) << "slot " << tag - 1;
    EXPECT_EQ(first->frame - at, start + tickFrames) << "slot " << tag - 1;
  }
  EXPECT_EQ(g.text(5), "");
  g.touch();  // at 3.0 s
  const std::int64_t touched = at + 180;
  EXPECT_EQ(g.episode()->displayTogetherCode, 8);
  EXPECT_EQ(slots(g), record(7).lines);
  EXPECT_TRUE(g.triangleShown());
  EXPECT_TRUE(g.episode()->readyToAdvance);
  // Nothing types any more: the timers of lines 4 to 7 were cancelled.
  g.tick(6 * 60);
  EXPECT_TRUE(slotTextsAfter(g, touched).empty());
  EXPECT_EQ(slots(g), record(7).lines);
  EXPECT_EQ(g.episode()->storyStep, 7);
}

// Steps 13 to 18 fill the window one slot after another; a skip during step 18 completes its
// own line in slot 7 and nothing else, and the backlog shows the six steps as one entry.
TEST(EpisodeThreePlaythrough, TheWindowFillsToSlotSevenAndTheBacklogKeepsOneEntry) {
  StoryGame g(3);
  ASSERT_TRUE(script_test::readOnUntilComplete(g, 17));
  std::vector<std::string> expected(7, "");
  for (int step = 13; step <= 17; ++step) expected = pageAfter(expected, record(step));
  EXPECT_EQ(slots(g), expected);
  EXPECT_EQ(g.text(8), "");
  g.touch();
  const std::int64_t at = g.stepFrame(18);
  ASSERT_GE(at, 0);
  g.tickUntilFrame(at + 9);
  ASSERT_FALSE(g.episode()->readyToAdvance) << "step 18's line is still typing";
  const std::string typing = g.text(8);
  EXPECT_FALSE(typing.empty());
  EXPECT_NE(typing, record(18).lines[0]);
  g.touch();
  const std::int64_t touched = at + 10;
  EXPECT_EQ(g.episode()->displayTogetherCode, 29);
  expected = pageAfter(expected, record(18));
  EXPECT_EQ(slots(g), expected);
  for (const std::string& line : expected) EXPECT_FALSE(line.empty());
  for (const auto& e : slotTextsAfter(g, touched - 1)) {
    if (e.frame == touched) {
      EXPECT_EQ(e.text("node"), "8") << "the skip wrote another slot";
    }
  }
  EXPECT_TRUE(g.episode()->readyToAdvance);

  // One entry, entry 7, holding the six steps' texts in order.
  EpisodeScene* ep = g.episode();
  EXPECT_EQ(ep->logCount, 7);
  std::string joined = record(13).backlogText;
  for (int step = 14; step <= 18; ++step) {
    const std::string& text = record(step).backlogText;
    ASSERT_TRUE(text.starts_with(joined + "\n")) << "step " << step;
    joined = text;
  }
  EXPECT_EQ(ep->logEntries[7], joined);
  g.hostCalls("logView");
  g.tick();
  ASSERT_TRUE(ep->logViewOpen);
  EXPECT_EQ(g.trace->named("text", "node", "20/19").back().text("text"), joined);
  // The entry before is step 12's page, the one after still blank.
  EXPECT_EQ(ep->logEntries[6], record(12).backlogText);
  EXPECT_EQ(ep->logEntries[8], " \n");
}

// Step 2 adds its two lines at slots 4 and 5 under the first page and rewrites entry 0.
TEST(EpisodeThreePlaythrough, StepTwoAddsItsLinesUnderTheFirstPageAndRewritesEntryZero) {
  StoryGame g(3);
  ASSERT_TRUE(script_test::readOnUntilComplete(g, 1));
  EpisodeScene* ep = g.episode();
  EXPECT_EQ(ep->logEntries[0], record(1).backlogText);
  ASSERT_TRUE(script_test::readOnUntilComplete(g, 2));
  EXPECT_EQ(slots(g), pageAfter(pageAfter({}, record(1)), record(2)));
  EXPECT_EQ(ep->logCount, 0);
  EXPECT_EQ(ep->logEntries[0], record(2).backlogText);
  EXPECT_EQ(record(2).backlogText,
            record(1).backlogText + "\n" + record(2).lines[0] + record(2).lines[1]);
}

// Touches while the pictures of step 68 are shown, two of them in the very frame that starts
// it, change nothing: the pictures follow each other every 2 s, no line comes back, and step 69
// starts by itself 6.0 s after step 68 and types its three lines into the empty window.
TEST(EpisodeThreePlaythrough, ThePictureSequenceIgnoresTouchesAndGoesOnByItself) {
  StoryGame g(3);
  ASSERT_TRUE(script_test::readOnUntilComplete(g, 67));
  script_test::touchTwiceInOneFrame(g);
  const std::int64_t at = g.stepFrame(68);
  ASSERT_GE(at, 0);
  EpisodeScene* ep = g.episode();
  EXPECT_FALSE(g.visible(1));
  const std::vector<std::pair<int, std::string>> pictures{
      {0, "h03rouka.jpg"}, {120, "h03roukakage.jpg"}, {240, "h03rouka.jpg"}, {360, "h03nurse.jpg"}};
  for (const auto& [frame, file] : pictures) {
    while (g.frame() < at + frame) {
      EXPECT_EQ(ep->storyStep, 68) << "frame " << g.frame() - at;
      g.touch();
    }
    EXPECT_EQ(g.background(), file) << frame;
  }
  EXPECT_EQ(g.stepFrame(69), at + 360);
  EXPECT_EQ(g.trace->named("step", "step", "70").size(), 0u);
  for (const auto& e : slotTextsAfter(g, at)) {
    if (e.frame < at + 360) {
      EXPECT_EQ(e.text("text"), "") << "frame " << e.frame - at;
    }
  }
  EXPECT_TRUE(g.visible(1));
  ASSERT_TRUE(script_test::readOnUntilComplete(g, 69));
  EXPECT_EQ(slots(g), pageAfter(std::vector<std::string>(7, ""), record(69)));
}

// The closing step removes the next-page triangle's layer and locks touches; the episode list
// follows 15.0 s later. No reveal tick left from the last page reaches the removed layer, and the
// operations that show or hide the triangle then change nothing.
TEST(EpisodeThreePlaythrough, AfterTheCloseNoTriangleShowsAndTouchesAreIgnored) {
  StoryGame g(3);
  const std::int64_t last = readOnAndStart(g, 82);
  ASSERT_GE(last, 0);
  // While the page's last line types (it starts at 1.2 s), a skip and the advance in one frame:
  // the line's reveal chain, which ends by showing the triangle, still has a tick to come.
  g.tickUntilFrame(last + 75);
  ASSERT_FALSE(g.episode()->readyToAdvance);
  ASSERT_FALSE(g.text(3).empty());
  script_test::touchTwiceInOneFrame(g);
  const std::int64_t at = g.stepFrame(83);
  ASSERT_EQ(at, last + 76);
  EpisodeScene* ep = g.episode();
  EXPECT_EQ(ep->childByTag(EpisodeScene::triangleLayerTag), nullptr);
  EXPECT_EQ(g.trace->named("remove", "node", "18").size(), 1u);
  EXPECT_FALSE(g.visible(1));
  EXPECT_TRUE(ep->storyFinished);
  const bool ready = ep->readyToAdvance;
  ep->TriangleViewVisible();
  ep->TriangleViewInvisible();
  EXPECT_EQ(ep->readyToAdvance, ready);
  const std::size_t steps = g.trace->named("step").size();
  while (g.sceneClass() == "horror03chikakaidan" && g.frame() < at + 60 * 20) {
    if ((g.frame() - at) % 30 == 0) {
      g.touch();
    } else {
      g.tick();
    }
  }
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  EXPECT_EQ(g.trace->named("scene").back().frame - at, 900);
  EXPECT_EQ(g.trace->named("step").size(), steps);
  for (const auto& e : g.trace->events) {
    const std::string node = e.text("node");
    if (e.frame > at && (node == "18" || node.starts_with("18/")))
      ADD_FAILURE() << e.name << " on the removed triangle layer";
  }
}

// Leaving from the host's menu while the closing recollection loops takes its music away too.
TEST(EpisodeThreePlaythrough, LeavingDuringTheLoopedMusicStopsIt) {
  StoryGame g(3);
  ASSERT_TRUE(script_test::readOnUntilComplete(g, 80));
  ASSERT_TRUE(g.engine->audio().isMusicPlaying());
  g.hostCalls("TitleBack");
  g.tick(2);
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  EXPECT_FALSE(g.engine->audio().isMusicPlaying());
}
