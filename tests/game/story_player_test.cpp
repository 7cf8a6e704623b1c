// GameStory running step records: the opening, pages with their line timers, added lines, big
// lines, picture steps, the backlog modes, the order of a record's operations, music, and the
// timed kinds of the later episodes, each with a small script of its own.
#include <gtest/gtest.h>

#include "tests/game/story_fixture.h"

using namespace scripts;
using game_test::firstStepFrame;
using game_test::kanji;
using game_test::scriptOf;
using game_test::StoryGame;
using game_test::tickFrames;

namespace {

// Frame in which the label `tag` first showed a character, or -1.
std::int64_t firstShown(const StoryGame& g, int tag) {
  // Emptying a label is traced as a text event as well, so events with an empty text are passed
  // over until one carries a character.
  for (const auto& e : g.trace->named("text", "node", std::to_string(tag)))
    if (!e.text("text").empty()) return e.frame;
  return -1;
}

// Builds a text that tells which line wrote it: line n is its numeral repeated, so line(2, 3) is
// three characters and nine bytes. n must be 1 to 7, because n - 1 indexes the table directly.
std::string line(int n, int chars) {
  static const char* marks[] = {"\xE4\xB8\x80", "\xE4\xBA\x8C", "\xE4\xB8\x89", "\xE5\x9B\x9B",
                                "\xE4\xBA\x94", "\xE5\x85\xAD", "\xE4\xB8\x83"};  // 一 … 七
  return kanji(chars, marks[n - 1]);
}

}  // namespace

// The touch in the middle proves that only the timer moves the opening on. Step 0 runs at frame
// 132, and 360 frames later, at frame 492 (8.2 s), step 1 starts with no input.
TEST(StoryPlayer, TheOpeningFadesTheTitleAndStartsStepOneByItselfSixSecondsLater) {
  const Script script = scriptOf(1, {opening("h01top.jpg"), firstPage(2, "", {line(1, 4)})});
  StoryGame g(1, &script);
  EXPECT_EQ(g.runUntilStep(0), firstStepFrame);
  EXPECT_EQ(g.episode()->displayTogetherCode, 1);
  const auto added = g.trace->named("add", "file", "h01top.jpg");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].text("z"), "1");
  g.touch();  // code 1 and not ready: nothing
  EXPECT_EQ(g.episode()->storyStep, 0);
  // 5 s fade and 1 s wait: step 1 at 8.2 s with the banner and the panel.
  EXPECT_EQ(g.runUntilStep(1), firstStepFrame + 360);
  EXPECT_TRUE(g.visible(1));
  EXPECT_EQ(g.trace->named("ad", "op", "showBanner").back().frame, firstStepFrame + 360);
  // The title is looked up by the node recorded when it was added, so this counts the removal of
  // that very sprite.
  EXPECT_EQ(g.trace->named("remove", "node", added[0].text("node")).size(), 1u);
  // An unwritten entry holds a space and a newline, as the backlog mode test shows. The empty
  // string here therefore means that the first page wrote its own empty entry at index 0, without
  // moving the count.
  EXPECT_EQ(g.episode()->logEntries[0], "");
  EXPECT_EQ(g.episode()->logCount, 0);
}

