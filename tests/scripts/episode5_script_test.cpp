// Episode 5's script against its table: each step's kind, lines and characters per line, line
// starts, code, backlog, pictures, sounds, music, window and specials; the line form of every
// page, the four lines of 20 characters included; the totals of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "scripts/step_builders.h"
#include "tests/scripts/script_table.h"

using namespace scripts;

namespace {

// Times are in seconds and the playthrough meets them in frames, 60 to the second, on the first
// whole frame not before them: the 0.96 of step 31 is frame 58, the 1.56 of step 33 frame 94. In
// the picture column "then" marks a timed page's second picture, shown after the hidden second,
// while "after 1.8" in step 23 is a delay on an ordinary page. With "new late", steps 22 and 25
// raise the backlog count only when the window returns. Step 23 has code 31, though step 33, also
// of six lines, has 7, so a code can't be worked out from the line count alone.
const std::vector<script_test::Row> table = {
    {0, "opening", "", "", 1, "none", "h05top.jpg", "", "", ""},
    {1, "first page", "18/2", "", 3, "entry0", "", "", "", "firstShow"},
    {2, "page", "19/17", "", 3, "new", "h05office.jpg", "", "once h05office.mp3", ""},
    {3, "page", "19/19/19/19/5", "", 6, "new", "", "", "", ""},
    {4, "page", "19/19/19/8", "", 5, "new", "bg_black.png", "", "stop", ""},
    {5, "page", "19/19/20/19/3", "", 6, "new", "h05carroom.jpg",
     "stop effects, h05ennjin.mp3, h05cargo.mp3 after 2.5", "", ""},
    {6, "page", "19/8", "", 3, "new", "", "", "", ""},
    {7, "page", "9", "", 2, "new", "", "", "", ""},
    {8, "page", "12", "", 2, "new", "", "", "", ""},
    {9, "page", "13", "", 2, "new", "", "", "", ""},
    {10, "page", "19/19/19/8", "", 5, "new", "", "", "", ""},
    {11, "page", "19/6", "", 3, "new", "", "", "", ""},
    {12, "page", "19/19/19/9", "", 5, "new", "", "", "", ""},
    {13, "added at slot 5", "18/2", "", 25, "same", "", "", "", ""},
    {14, "added at slot 7", "4", "", 29, "same", "", "", "", ""},
    {15, "page", "19/15", "", 3, "new", "", "", "", ""},
    {16, "added at slot 3", "19/8", "", 16, "same", "", "", "", ""},
    {17, "added at slot 5", "19/8", "", 25, "same", "", "", "", ""},
    {18, "page", "19/19", "", 3, "new", "", "", "", ""},
    {19, "added at slot 3", "17", "", 15, "same", "", "", "", ""},
    {20, "timed page", "19/3/20/18", "0 1.2 1.68 2.88", 5, "new",
     "h05street.jpg then h05outdoors.jpg", "stop effects, h05walk.mp3", "", ""},
    {21, "page", "13/16/18", "0 0.96 2.16", 4, "new", "h05outdoors2.jpg",
     "stop effects, h05walk.mp3", "", ""},
    {22, "timed page", "19/19/19/19/7", "", 6, "new late", "h05outdoors.jpg then h05entrance.jpg",
     "stop effects", "", ""},
    {23, "page", "19/19/19/19/19/4", "", 31, "new",
     "h05flooring.jpg, h05japaneseroom.jpg after 1.8", "", "", ""},
    {24, "page", "19/10", "", 3, "new", "", "", "", ""},
    {25, "timed page", "19/6", "", 3, "new late", "h05flooring.jpg then h05stairs.jpg", "", "", ""},
    {26, "page", "19/12/19/9", "", 5, "new", "", "stop effects, h05patapata.mp3", "", ""},
    {27, "page", "19/4/13/12", "0 1.2 1.8 2.64", 5, "new", "", "stop effects", "", ""},
    {28, "page", "19/17", "", 3, "new", "", "", "", ""},
    {29, "page", "19/19/4", "", 4, "new", "", "", "", ""},
    {30, "page", "19/19/2", "", 4, "new", "", "", "", ""},
    {31, "page", "19/9", "", 3, "new", "", "stop effects, h05up.mp3 after 0.96", "", ""},
    {32, "page", "19/5/19/16", "0 1.2 1.8 3", 5, "new", "", "h05quickup.mp3 after 2.76", "", ""},
    {33, "page", "19/19/6/19/18/2", "0 1.2 2.4 3 4.2 5.4", 7, "new", "h05secondfloorcorridor.jpg",
     "", "", "stop effects after 1.56"},
    {34, "page", "14", "", 2, "new", "", "stop effects", "", ""},
    {35, "page", "19/19/3", "", 4, "new", "", "stop effects", "", ""},
    {36, "page", "16", "", 2, "new", "", "stop effects, h05callout.mp3", "", ""},
    {37, "page", "17/7/19/18", "0 1.08 1.8 3", 5, "new", "", "stop effects", "", ""},
    {38, "timed page", "19/19/10/19/9", "0 1.2 2.4 3.24 4.44", 6, "new",
     "bg_black.png then h05secondfloorback.jpg", "stop effects, h05looktwice.mp3 after 1", "", ""},
    {39, "page", "19/19/3/19/6", "0 1.2 2.4 3 4.2", 6, "new", "", "", "", ""},
    {40, "page", "19/19/18/2", "", 5, "new", "", "stop effects, h05patapata.mp3", "", ""},
    {41, "page", "2/5", "0 0.24", 3, "new", "", "", "", ""},
    {42, "page", "15", "", 2, "new", "", "", "", ""},
    {43, "page", "12", "", 2, "new", "", "stop effects, h05patapata.mp3", "", ""},
    {44, "page", "12", "", 2, "new", "", "stop effects, h05patapata.mp3", "", ""},
    {45, "page", "12", "", 2, "new", "", "stop effects, h05patapata.mp3", "", ""},
    {46, "page", "19/2", "", 3, "new", "", "", "", ""},
    {47, "page", "19/19/11", "", 4, "new", "", "stop effects, h05quickup.mp3", "", ""},
    {48, "page", "11/19/19/2", "0 0.96 2.16 3.36", 5, "new", "h05street.jpg", "stop effects", "",
     ""},
    {49, "page", "19/18/2", "", 4, "new", "h05street.jpg", "", "", ""},
    {50, "page", "14", "", 2, "new", "", "", "", ""},
    {51, "added at slot 2", "17", "", 9, "same", "", "", "", ""},
    {52, "page", "19/19/19", "", 4, "new", "", "", "", ""},
    {53, "page", "14", "", 2, "new", "h05carroom.jpg", "", "", ""},
    {54, "page", "19/16", "", 3, "new", "", "", "", ""},
    {55, "page", "13/19/3", "0 0.96 2.16", 4, "new", "", "", "", ""},
    {56, "page", "19/19/8/19/2", "0 1.2 2.4 3.12 4.32", 6, "new", "h05standwoman.jpg",
     "stop effects, h05piano.mp3", "loop h05bgmcalling.mp3", ""},
    {57, "page", "18", "", 2, "new", "", "", "", ""},
    {58, "added at slot 2", "19/3", "", 10, "same", "", "", "", ""},
    {59, "page", "16/19", "", 3, "new", "", "", "", ""},
    {60, "page", "19/19/18", "", 4, "new", "", "", "", ""},
    {61, "page", "19/19/4/19/4", "0 1.2 2.4 2.76 3.96", 6, "new", "", "", "", ""},
    {62, "page", "19/5/19/14", "0 1.2 1.8 3", 5, "new", "h05outdoors2.jpg", "", "stop", ""},
    {63, "page", "19/19/4", "", 4, "new", "", "stop effects, h05run.mp3", "", ""},
    {64, "page", "19/19/14", "", 4, "new", "", "", "", ""},
    {65, "page", "12/15", "0 0.96", 3, "new", "", "", "", ""},
    {66, "page", "19/5", "", 3, "new", "", "stop effects, womancallout.mp3", "", ""},
    {67, "page", "13/19/9", "0 0.96 2.16", 4, "new", "", "", "", ""},
    {68, "page", "19/13", "", 3, "new", "h05carroom.jpg",
     "stop effects, h05ennjin.mp3, h05cargo.mp3 after 2.5", "", ""},
    {69, "page", "19/7", "", 3, "new", "", "", "", ""},
    {70, "page", "18", "", 2, "new", "", "", "", ""},
    {71, "page", "18/2/18/2", "0 1.2 1.56 2.76", 5, "new", "", "", "", ""},
    {72, "page", "8", "", 2, "new", "", "stop effects, h05call.mp3", "", ""},
    {73, "page", "13/19/6", "0 0.96 2.16", 4, "new", "", "", "", ""},
    {74, "page", "17", "", 2, "new", "", "stop effects", "", ""},
    {75, "page", "19/19/18/2", "", 5, "new", "h05outdoors2.jpg", "", "", ""},
    {76, "page", "19", "", 2, "new", "", "", "", ""},
    {77, "page", "19", "", 2, "new", "", "", "", ""},
    {78, "page", "19/19/6", "", 4, "new", "h05secondfloorwindow.jpg", "", "", ""},
    {79, "page", "19/14", "", 3, "new", "", "", "loop h05bgmrun.mp3", ""},
    {80, "page", "19/8/13/14", "0 1.2 2.16 3.36", 5, "new", "bg_black.png", "", "", ""},
    {81, "page", "19/19/18/2", "", 5, "new", "", "", "", ""},
    {82, "page", "19/9", "", 3, "new", "", "", "stop", ""},
    {83, "page", "19/16", "", 3, "new", "", "stop effects, h05callout.mp3", "", ""},
    {84, "page", "19/7", "", 3, "new", "", "stop effects", "", ""},
    {85, "page", "19/19", "", 3, "new", "", "stop effects", "", ""},
    {86, "page", "19/11", "", 3, "new", "", "", "", ""},
    {87, "page", "19/19/18/2", "", 5, "new", "", "", "", ""},
    {88, "page", "19/13", "", 3, "new", "", "", "", ""},
    {89, "page", "18/19/19/4", "0 1.08 2.28 3.48", 5, "new", "", "", "", ""},
    {90, "page", "19/11", "", 3, "new", "", "", "", ""},
    {91, "page", "19/7", "", 3, "new", "", "", "", ""},
    {92, "page", "19/9", "", 3, "new", "", "", "", ""},
    {93, "page", "20/20/12", "", 4, "new", "", "", "loop h05bgmend.mp3", ""},
    {94, "page", "19/19/15", "", 4, "new", "", "", "", ""},
    {95, "page", "19/19/12", "", 4, "new", "h05newhouse.jpg", "", "", ""},
    {96, "page", "19/8", "", 3, "new", "h05newhousewoman.jpg", "", "", ""},
    {97, "page", "19/19/4", "", 4, "new", "h05womanface1.jpg", "h05piano.mp3", "", ""},
    {98, "page", "19/8/18", "0 1.2 1.92", 4, "new", "bg_black.png", "", "", ""},
    {99, "page", "19/7", "", 3, "new", "", "", "", ""},
    {100, "page", "19", "", 2, "new", "", "", "stop", ""},
    {101, "page", "13", "", 2, "new", "", "", "", ""},
    {102, "page", "1", "", 2, "new", "", "stop effects, endwomanlaughter.mp3", "", ""},
    {103, "closing", "", "", script_test::unchanged, "none", "", "", "", "hideAll, after 3"},
};

const Script& script() {
  const Script* s = episodeScript(5);
  EXPECT_NE(s, nullptr);
  return *s;
}

}  // namespace

