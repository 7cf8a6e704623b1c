// Touches on an episode: the begin handler's checks in their order, the skip with every code of
// the table, the advance, backlog paging by drags, and the reveal ticks a skip leaves behind.
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/story_fixture.h"

using game_test::kanji;
using game_test::scriptOf;
using game_test::StoryGame;
using game_test::tickFrames;
using game_test::windowCentre;

namespace {

const scripts::Script noStory = scriptOf(1, {});

std::string typing(int slot) { return kanji(slot, "\xE7\xB7\x9A"); }   // 線
std::string waiting(int slot) { return kanji(slot, "\xE5\xBE\x85"); }  // 待

engine::Touch touchAt(engine::Point p) { return engine::Touch{0, p, p, p}; }

}  // namespace

TEST(TouchInput, EverySkipCodeCompletesItsSlotsFromTheTypingAndTheWaitingTexts) {
  // code → first and last slot (0: the big line; -1: nothing)
  struct Case {
    int episode, code, first, last;
  };
  std::vector<Case> cases;
  int code = 2;
  for (int first = 1; first <= 7; ++first)
    for (int last = first; last <= 7; ++last) cases.push_back({1, code++, first, last});
  cases.push_back({1, 30, 0, 0});
  for (int none : {0, 1, 31, 32, -5}) cases.push_back({1, none, -1, -1});
  for (const Case& c : cases) {
    StoryGame g(c.episode, &noStory);
    g.tick(5);
    EpisodeScene* ep = g.episode();
    for (int slot = 1; slot <= 7; ++slot) {
      ep->lineText[slot] = typing(slot);
      ep->queuedLine[slot] = waiting(slot);
    }
    ep->displayTogetherCode = c.code;
    g.touch();
    std::vector<std::string> expected(8, "");
    if (c.first == 0) expected[7] = typing(1);
    for (int slot = c.first; c.first > 0 && slot <= c.last; ++slot)
      expected[slot - 1] = slot == c.first ? typing(slot) : waiting(slot);
    EXPECT_EQ(g.page(), expected) << "code " << c.code;
    EXPECT_EQ(ep->readyToAdvance, c.first >= 0) << "code " << c.code;
    EXPECT_EQ(g.triangleShown(), c.first >= 0) << "code " << c.code;
    EXPECT_EQ(ep->storyStep, 0) << "a skip never advances";
  }
}

TEST(TouchInput, TheBeginHandlersChecksApplyInTheirOrder) {
  struct Case {
    const char* what;
    std::function<void(EpisodeScene&)> setUp;
    engine::Point at;
    bool claimed;
    int step;          // storyStep afterwards
    bool completed;    // slot 1 shows its whole text
    bool windowShown;  // the panel is visible afterwards
  };
  auto typingPage = [](EpisodeScene& ep) {
    ep.lineText[1] = typing(3);
    ep.displayTogetherCode = 2;
  };
  const Case cases[] = {
      {"finished story",
       [&](EpisodeScene& ep) {
         typingPage(ep);
         ep.readyToAdvance = true;
         ep.storyFinished = true;
       },
       windowCentre, false, 0, false, false},
      {"step at the step count",
       [&](EpisodeScene& ep) {
         ep.readyToAdvance = true;
         ep.storyStep = 88;
       },
       windowCentre, false, 88, false, false},
      {"hidden window: only shown again",
       [&](EpisodeScene& ep) {
         typingPage(ep);
         ep.readyToAdvance = true;
         ep.messageHidden = true;
       },
       windowCentre, false, 0, false, true},
      {"backlog open: claimed, nothing else",
       [&](EpisodeScene& ep) {
         typingPage(ep);
         ep.readyToAdvance = true;
         ep.logViewOpen = true;
       },
       windowCentre, true, 0, false, false},
      {"ready, on the window: advance", [](EpisodeScene& ep) { ep.readyToAdvance = true; },
       windowCentre, true, 1, false, true},
      {"ready, on the window's lower left corner: advance",
       [](EpisodeScene& ep) { ep.readyToAdvance = true; },
       {18, 112.64f},
       true,
       1,
       false,
       true},
      {"ready, above the window: claimed, nothing",
       [](EpisodeScene& ep) { ep.readyToAdvance = true; },
       {360, 500},
       true,
       0,
       false,
       false},
      {"typing, on the window: skip", typingPage, windowCentre, true, 0, true, false},
      {"typing, beside the window: nothing", typingPage, {10, 300}, true, 0, false, false},
      {"typing, skip disabled: claimed, nothing",
       [&](EpisodeScene& ep) {
         typingPage(ep);
         ep.skipEnabled = false;
       },
       windowCentre, true, 0, false, false},
  };
  for (const Case& c : cases) {
    StoryGame g(1, &noStory);
    g.tick(5);
    EpisodeScene* ep = g.episode();
    c.setUp(*ep);
    engine::Touch t = touchAt(c.at);
    EXPECT_EQ(ep->onTouchBegan(t), c.claimed) << c.what;
    EXPECT_EQ(ep->storyStep, c.step) << c.what;
    EXPECT_EQ(g.text(2) == typing(3), c.completed) << c.what;
    EXPECT_EQ(g.visible(1), c.windowShown) << c.what;
    EXPECT_FALSE(ep->messageHidden) << c.what;
    if (c.claimed) {
      EXPECT_EQ(ep->lastTouchY, static_cast<int>(c.at.y)) << c.what;
    }
  }
}