// Runs the same script twice, once left alone to measure the timers and once touched halfway. A
// 19-character line needs 19 * 3 = 57 frames and the next one starts after 72, so each line is
// complete before its successor begins.
TEST(StoryPlayer, APageStartsItsLinesOnTheirTimersAndASkipCancelsTheRest) {
  const Script script =
      scriptOf(1, {page(5, "", {line(1, 19), line(2, 19), line(3, 19), line(4, 8)})});
  {
    StoryGame g(1, &script);
    const std::int64_t step = g.runUntilStep(0);
    g.tick(6 * 60);
    // Lines start at 0, 1.2, 2.4 and 3.6 s; the first character shows one tick later.
    EXPECT_EQ(firstShown(g, 2) - step, tickFrames);
    EXPECT_EQ(firstShown(g, 3) - step, 72 + tickFrames);
    EXPECT_EQ(firstShown(g, 4) - step, 144 + tickFrames);
    EXPECT_EQ(firstShown(g, 5) - step, 216 + tickFrames);
    // The triangle shows when the fourth line is typed, not before.
    const auto shown = g.trace->named("visible", "node", "18");
    ASSERT_FALSE(shown.empty());
    // The last visibility change of the triangle layer falls at 216 + 8 * 3 = 240 frames: the
    // fourth line's start plus its eight characters.
    EXPECT_EQ(shown.back().frame - step, 216 + 8 * tickFrames);
    EXPECT_EQ(g.episode()->displayTogetherCode, 5);
  }
  {
    StoryGame g(1, &script);
    const std::int64_t step = g.runUntilStep(0);
    g.tickUntilFrame(step + 119);
    g.touch();  // at 2.0 s
    EXPECT_EQ(g.page(), (std::vector<std::string>{line(1, 19), line(2, 19), line(3, 19), line(4, 8),
                                                  "", "", "", ""}));
    EXPECT_TRUE(g.episode()->readyToAdvance);
    // Label 5 belongs to slot 4, whose timer was due at frame 216 of the step. Waiting another 180
    // frames from about frame 120 goes well past that moment.
    const std::size_t slot4 = g.trace->named("text", "node", "5").size();
    g.tick(3 * 60);
    EXPECT_EQ(g.trace->named("text", "node", "5").size(), slot4) << "a cancelled line started";
  }
}

TEST(StoryPlayer, LineTimersAreNamedAfterTheirSlotAndWhetherTheyEndThePage) {
  // Six lines from slot 1, and two lines added at slots 6 and 7.
  const Script script = scriptOf(
      1,
      {page(7, "", {line(1, 2), line(2, 2), line(3, 2), line(4, 2), line(5, 2), line(6, 2)}),
       page(8, "",
            {line(1, 2), line(2, 2), line(3, 2), line(4, 2), line(5, 2), line(6, 2), line(7, 2)})});
  StoryGame g(1, &script);
  g.runUntilStep(0);
  EpisodeScene* ep = g.episode();
  // The names are irregular: NextLine2 fills slot 2 without ending the page, while NextLine1 fills
  // the same slot and ends it. From slot 3 on, the two-digit name is the one that continues. Only
  // slot 6, the last of this page, gets an ending timer.
  for (const char* name : {"NextLine2", "NextLine34", "NextLine45", "NextLine56", "NextLine6"})
    EXPECT_TRUE(ep->isScheduled(name)) << name;
  // NextLine1, 3, 4 and 5 are the page-ending versions for slots 2 to 5. If one of them were
  // scheduled here, the triangle would show before the sixth line was typed.
  for (const char* name : {"NextLine1", "NextLine3", "NextLine4", "NextLine5", "NextLine7"})
    EXPECT_FALSE(ep->isScheduled(name)) << name;
  g.tick(7 * 60);
  ASSERT_TRUE(ep->readyToAdvance);
  g.touch();
  // The second page has seven lines, so slot 6 is no longer the last one: it takes the continuing
  // timer NextLine67, and the ending moves to NextLine7.
  EXPECT_TRUE(ep->isScheduled("NextLine67"));
  EXPECT_TRUE(ep->isScheduled("NextLine7"));
  EXPECT_FALSE(ep->isScheduled("NextLine6"));
}

// Added lines continue in slot 3 and leave the labels above them alone, whereas the page after
// them empties every slot first.
TEST(StoryPlayer, AddedLinesTypeBelowThePageAndTheBacklogHoldsBothInOneEntry) {
  const Script script = scriptOf(
      1, {page(3, "A", {line(1, 3), line(2, 3)}),
          addedLines(3, 16, "A\nB", {line(3, 3), line(4, 2)}), page(2, "C", {line(1, 1)})});
  StoryGame g(1, &script);
  g.runUntilStep(0);
  g.tick(3 * 60);
  g.touch();
  EXPECT_EQ(g.episode()->storyStep, 1);
  g.tick(3 * 60);
  EXPECT_EQ(g.page(), (std::vector<std::string>{line(1, 3), line(2, 3), line(3, 3), line(4, 2), "",
                                                "", "", ""}));
  EpisodeScene* ep = g.episode();
  // The count stays at 1 and entry 1 is overwritten. The added record must therefore carry the
  // whole text, "A" included, or the first half would be lost from the backlog.
  EXPECT_EQ(ep->logCount, 1);
  EXPECT_EQ(ep->logEntries[1], "A\nB");
  EXPECT_EQ(ep->displayTogetherCode, 16);
  g.touch();
  g.tick(30);
  EXPECT_EQ(g.page(), (std::vector<std::string>{line(1, 1), "", "", "", "", "", "", ""}));
  EXPECT_EQ(ep->logCount, 2);
}

