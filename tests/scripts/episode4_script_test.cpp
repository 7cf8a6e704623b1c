// Episode 4's script against its table: each step's kind, lines and characters per line, line
// starts, code, backlog, background, sound, music and window; the line form of every page (the
// one wide line included); the totals of the table's counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "scripts/step_builders.h"
#include "tests/scripts/script_table.h"

using namespace scripts;
using script_test::unchanged;

namespace {

// The first field is the step's index in the script, so a step put in or taken out renumbers the
// rows after it. A page that starts at slot 1 has its line count plus one as its code: step 2's
// 19/19/2 is three lines, code 4. An added page takes the first slot left free by the pages before
// it: step 3 fills slot 1, step 4 puts two lines at slot 2, step 5 goes to slot 4 and step 6 to
// slot 5. Its code depends on slot and line count together, 9 and 10 for one and two lines at slot
// 2.
const std::vector<script_test::Row> table = {
    {0, "opening", "", "", 1, "none", "h04top.jpg", "", "", ""},
    {1, "first page", "19/5", "", 3, "entry0", "", "", "", "firstShow"},
    {2, "page", "19/19/2", "", 4, "new", "", "", "", ""},
    {3, "page", "10", "", 2, "new", "", "", "", ""},
    {4, "added at slot 2", "19/9", "", 10, "same", "h0401.jpg", "", "", ""},
    {5, "added at slot 4", "19", "", 20, "same", "", "", "", ""},
    {6, "added at slot 5", "19/12", "", 25, "same", "", "", "", ""},
    {7, "page", "19/19/19/10", "", 5, "new", "bg_black.png", "", "", ""},
    {8, "page", "12/8/19/5", "0 0.84 1.56 2.76", 5, "new", "h0402.jpg", "", "", ""},
    {9, "page", "19/19/19/7", "", 5, "new", "h0403.jpg", "", "", ""},
    {10, "page", "19/10/7/18/2", "0 1.2 2.4 3.12 4.32", 6, "new", "h0404.jpg", "", "", ""},
    {11, "page", "19/18/2", "", 4, "new", "h0405.jpg", "", "", ""},
    {12, "page", "19/19/19/19/5", "", 6, "new", "", "", "", ""},
    {13, "page", "19/5", "", 3, "new", "", "", "", ""},
    {14, "page", "19/10", "", 3, "new", "", "", "fade h04hikizuru.ogg", ""},
    {15, "added at slot 3", "19/19/10", "", 17, "same", "bg_black.png", "", "", ""},
    {16, "page", "8", "", 2, "new", "", "", "fade h04hikizuru.ogg", ""},
    {17, "page", "8", "", 2, "new", "", "", "", ""},
    {18, "page", "17/19/9", "", 4, "new", "", "", "", ""},
    {19, "page", "8", "", 2, "new", "", "", "fade h04hikizuru.ogg", ""},
    {20, "page", "10", "", 2, "new", "", "", "", ""},
    {21, "added at slot 2", "13", "", 9, "same", "", "", "", ""},
    {22, "added at slot 3", "19/4", "", 16, "same", "", "", "", ""},
    {23, "page", "19/19/14", "", 4, "new", "", "", "", ""},
    {24, "page", "8", "", 2, "new", "h0406.jpg", "", "fade h04hikizuru.ogg", ""},
    {25, "page", "19", "", 2, "new", "", "", "", ""},
    {26, "page", "18/2", "", 3, "new", "", "", "", ""},
    {27, "page", "19/19/19/17", "", 5, "new", "h0407.jpg", "", "once h04roubahakken.ogg", ""},
    {28, "page", "9", "", 2, "new", "bg_black.png", "", "", ""},
    {29, "added at slot 2", "19/4", "", 10, "same", "", "", "", ""},
    {30, "page", "19/17", "", 3, "new", "", "", "", ""},
    {31, "added at slot 3", "19/19/4", "", 17, "same", "", "", "", ""},
    {32, "page", "4", "", 2, "new", "", "", "", ""},
    {33, "page", "14", "", 2, "new", "", "", "", ""},
    {34, "page", "9", "", 2, "new", "", "h04taosu.ogg", "", ""},
    {35, "page", "19/19/14", "", 4, "new", "", "", "", ""},
    {36, "added at slot 4", "18", "", 20, "same", "", "", "", ""},
    {37, "page", "19/11", "", 3, "new", "", "h04doasimeru.ogg", "", ""},
    {38, "page", "19/7", "", 3, "new", "", "", "", ""},
    {39, "page", "15", "", 2, "new", "", "", "", ""},
    {40, "added at slot 2", "19/4", "", 10, "same", "", "", "", ""},
    {41, "page", "19/19/14", "", 4, "new", "h0408.jpg", "h04kao01.ogg", "", ""},
    {42, "page", "19", "", 2, "new", "", "", "", ""},
    {43, "added at slot 2", "19/5", "", 10, "same", "", "", "", ""},
    {44, "added at slot 4", "20/12", "", 21, "same", "", "", "", ""},
    {45, "added at slot 6", "19/10", "", 28, "same", "", "", "", ""},
    {46, "page", "19/19/9", "", 4, "new", "h0405kurai.jpg", "", "", ""},
    {47, "page", "17", "", 2, "new", "", "", "", ""},
    {48, "added at slot 2", "15", "", 9, "same", "", "", "", ""},
    {49, "added at slot 3", "19/5", "", 16, "same", "", "", "", ""},
    {50, "page", "19/7", "", 3, "new", "", "", "", ""},
    {51, "added at slot 3", "7", "", 15, "same", "", "", "", ""},
    {52, "added at slot 4", "19/19", "", 21, "same", "", "", "", ""},
    {53, "page", "17", "", 2, "new", "", "", "", ""},
    {54, "page", "2", "", 2, "new", "", "h04tataku.ogg", "", ""},
    {55, "page", "2", "", 2, "new", "", "", "", ""},
    {56, "page", "2", "", 2, "new", "", "", "", ""},
    {57, "page", "19/19/10", "", 4, "new", "", "", "", ""},
    {58, "page", "12", "", 2, "new", "", "", "", ""},
    {59, "page", "19/19/11", "", 4, "new", "h0408.jpg", "", "", ""},
    {60, "page", "19/14", "", 3, "new", "h0405kurai.jpg", "", "fade h04hikizuru.ogg", ""},
    {61, "added at slot 3", "9", "", 15, "same", "", "", "fade h04hikizuru.ogg", ""},
    {62, "page", "19/15", "", 3, "new", "", "", "", ""},
    {63, "added at slot 3", "10", "", 15, "same", "", "", "", ""},
    {64, "page", "19", "", 2, "new", "", "", "", ""},
    {65, "added at slot 2", "19/17", "", 10, "same", "", "", "", ""},
    {66, "page", "19/19/19/3", "", 5, "new", "", "", "", ""},
    {67, "page", "19/9", "", 3, "new", "h040901.jpg", "", "", ""},
    {68, "timed picture", "", "", unchanged, "advance", "h040902.jpg", "", "", "hideAll"},
    {69, "page", "13", "", 2, "new", "", "h04baasan.ogg", "", "showAll"},
    {70, "page", "19/2", "", 3, "new", "", "", "", ""},
    {71, "page", "19/7", "", 3, "new", "", "", "", ""},
    {72, "added at slot 3", "19/17", "", 16, "same", "", "", "", ""},
    {73, "page", "9", "", 2, "new", "h0410.jpg", "h04otokohimei.ogg", "", ""},
    {74, "page", "19/5", "", 3, "new", "", "", "", ""},
    {75, "page", "19/4", "", 3, "new", "h0411.jpg", "", "", ""},
    {76, "added at slot 3", "19/19/14", "", 17, "same", "", "", "", ""},
    {77, "page", "19/19", "", 3, "new", "", "", "", ""},
    {78, "page", "19/19/18", "", 4, "new", "", "", "", ""},
    {79, "page", "19/19", "", 3, "new", "", "", "", ""},
    {80, "closing", "", "", 1, "linefeed", "", "", "", "hidePanel, touches stay"},
};

const Script& script() {
  const Script* s = episodeScript(4);
  EXPECT_NE(s, nullptr);
  return *s;
}

}  // namespace