TEST(TouchInput, AnAdvanceResetsEveryRevealPositionAndShowsTheWindowExceptOnTheLastStep) {
  StoryGame g(1, &noStory);
  g.tick(5);
  EpisodeScene* ep = g.episode();
  ep->revealPos = {0, 9, 9, 9, 9, 9, 9, 9};
  ep->readyToAdvance = true;
  ep->TriangleViewVisible();
  g.touch();
  EXPECT_EQ(ep->storyStep, 1);
  EXPECT_EQ(ep->revealPos, (std::array<int, 8>{}));
  EXPECT_FALSE(ep->readyToAdvance);
  EXPECT_FALSE(g.triangleShown());
  EXPECT_TRUE(g.visible(1));

  // From the last step (87 of 88) the window stays as it is.
  ep->hiddenMessage();
  ep->storyStep = 86;
  ep->readyToAdvance = true;
  g.touch();
  EXPECT_EQ(ep->storyStep, 87);
  EXPECT_TRUE(g.visible(1));  // 86 is below 87: shown
  ep->hiddenMessage();
  ep->readyToAdvance = true;
  g.touch();
  EXPECT_EQ(ep->storyStep, 88);
  EXPECT_FALSE(g.visible(1));
  // At the step count every touch is refused.
  ep->readyToAdvance = true;
  g.touch();
  EXPECT_EQ(ep->storyStep, 88);
}

TEST(TouchInput, HiddenWindowTheFirstTouchShowsItAndTheSecondAdvances) {
  StoryGame g(1, &noStory);
  g.tick(5);
  EpisodeScene* ep = g.episode();
  ep->messagelayerVisible();
  ep->readyToAdvance = true;
  ep->TriangleViewVisible();
  g.hostCalls("hiddeMessage");
  g.tick();
  EXPECT_FALSE(g.visible(1));
  EXPECT_FALSE(g.triangleShown());
  g.touch({100, 1200});  // anywhere
  EXPECT_TRUE(g.visible(1));
  EXPECT_TRUE(g.visible(2));
  EXPECT_FALSE(g.triangleShown());  // the triangle comes back only with the next page
  EXPECT_TRUE(ep->readyToAdvance);
  EXPECT_EQ(ep->storyStep, 0);
  g.touch();
  EXPECT_EQ(ep->storyStep, 1);
}