// Covers four ways a record can treat the backlog: move the count and write, do neither, move the
// count only, or write only.
TEST(StoryPlayer, BacklogModesMoveTheCountAndWriteTheEntry) {
  ScriptStep none = page(2, "none", {line(1, 1)});
  none.backlogMode = BacklogMode::none;
  ScriptStep advanceOnly = page(2, "skipped", {line(1, 1)});
  advanceOnly.backlogMode = BacklogMode::advanceOnly;
  const Script script = scriptOf(
      1, {page(2, "new", {line(1, 1)}), none, advanceOnly, addedLines(2, 9, "same", {line(2, 1)})});
  StoryGame g(1, &script);
  g.runUntilStep(0);
  EpisodeScene* ep = g.episode();
  // Each row is the count and the first four entries after one step. The first page moves 0 to 1
  // and writes "new"; none changes nothing; advanceOnly moves to 2 but drops "skipped"; the added
  // line stays at 2 and fills the entry left blank before it.
  const std::vector<std::pair<int, std::vector<std::string>>> expected{
      {1, {" \n", "new", " \n", " \n"}},
      {1, {" \n", "new", " \n", " \n"}},
      {2, {" \n", "new", " \n", " \n"}},
      {2, {" \n", "new", "same", " \n"}},
  };
  for (std::size_t step = 0; step < expected.size(); ++step) {
    // Thirty frames are ample for a one-character line, which is typed after 3, so the touch below
    // advances instead of completing a line.
    g.tick(30);
    EXPECT_EQ(ep->logCount, expected[step].first) << step;
    EXPECT_EQ(std::vector<std::string>(ep->logEntries.begin(), ep->logEntries.begin() + 4),
              expected[step].second)
        << step;
    g.touch();
  }
}

TEST(StoryPlayer, ABigLinePageAndAPictureStep) {
  const Script script =
      scriptOf(1, {bigLine("big", line(1, 8)), pictureStep("h01sakaotoko2.jpg", "h01chord.ogg"),
                   bigLine("next", line(2, 2)).window(WindowChange::showPanel)});
  StoryGame g(1, &script);
  const std::int64_t step = g.runUntilStep(0);
  // This script has no opening or first page to show the panel, so the test shows it by hand.
  // Otherwise the later check that the picture step hides it would prove nothing.
  g.episode()->messagelayerVisible();
  g.tickUntilFrame(step + 2 * tickFrames);
  EXPECT_EQ(g.text(9), line(1, 2));
  g.touch();  // code 30 completes the big line
  EXPECT_EQ(g.text(9), line(1, 8));
  // The big line has a label of its own, tag 9, so completing it must leave slot 1's label empty,
  // although both use reveal position 1.
  EXPECT_EQ(g.text(2), "");
  EXPECT_TRUE(g.triangleShown());
  g.touch();
  // The picture step: no text, the panel hidden, ready at once, the sound playing.
  EpisodeScene* ep = g.episode();
  EXPECT_EQ(ep->storyStep, 1);
  EXPECT_FALSE(g.visible(1));
  EXPECT_EQ(g.page(), std::vector<std::string>(8, ""));
  EXPECT_FALSE(g.triangleShown());
  EXPECT_TRUE(ep->readyToAdvance);
  EXPECT_EQ(ep->displayTogetherCode, 1);
  EXPECT_EQ(g.background(), "h01sakaotoko2.jpg");
  EXPECT_EQ(g.effectsPlayed(), std::vector<std::string>{"h01chord.ogg"});
  // The entry differs from the blank of an unwritten one, so a picture step does take a place in
  // the backlog.
  EXPECT_EQ(ep->logEntries[2], "\xE3\x80\x80");
  // The point lies inside the window's box, which spans 112.64 to 496.64 in height. A hidden
  // window must not keep a touch there from advancing the story.
  g.touch({360, 150});  // the lower part of the screen, on the hidden window's box
  EXPECT_EQ(ep->storyStep, 2);
  EXPECT_TRUE(g.visible(1));
}