// The playthrough test names steps by the same numbers, among them 20, 23, 33, 56 and 103, so a
// step put in before them shifts its numbers as well as the rows of this table.
TEST(EpisodeFiveScript, EveryStepIsItsRowOfTheTable) {
  script_test::expectStepsMatchTable(script(), table);
}

// Three steps are listed for four wide lines, because the list goes by step and step 93, row
// 20/20/12, has two of them.
TEST(EpisodeFiveScript, PagesAreTheirTextCutByTheLineFormWithFourLinesOfTwenty) {
  script_test::expectPagesFollowTheLineForm(script(), {5, 20, 93});
  // The lines of 20: the third of step 5, the third of step 20's page, the first two of step 93.
  std::vector<std::pair<int, std::size_t>> wide;
  const Script& s = script();
  // Going up by step and then by line gives the pairs in the order of the expected vector. Only
  // lines of exactly 20 characters are collected, so a longer one would not show in this list but
  // in the character counts of its table row.
  for (std::size_t n = 0; n < s.steps.size(); ++n)
    for (std::size_t i = 0; i < s.steps[n].lines.size(); ++i)
      if (script_test::threeByteCharacters(s.steps[n].lines[i]).size() == 20)
        wide.emplace_back(static_cast<int>(n), i);
  // The second number is the line's index within its own step, from zero: {5, 2} is the 20 in
  // 19/19/20/19/3.
  EXPECT_EQ(wide, (std::vector<std::pair<int, std::size_t>>{{5, 2}, {20, 2}, {93, 0}, {93, 1}}));
}