TEST(TouchInput, DragsPageTheBacklogOnceTheyHaveCoveredMoreThan100Points) {
  StoryGame g(1, &noStory);
  g.tick(5);
  EpisodeScene* ep = g.episode();
  for (int i = 0; i <= 5; ++i) ep->logEntries[static_cast<std::size_t>(i)] = kanji(i + 1);
  ep->logCount = 5;
  g.hostCalls("logView");
  g.tick();
  ASSERT_TRUE(ep->logViewOpen);
  auto shownEntry = [&] {
    return dynamic_cast<engine::Label*>(ep->childByTag(20)->childByTag(19))->text();
  };
  EXPECT_EQ(shownEntry(), kanji(6));
  auto& d = g.director();
  auto move = [&](float y) {
    d.queueTouch(engine::TouchPhase::moved, 0, {360, y});
    g.tick();
  };
  d.queueTouch(engine::TouchPhase::began, 0, {360, 800});
  g.tick();
  EXPECT_EQ(ep->storyStep, 0);
  move(900);  // up at the newest entry: stays
  EXPECT_EQ(ep->logCursor, 5);
  move(699);  // 201 down from 900: one older
  EXPECT_EQ(ep->logCursor, 4);
  EXPECT_EQ(shownEntry(), kanji(5));
  move(599);  // exactly 100 from 699: nothing
  EXPECT_EQ(ep->logCursor, 4);
  move(598);  // 101: one older
  EXPECT_EQ(ep->logCursor, 3);
  move(1000);  // a long jump up still turns one page
  EXPECT_EQ(ep->logCursor, 4);
  for (float y : {400.0f, 299.0f, 198.0f, 97.0f, -4.0f}) move(y);
  EXPECT_EQ(ep->logCursor, 0);  // never below the first entry
  d.queueTouch(engine::TouchPhase::ended, 0, {360, 0});
  g.tick();

  // A slow drag of 350 points down, a point per move: three pages.
  ep->logCursor = 5;
  d.queueTouch(engine::TouchPhase::began, 0, {360, 1000});
  g.tick();
  for (int y = 999; y >= 650; --y) move(static_cast<float>(y));
  EXPECT_EQ(ep->logCursor, 2);
  EXPECT_EQ(ep->lastTouchY, 697);
  d.queueTouch(engine::TouchPhase::ended, 0, {360, 650});
  g.tick();
  // Drags with the backlog closed do nothing.
  ep->batunow();
  d.queueTouch(engine::TouchPhase::began, 0, {360, 1000});
  g.tick();
  move(500);
  EXPECT_EQ(ep->logCursor, 2);
}

// After a skip, the line that was typing still has one tick pending. An advance in that
// moment must not let it type the old line over the new page, nor double a new line's speed.
TEST(TouchInput, ATickLeftOverFromASkippedPageDoesNotReachTheNextPage) {
  using namespace scripts;
  const std::string oldLine = kanji(12, "\xE6\x97\xA7");  // 旧
  const std::string newLine = kanji(12, "\xE6\x96\xB0");  // 新
  const Script script = scriptOf(
      1, {page(4, "", {kanji(3), kanji(3), oldLine}), page(2, "", {newLine}), page(2, "", {"x"})});
  // New page in the same slot as the pending tick (slot 1) and in another slot (slot 3).
  for (int typingSlot : {1, 3}) {
    StoryGame g(1, &script);
    g.runUntilStep(0);
    EpisodeScene* ep = g.episode();
    if (typingSlot == 3) g.tick(static_cast<int>(2.4 * 60) + 2 * tickFrames);
    g.touch();  // skip: lines 1–3 whole
    ASSERT_TRUE(ep->readyToAdvance);
    ASSERT_EQ(g.text(4), oldLine);
    g.touch();  // advance at once, while the skipped line's tick is pending
    ASSERT_EQ(ep->storyStep, 1);
    const std::int64_t start = g.frame() - 1;  // the advance's frame
    for (int k = 1; k <= 12; ++k) {
      g.tickUntilFrame(start + k * tickFrames);
      EXPECT_EQ(g.text(2), kanji(k, "\xE6\x96\xB0")) << "slot " << typingSlot << " tick " << k;
      EXPECT_EQ(g.text(4), "") << "slot " << typingSlot << " tick " << k;
    }
  }
}

TEST(TouchInput, EpisodeFivesCode31ShowsTheDelayedPictureAtOnceAndNotAgainLater) {
  using namespace scripts;
  std::vector<std::string> six(6, kanji(4));
  const Script script = scriptOf(
      5, {page(31, "", six).showing("h05flooring.jpg").showingLater(1.8f, "h05japaneseroom.jpg")});
  {
    StoryGame g(5, &script);
    const std::int64_t step = g.runUntilStep(0);
    EXPECT_EQ(g.background(), "h05flooring.jpg");
    g.tickUntilFrame(step + 30);
    g.touch();
    EXPECT_EQ(g.background(), "h05japaneseroom.jpg");
    EXPECT_EQ(g.page(), (std::vector<std::string>{kanji(4), kanji(4), kanji(4), kanji(4), kanji(4),
                                                  kanji(4), "", ""}));
    EXPECT_TRUE(g.episode()->readyToAdvance);
    const std::size_t pictures = g.trace->named("picture", "node", "0").size();
    g.tickUntilFrame(step + 4 * 60);
    EXPECT_EQ(g.trace->named("picture", "node", "0").size(), pictures);
  }

  // Without the skip the second picture comes 1.8 s after the step.
  StoryGame late(5, &script);
  const std::int64_t at = late.runUntilStep(0);
  late.tickUntilFrame(at + 107);
  EXPECT_EQ(late.background(), "h05flooring.jpg");
  late.tick();
  EXPECT_EQ(late.background(), "h05japaneseroom.jpg");
}