// Gives one record nearly every kind of operation and reads their order from the trace. If the
// stop ran after the new effect, it would silence the record's own sound.
TEST(StoryPlayer, ARecordsOperationsRunInTheirOrderSoItsOwnSoundsSurviveItsStop) {
  ScriptStep step = page(2, "", {line(1, 1)})
                        .window(WindowChange::hideAll)
                        .stoppingEffects()
                        .music({MusicChange::Kind::play, "bgmrun.mp3", true})
                        .showing("h01doa.jpg")
                        .showingLater(0.5f, "h01heya.jpg")
                        .playing("h01bomb.ogg")
                        .playingLater(1.0f, "h01warai.ogg");
  const Script script = scriptOf(1, {page(2, "", {line(1, 1)}).playing("h01alarm.ogg"), step});
  StoryGame g(1, &script);
  g.runUntilStep(0);
  g.tick(10);
  // Drops the first page's events, including the start of its alarm, so that everything checked
  // below belongs to the second step.
  g.trace->clear();
  g.touch();
  const auto order = g.trace->lines(
      {"text", "visible", "effect.stop", "effect.play", "music.play", "picture", "step"});
  // The step event, the labels emptied, the window hidden, the old effect stopped, the music,
  // the picture, the new effect, then the page's first line.
  std::vector<std::string> kinds;
  for (const auto& l : order) kinds.push_back(l.substr(0, l.find(' ')));
  const std::vector<std::string> expected{"step",       "text",    "visible",    "effect.stop",
                                          "music.play", "picture", "effect.play"};
  std::vector<std::string> firsts;
  // Runs of the same kind are folded into one, so eight emptied labels count as a single "text"
  // and the comparison does not depend on how many labels or nodes changed.
  for (const auto& k : kinds)
    if (firsts.empty() || firsts.back() != k) firsts.push_back(k);
  EXPECT_EQ(std::vector<std::string>(firsts.begin() + 1, firsts.begin() + 8), expected)
      << "after the touch's own visibility changes";
  // Ninety frames take in both delayed operations, the picture at 30 and the effect at 60.
  g.tick(90);
  EXPECT_EQ(g.effectsPlayed(), (std::vector<std::string>{"h01bomb.ogg", "h01warai.ogg"}));
  const auto stopped = g.trace->named("effect.stop");
  ASSERT_EQ(stopped.size(), 1u);  // only the alarm
  // Ids are kept in the order the effects started, so the front one is the alarm from the first
  // page.
  EXPECT_EQ(stopped[0].text("id"), std::to_string(g.episode()->playingEffects.front()));
  EXPECT_EQ(g.background(), "h01heya.jpg");
  EXPECT_TRUE(g.engine->audio().isMusicPlaying());
}

// The cue is due 120 frames into step 0 but the touch comes soon after frame 10, so it is still
// pending when the second record stops the effects.
TEST(StoryPlayer, StopEffectsCancelsThePendingCueAndStopsEveryEffectSoFar) {
  const Script script = scriptOf(
      1, {page(2, "", {line(1, 1)}).playing("h01bomb.ogg").playingLater(2.0f, "h01warai.ogg"),
          page(2, "", {line(1, 1)}).stoppingEffects()});
  StoryGame g(1, &script);
  g.runUntilStep(0);
  g.tick(10);
  g.episode()->Se_Play("h01bomb.ogg");  // two of the same file: two ids
  ASSERT_EQ(g.episode()->playingEffects.size(), 2u);
  EXPECT_NE(g.episode()->playingEffects[0], g.episode()->playingEffects[1]);
  g.touch();
  EXPECT_EQ(g.trace->named("effect.stop").size(), 2u);
  // Three seconds go past the moment the cue was due; the list of played files must still lack it.
  g.tick(3 * 60);
  EXPECT_EQ(g.effectsPlayed(), (std::vector<std::string>{"h01bomb.ogg", "h01bomb.ogg"}));
  EXPECT_EQ(g.episode()->playingEffects.size(), 2u);  // kept, never emptied
}

