// The message window: typing one character per 0.05 s, the line starters and line timers with
// their slots and triangles, completing a run of slots at once, and the edge cases of a chain.
#include <gtest/gtest.h>

#include "tests/game/story_fixture.h"

using game_test::kanji;
using game_test::StoryGame;
using game_test::tickFrames;

namespace {

const scripts::Script noStory = game_test::scriptOf(1, {});

// How many characters of the label are shown.
std::size_t shown(StoryGame& g, int tag) { return game_test::characters(g.text(tag)); }

}  // namespace

TEST(MessageWindow, ALineOf19CharactersTypesInTwentyTicksAndShowsTheTriangleOnTheLast) {
  StoryGame g(1, &noStory);
  g.tick(5);
  EpisodeScene* ep = g.episode();
  const std::int64_t start = g.frame();
  ep->GameSupport1(kanji(19));
  EXPECT_EQ(g.text(2), "");  // the first tick shows nothing
  for (int i = 1; i <= 19; ++i) {
    g.tickUntilFrame(start + i * tickFrames - 1);
    EXPECT_EQ(shown(g, 2), static_cast<std::size_t>(i - 1)) << "just before tick " << i;
    EXPECT_FALSE(g.triangleShown());
    g.tick();
    EXPECT_EQ(shown(g, 2), static_cast<std::size_t>(i)) << "tick " << i;
  }
  // 0.95 s after the start: complete, the triangle shown in the same frame.
  EXPECT_EQ(g.frame() - start, 57);
  EXPECT_TRUE(g.triangleShown());
  EXPECT_TRUE(ep->readyToAdvance);
  EXPECT_EQ(ep->revealPos[1], 57);
  g.tick(30);
  EXPECT_EQ(ep->revealPos[1], 57);  // the chain has ended
}

TEST(MessageWindow, EachStarterFillsItsOwnSlotAndOnlyThePlainOnesEndThePage) {
  struct Case {
    void (EpisodeScene::*start)(std::string);
    int tag;
    bool endsPage;
  };
  const Case cases[] = {
      {&EpisodeScene::GameSupport1, 2, true},
      {&EpisodeScene::GameSupport2, 3, true},
      {&EpisodeScene::GameSupport3, 4, true},
      {&EpisodeScene::GameSupport4, 5, true},
      {&EpisodeScene::GameSupport5, 6, true},
      {&EpisodeScene::GameSupport6, 7, true},
      {&EpisodeScene::GameSupport7, 8, true},
      {&EpisodeScene::GameSupport1_no_triangle, 2, false},
      {&EpisodeScene::GameSupport2_no_triangle, 3, false},
      {&EpisodeScene::GameSupport3_no_triangle, 4, false},
      {&EpisodeScene::GameSupport4_no_triangle, 5, false},
      {&EpisodeScene::GameSupport5_no_triangle, 6, false},
      {&EpisodeScene::GameSupport6_no_triangle, 7, false},
      {&EpisodeScene::GameSupport1_bugsize, 9, true},
  };
  for (const Case& c : cases) {
    StoryGame g(1, &noStory);
    g.tick(5);
    EpisodeScene* ep = g.episode();
    (ep->*c.start)(kanji(2));
    g.tick(2 * tickFrames);
    for (int tag = 2; tag <= 9; ++tag)
      EXPECT_EQ(g.text(tag), tag == c.tag ? kanji(2) : "") << "tag " << c.tag << " / " << tag;
    EXPECT_EQ(g.triangleShown(), c.endsPage) << "tag " << c.tag;
    EXPECT_EQ(ep->readyToAdvance, c.endsPage) << "tag " << c.tag;
  }
}

TEST(MessageWindow, EachLineTimerStartsItsSlotsQueuedLineAndKeepsTheQueue) {
  struct Case {
    void (EpisodeScene::*timer)(float);
    int slot;
    bool endsPage;
  };
  const Case cases[] = {
      {&EpisodeScene::NextLine1, 2, true}, {&EpisodeScene::NextLine2, 2, false},
      {&EpisodeScene::NextLine3, 3, true}, {&EpisodeScene::NextLine34, 3, false},
      {&EpisodeScene::NextLine4, 4, true}, {&EpisodeScene::NextLine45, 4, false},
      {&EpisodeScene::NextLine5, 5, true}, {&EpisodeScene::NextLine56, 5, false},
      {&EpisodeScene::NextLine6, 6, true}, {&EpisodeScene::NextLine67, 6, false},
      {&EpisodeScene::NextLine7, 7, true},
  };
  for (const Case& c : cases) {
    StoryGame g(1, &noStory);
    g.tick(5);
    EpisodeScene* ep = g.episode();
    for (int slot = 2; slot <= 7; ++slot) ep->queuedLine[slot] = kanji(slot, "\xE5\x8F\xB0");  // 台
    (ep->*c.timer)(0.5f);
    g.tick(10 * tickFrames);
    for (int slot = 1; slot <= 7; ++slot)
      EXPECT_EQ(g.text(slot + 1), slot == c.slot ? ep->queuedLine[slot] : "")
          << "slot " << c.slot << " / " << slot;
    EXPECT_EQ(ep->lineText[c.slot], ep->queuedLine[c.slot]);
    EXPECT_EQ(ep->queuedLine[c.slot], kanji(c.slot, "\xE5\x8F\xB0"));
    EXPECT_EQ(g.triangleShown(), c.endsPage) << "slot " << c.slot;
  }
}