// The tests below count from the script and not from this table, so a step that is added, removed
// or recut needs its row here and the fixed numbers there changed together.
TEST(EpisodeFourScript, EveryStepIsItsRowOfTheTable) {
  script_test::expectStepsMatchTable(script(), table);
}

// The list holds step numbers, not line numbers. Step 44, row 20/12, is the one page with a line
// past 19 characters, and the next test finds it again from the script alone, so recutting that
// line touches both.
TEST(EpisodeFourScript, PagesAreTheirTextCutByTheLineForm) {
  script_test::expectPagesFollowTheLineForm(script(), {44});
}

TEST(EpisodeFourScript, OnlyStepFortyFourHoldsALineOfTwentyCharacters) {
  std::vector<std::pair<int, std::size_t>> wide;  // step, line
  const Script& s = script();
  // Both loops run upwards, so the pairs come out ordered by step and then by line, as the vector
  // comparison needs. Each line is split into characters first, because the size of a std::string
  // counts bytes: 19 three-byte characters would already give 57.
  for (std::size_t n = 0; n < s.steps.size(); ++n)
    for (std::size_t i = 0; i < s.steps[n].lines.size(); ++i)
      if (script_test::threeByteCharacters(s.steps[n].lines[i]).size() > 19)
        wide.emplace_back(static_cast<int>(n), i);
  // Both numbers count from zero, so {44, 0} is the first line of step 44, the 20 of its 20/12. A
  // line of 21 or more would be collected too.
  EXPECT_EQ(wide, (std::vector<std::pair<int, std::size_t>>{{44, 0}}));
}