TEST(StoryPlayer, MusicPlaysAndStopsAndEpisodeFoursRecordsStartTheFade) {
  const Script script = scriptOf(
      4,
      {page(2, "", {line(1, 1)}).music({MusicChange::Kind::play, "h04hikizuru.ogg", false, true}),
       page(2, "", {line(1, 1)}).music({MusicChange::Kind::stop, "", false, false})});
  StoryGame g(4, &script);
  g.runUntilStep(0);
  EXPECT_TRUE(g.episode()->musicFadeOut);
  const auto played = g.trace->named("music.play");
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].text("file"), "h04hikizuru.ogg");
  EXPECT_EQ(played[0].text("loop"), "false");
  g.tick(10);
  g.touch();
  EXPECT_FALSE(g.engine->audio().isMusicPlaying());
}

// A timed picture takes touches away by clearing skipEnabled and gives them back when its 120
// frames are over.
TEST(StoryPlayer, ATimedPictureHoldsForTwoSecondsThenMovesOnByItself) {
  ScriptStep timed = page(2, "", {}).showing("h04heya.jpg").window(WindowChange::hideAll);
  timed.pageKind = PageKind::none;
  timed.backlogMode = BacklogMode::advanceOnly;
  // With no code in the record, the scene keeps the one it had, which is 0 in a story that has
  // just begun.
  timed.displayTogetherCode.reset();
  timed.special = TimedPicture{};
  const Script script = scriptOf(4, {timed, page(2, "next", {line(1, 3)})});
  StoryGame g(4, &script);
  const std::int64_t step = g.runUntilStep(0);
  EpisodeScene* ep = g.episode();
  EXPECT_FALSE(ep->skipEnabled);
  EXPECT_EQ(ep->displayTogetherCode, 0);
  EXPECT_EQ(ep->logCount, 1);
  // advanceOnly moved the count to 1 but left this entry unwritten, so the next page lands in
  // entry 2.
  EXPECT_EQ(ep->logEntries[1], " \n");
  g.touch();
  EXPECT_EQ(ep->storyStep, 0);
  EXPECT_EQ(g.runUntilStep(1), step + 120);
  EXPECT_TRUE(ep->skipEnabled);
  EXPECT_TRUE(g.visible(1));
  EXPECT_EQ(ep->logEntries[2], "next");
}

TEST(StoryPlayer, ATimedPageShowsItsSecondPictureAndItsPageAfterOneSecond) {
  // The flag decides when the backlog count moves: at the start of the step or together with the
  // page one second later. Both ways must agree from frame 60 on.
  for (bool countLate : {false, true}) {
    ScriptStep timed = page(3, "entry", {line(1, 2), line(2, 2)}).showing("h05flooring.jpg");
    timed.special = TimedPage{"h05hall.jpg", "h05japaneseroom.jpg", countLate};
    const Script script = scriptOf(5, {firstPage(2, "", {line(1, 1)}), timed});
    StoryGame g(5, &script);
    g.runUntilStep(0);
    g.tick(10);
    EpisodeScene* ep = g.episode();
    // Sets a code that neither record uses, so the checks below can tell that the timed page
    // leaves it alone for the first second and only then puts in its own 3.
    ep->displayTogetherCode = 0;
    g.touch();
    const std::int64_t step = g.stepFrame(1);
    EXPECT_EQ(g.background(), "h05hall.jpg");
    EXPECT_FALSE(g.visible(2));
    EXPECT_FALSE(ep->skipEnabled);
    EXPECT_EQ(ep->logCount, countLate ? 0 : 1);
    EXPECT_EQ(ep->displayTogetherCode, 0);
    g.touch();  // during the first second: nothing
    EXPECT_EQ(ep->storyStep, 1);
    g.tickUntilFrame(step + 60);
    EXPECT_EQ(g.background(), "h05japaneseroom.jpg");
    EXPECT_TRUE(g.visible(1));
    EXPECT_TRUE(ep->skipEnabled);
    EXPECT_EQ(ep->logCount, 1);
    EXPECT_EQ(ep->logEntries[1], "entry");
    EXPECT_EQ(ep->displayTogetherCode, 3);
    // The second line would start 72 frames after the page appears, so it is still untyped here
    // and the touch has to fill it in.
    g.touch();  // the page's code completes it
    EXPECT_EQ(g.text(3), line(2, 2));
    g.touch();
    EXPECT_EQ(ep->storyStep, 2);
  }
}