TEST(MessageWindow, CompletingARunWritesItsSlotsWholeAndLeavesThePendingTickHarmless) {
  StoryGame g(1, &noStory);
  g.tick(5);
  EpisodeScene* ep = g.episode();
  ep->GameSupport1_no_triangle(kanji(10));
  g.tick(2 * tickFrames + 1);  // slot 1 shows 2 characters, a tick is pending
  ep->queuedLine[2] = kanji(4, "\xE5\x8F\xB0");
  ep->DisplayedTogether12(ep->lineText[1], ep->queuedLine[2]);
  EXPECT_EQ(g.text(2), kanji(10));
  EXPECT_EQ(g.text(3), kanji(4, "\xE5\x8F\xB0"));
  EXPECT_EQ(ep->revealPos[1], 30);
  EXPECT_EQ(ep->revealPos[2], 12);
  EXPECT_TRUE(g.triangleShown());
  const std::size_t textEvents = g.trace->named("text", "node", "2").size();
  g.tick(10 * tickFrames);
  // Slot 1's last tick sets the same whole text (no change); slot 2 never starts a chain.
  EXPECT_EQ(g.trace->named("text", "node", "2").size(), textEvents);
  EXPECT_EQ(g.text(3), kanji(4, "\xE5\x8F\xB0"));
  EXPECT_EQ(ep->lineText[2], "");

  ep->DisplayedBigTogether(kanji(5));
  EXPECT_EQ(g.text(9), kanji(5));
  EXPECT_EQ(ep->revealPos[1], 15);
}

TEST(MessageWindow, EdgesOfTheRevealChain) {
  {  // An empty text shows the triangle at once.
    StoryGame g(1, &noStory);
    g.tick(5);
    g.episode()->GameSupport4("");
    EXPECT_TRUE(g.triangleShown());
    EXPECT_TRUE(g.episode()->readyToAdvance);
  }
  {  // A position left from before shows that many bytes at once and types on from there.
    StoryGame g(1, &noStory);
    g.tick(5);
    g.episode()->revealPos[3] = 9;
    g.episode()->GameSupport3(kanji(5));
    EXPECT_EQ(shown(g, 4), 3u);
    g.tick(tickFrames);
    EXPECT_EQ(shown(g, 4), 4u);
  }
  {  // A length that is not a multiple of 3: the last tick shows everything and ends.
    StoryGame g(1, &noStory);
    g.tick(5);
    g.episode()->GameSupport2(kanji(2) + "!");
    g.tick(3 * tickFrames);
    EXPECT_EQ(g.text(3), kanji(2) + "!");
    EXPECT_TRUE(g.triangleShown());
  }
  {  // Emptied labels while a chain is pending: the next tick writes the partial text back.
    StoryGame g(1, &noStory);
    g.tick(5);
    g.episode()->GameSupport1(kanji(6));
    g.tick(2 * tickFrames);
    g.episode()->fontAllClean();
    EXPECT_EQ(g.text(2), "");
    g.tick(tickFrames);
    EXPECT_EQ(shown(g, 2), 3u);
  }
}

TEST(MessageWindow, TriangleShowsInWhicheverPhaseOfItsBlinkAndBlinksOnWhileHidden) {
  StoryGame g(1, &noStory);
  g.tick(5);
  EpisodeScene* ep = g.episode();
  engine::Node* triangle = ep->childByTag(18)->childByTag(10);
  ep->TriangleViewVisible();
  ep->TriangleViewVisible();
  EXPECT_TRUE(ep->readyToAdvance);
  ep->TriangleViewInvisible();
  ep->TriangleViewInvisible();
  EXPECT_FALSE(ep->readyToAdvance);
  EXPECT_FALSE(g.triangleShown());
  // The blink goes on under the hidden layer: hidden in the first half of each second.
  g.tickUntilFrame(60 + 10);
  EXPECT_FALSE(triangle->isVisible());
  g.tickUntilFrame(60 + 40);
  EXPECT_TRUE(triangle->isVisible());
}