TEST(EpisodeFiveScript, TotalsOfKindsPagesLinesAndTheBacklog) {
  const Script& s = script();
  // Steps run from 0 to 103. A script of another length ends the test here, before the totals
  // below fail one after another for that single reason.
  ASSERT_EQ(s.steps.size(), 104u);
  // The counts add up to 102, every step but the opening and the closing, so the four timed pages
  // are among them: steps 20, 22, 25 and 38 have 4, 5, 2 and 5 lines. The two pages of six lines
  // are steps 23 and 33.
  EXPECT_EQ(script_test::pagesByLineCount(s),
            (std::map<std::size_t, int>{{1, 23}, {2, 34}, {3, 19}, {4, 17}, {5, 7}, {6, 2}}));
  std::map<int, int> addedBySlot;
  int timedPages = 0, closings = 0, delayedStops = 0, delayedPictures = 0;
  for (const ScriptStep& step : s.steps) {
    // A start slot above 1 means that the page leaves the lines above it standing. The page kind
    // is asked as well, so that a step without lines can't enter the map through its slot.
    if (step.pageKind == PageKind::lines && step.startSlot > 1) ++addedBySlot[step.startSlot];
    // Each test is a bool added to an int, so a step adds one or nothing to each total.
    timedPages += std::holds_alternative<TimedPage>(step.special);
    closings += std::holds_alternative<Closing>(step.special);
    // This counts the stop that comes some time into a step, which only step 33 has. The "stop
    // effects" in the sound column of many rows acts as the step starts and is no part of this
    // total.
    delayedStops += std::holds_alternative<DelayedEffectStop>(step.special);
    // An empty file name means that the step has no delayed picture. Only step 23 has one; the
    // second pictures of the four timed pages are not held in this field, or the total would be 5.
    delayedPictures += !step.delayedBackground.file.empty();
  }
  // The seven added pages are steps 51 and 58 at slot 2, 16 and 19 at slot 3, 13 and 17 at slot 5,
  // and 14 at slot 7. Step 14 lands there because step 12 fills four slots and step 13 two more.
  EXPECT_EQ(addedBySlot, (std::map<int, int>{{2, 2}, {3, 2}, {5, 2}, {7, 1}}));
  EXPECT_EQ(timedPages, 4);
  EXPECT_EQ(closings, 1);
  EXPECT_EQ(delayedStops, 1);
  EXPECT_EQ(delayedPictures, 1);
  // The 90 ordinary and 4 timed pages each open an entry, which makes 94. The first page writes
  // entry 0, and the seven added pages and the closing open none. The playthrough ends on the same
  // count, so the two numbers change together.
  EXPECT_EQ(script_test::highestLogCount(s), 94);
}