// The pictures change every 120 frames, and each change is sampled on both sides where it matters:
// frame 119 still shows the first picture and 120 the second.
TEST(StoryPlayer, EpisodeThreesPictureSequenceShowsFourPicturesAndMovesOnAfterSixSeconds) {
  ScriptStep sequence;
  sequence.clearLines = true;
  sequence.musicChange = {MusicChange::Kind::play, "h03doanozoku.ogg", false};
  sequence.special = PictureSequence{};
  const Script script =
      scriptOf(3, {page(2, "", {line(1, 1)}), sequence, page(2, "", {line(2, 1)})});
  StoryGame g(3, &script);
  g.runUntilStep(0);
  g.tick(10);
  g.touch();
  const std::int64_t step = g.stepFrame(1);
  EpisodeScene* ep = g.episode();
  EXPECT_FALSE(g.visible(1));
  EXPECT_FALSE(ep->skipEnabled);
  const std::vector<std::pair<int, std::string>> pictures{
      {0, "h03rouka.jpg"},   {119, "h03rouka.jpg"}, {120, "h03roukakage.jpg"},
      {240, "h03rouka.jpg"}, {359, "h03rouka.jpg"}, {360, "h03nurse.jpg"}};
  for (const auto& [frame, file] : pictures) {
    g.tickUntilFrame(step + frame);
    EXPECT_EQ(g.background(), file) << frame;
    if (frame < 360) {
      // Keeps the flag down throughout, so the move to step 2 at frame 360 can only come from the
      // sequence's own timer.
      g.episode()->readyToAdvance = false;
      EXPECT_EQ(ep->storyStep, 1);
    }
  }
  EXPECT_EQ(g.stepFrame(2), step + 360);
  EXPECT_TRUE(g.visible(1));
  EXPECT_TRUE(ep->skipEnabled);
}

// The delay lets the record stop an effect it started itself. 1.5 s is 90 frames, so nothing is
// stopped at frame 89 and the single effect is stopped one tick later.
TEST(StoryPlayer, ADelayedEffectStopStopsEverythingPlayedSoFarAfterItsDelay) {
  ScriptStep step = page(2, "", {line(1, 1)}).playing("h05run.mp3");
  step.special = DelayedEffectStop{1.5f};
  const Script script = scriptOf(5, {step});
  StoryGame g(5, &script);
  const std::int64_t at = g.runUntilStep(0);
  g.tickUntilFrame(at + 89);
  EXPECT_TRUE(g.trace->named("effect.stop").empty());
  g.tick();
  EXPECT_EQ(g.trace->named("effect.stop").size(), 1u);
}

TEST(StoryPlayer, GameStoryOutsideTheScriptDoesNothing) {
  const Script script = scriptOf(1, {page(2, "", {line(1, 1)})});
  StoryGame g(1, &script);
  g.runUntilStep(0);
  EpisodeScene* ep = g.episode();
  // The script holds only index 0, so 1 is the first step past its end and -1 lies before its
  // start. A step that ran would leave a "step" event, and the only one allowed is that of step 0.
  for (int step : {-1, 1, 88, 1000}) {
    ep->storyStep = step;
    ep->GameStory();
  }
  EXPECT_EQ(g.trace->named("step").size(), 1u);
  EXPECT_EQ(g.trace->named("step")[0].text("episode"), "1");
}