TEST(EpisodeFourScript, TotalsOfStepKindsPagesLinesAndTheBacklog) {
  const Script& s = script();
  std::map<std::string, int> kinds;
  std::map<int, int> addedBySlot;
  for (const ScriptStep& step : s.steps) {
    // A variant holds one alternative at a time, so at most one of these three counts goes up for
    // a step.
    if (std::holds_alternative<Opening>(step.special)) ++kinds["opening"];
    if (std::holds_alternative<TimedPicture>(step.special)) ++kinds["timed picture"];
    if (std::holds_alternative<Closing>(step.special)) ++kinds["closing"];
    // The steps counted by their special have no lines in the table. Leaving them out here keeps
    // each step in a single count: 1 opening, 1 first page, 55 pages, 22 added pages, 1 timed
    // picture and 1 closing make the 81 rows, 0 to 80.
    if (step.pageKind != PageKind::lines) continue;
    // The window change is asked before the slot, because a first page that starts at slot 1 would
    // otherwise be counted as an ordinary page.
    if (step.windowChange == WindowChange::firstShow)
      ++kinds["first page"];
    else if (step.startSlot == 1)
      ++kinds["page"];
    else
      ++addedBySlot[step.startSlot];
  }
  EXPECT_EQ(
      kinds,
      (std::map<std::string, int>{
          {"opening", 1}, {"first page", 1}, {"page", 55}, {"timed picture", 1}, {"closing", 1}}));
  // Whole maps are compared, so a page added at a slot not listed here fails the test by its extra
  // key, just as a wrong count does.
  EXPECT_EQ(addedBySlot, (std::map<int, int>{{2, 7}, {3, 9}, {4, 4}, {5, 1}, {6, 1}}));
  // Added pages count here by their own lines, not by how full the window is. The sum 29 + 29 + 13
  // + 5 + 2 is 78: the first page, 55 pages and 22 added ones.
  EXPECT_EQ(script_test::pagesByLineCount(s),
            (std::map<std::size_t, int>{{1, 29}, {2, 29}, {3, 13}, {4, 5}, {5, 2}}));
  // This agrees with the backlog column: 55 rows with "new", the timed picture's "advance" and the
  // closing's "linefeed" make 57. The first page writes entry 0 and the added pages stay in the
  // entry of the page they extend, so neither raises the count.
  EXPECT_EQ(script_test::highestLogCount(s), 57);
}