// A second touch in the frame that starts a step which ignores touches must not skip with the
// code of the page just left: that would write the old line back, make the step ready to
// advance and let the next touch run the following step in the middle of the pictures.
TEST(StoryPlayer, AStepThatIgnoresTouchesIgnoresThemFromTheFrameItStarts) {
  const std::vector<std::pair<const char*, ScriptStep>> kinds{
      {"picture sequence", pictureSequenceStep(playMusicOnce("h03reiansasu.ogg"))},
      {"timed page", timedPage(2, "b", {line(2, 3)}, "h05street.jpg", "h05outdoors.jpg", false)},
  };
  for (const auto& [name, ignoring] : kinds) {
    SCOPED_TRACE(name);
    // Each kind runs in an episode that uses it: 5 for the timed page, 3 for the picture sequence.
    const int episode = std::string(name) == "timed page" ? 5 : 3;
    const Script script =
        scriptOf(episode, {page(2, "a", {line(1, 3)}), ignoring, page(2, "c", {line(3, 3)}),
                           page(2, "d", {line(4, 3)})});
    StoryGame g(episode, &script);
    g.runUntilStep(0);
    g.tick(20);
    ASSERT_TRUE(g.episode()->readyToAdvance);
    // Both touches are queued before a single tick, so they arrive in the same frame: the first
    // starts step 1 and the second meets it already running.
    for (int i = 0; i < 2; ++i) {
      g.director().queueTouch(engine::TouchPhase::began, 0, game_test::windowCentre);
      g.director().queueTouch(engine::TouchPhase::ended, 0, game_test::windowCentre);
    }
    g.tick();
    const std::int64_t at = g.stepFrame(1);
    EpisodeScene* ep = g.episode();
    EXPECT_EQ(ep->storyStep, 1);
    EXPECT_FALSE(ep->readyToAdvance);
    EXPECT_EQ(g.text(2), "");
    // Looks through the trace as well as at the label, because a line written back and emptied
    // again would not be seen in the final text.
    for (const auto& e : g.trace->named("text", "node", "2"))
      EXPECT_FALSE(e.frame >= at && e.text("text") == line(1, 3)) << "the old line came back";
    // Touches while it runs change nothing; it ends by itself.
    for (int i = 0; i < 5; ++i) {
      g.tick(10);
      g.touch();
    }
    EXPECT_LE(ep->storyStep, 2);
    // stepFrame gives -1 for a step that never ran, so none of the touches may have carried the
    // story as far as step 3.
    EXPECT_EQ(g.stepFrame(3), -1);
  }
}

// Whichever way an episode is left, by the host's title-back or at the end of its ending, its
// music does not go on over the episode list.
TEST(StoryPlayer, LeavingAnEpisodeStopsItsMusic) {
  // The looped track cannot end by itself, so silence on the list scene has to come from leaving
  // the episode.
  for (bool byHost : {true, false}) {
    SCOPED_TRACE(byHost ? "title-back" : "ending");
    const Script script =
        scriptOf(3, {page(2, "", {line(1, 1)}).music(playMusicLooped("h03endkaisou.ogg")),
                     closingStepRemovingTriangle()});
    StoryGame g(3, &script);
    g.runUntilStep(0);
    g.tick(10);
    ASSERT_TRUE(g.engine->audio().isMusicPlaying());
    if (byHost) {
      g.hostCalls("TitleBack");
    } else {
      g.touch();
    }
    // Waits up to 20 s for the ending to run its course, and stops as soon as the list is the
    // current scene.
    for (int i = 0; i < 60 * 20 && g.sceneClass() != "ScenarioSelectScene"; ++i) g.tick();
    ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
    EXPECT_FALSE(g.engine->audio().isMusicPlaying());
    ASSERT_FALSE(g.trace->named("music.stop").empty());
    // The last stop must fall in the very frame of the last scene change, so the music neither
    // carries over into the list nor ends in an earlier frame.
    EXPECT_EQ(g.trace->named("music.stop").back().frame, g.trace->named("scene").back().frame);
  }
}
