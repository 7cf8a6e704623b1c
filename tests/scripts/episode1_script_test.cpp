// Episode 1's script against its table: each step's kind, lines and characters per line,
// code, backlog, background, sound and window; the line form of every page; the totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "scripts/step_builders.h"
#include "tests/scripts/script_table.h"

using namespace scripts;

namespace {

const std::vector<script_test::Row> table = {
    {0, "opening", "", "", 1, "none", "h01top.jpg", "", "", ""},
    {1, "first page", "19/19/19/8", "", 5, "entry0", "", "", "", "firstShow"},
    {2, "page", "19/19/19/19/6", "", 6, "new", "h01okujou.jpg", "", "", ""},
    {3, "page", "19/19/19/2", "", 5, "new", "", "", "", ""},
    {4, "page", "19/19/19/19/13", "", 6, "new", "", "", "", ""},
    {5, "page", "19/5", "", 3, "new", "h01sakamichi.jpg", "", "", ""},
    {6, "page", "19/19/10", "", 4, "new", "", "", "", ""},
    {7, "big line", "8", "", 30, "new", "h01okujou.jpg", "", "", ""},
    {8, "page", "13", "", 2, "new", "", "", "", ""},
    {9, "page", "18/2", "", 3, "new", "", "", "", ""},
    {10, "page", "19/18/2", "", 4, "new", "", "", "", ""},
    {11, "page", "18", "", 2, "new", "", "", "", ""},
    {12, "page", "19/19/16", "", 4, "new", "", "", "", ""},
    {13, "page", "11", "", 2, "new", "", "", "", ""},
    {14, "page", "19/19/2", "", 4, "new", "h01sakaotoko.jpg", "", "", ""},
    {15, "page", "19/17", "", 3, "new", "", "", "", ""},
    {16, "page", "19/6", "", 3, "new", "", "", "", ""},
    {17, "picture", "", "", 1, "blank", "h01sakaotoko2.jpg", "h01chord.ogg", "", "hidePanel"},
    {18, "big line", "12", "", 30, "new", "", "", "", "showPanel"},
    {19, "page", "19/15", "", 3, "new", "", "", "", ""},
    {20, "page", "19/11", "", 3, "new", "", "", "", ""},
    {21, "page", "19/5", "", 3, "new", "", "", "", ""},
    {22, "page", "7", "", 2, "new", "", "", "", ""},
    {23, "page", "18", "", 2, "new", "", "", "", ""},
    {24, "page", "19/19/8", "", 4, "new", "h01doa.jpg", "h01dondon4.ogg", "", ""},
    {25, "page", "19/3", "", 3, "new", "", "", "", ""},
    {26, "page", "10", "", 2, "new", "", "", "", ""},
    {27, "added at slot 2", "20", "", 9, "same", "", "", "", ""},
    {28, "page", "5", "", 2, "new", "", "h01ashi56.ogg", "", ""},
    {29, "big line", "10", "", 30, "new", "", "h01knockdoor.ogg", "", ""},
    {30, "page", "19/10", "", 3, "new", "", "", "", ""},
    {31, "big line", "5", "", 30, "new", "", "", "", ""},
    {32, "page", "13", "", 2, "new", "", "", "", ""},
    {33, "page", "19/9", "", 3, "new", "", "", "", ""},
    {34, "page", "19/19/19/19", "", 5, "new", "", "", "", ""},
    {35, "page", "10", "", 2, "new", "", "h01knockdoor.ogg", "", ""},
    {36, "page", "12", "", 2, "new", "", "h01gacyagacya.ogg", "", ""},
    {37, "page", "19/18", "", 3, "new", "", "", "", ""},
    {38, "page", "19/19", "", 3, "new", "", "", "", ""},
    {39, "big line", "10", "", 30, "new", "", "h01knockdoor.ogg", "", ""},
    {40, "big line", "12", "", 30, "new", "", "h01pinpon63.ogg", "", ""},
    {41, "page", "19/19/1", "", 4, "new", "", "h01knockdoor.ogg", "", ""},
    {42, "page", "11", "", 2, "new", "", "", "", ""},
    {43, "added at slot 2", "19/2", "", 10, "same", "", "", "", ""},
    {44, "page", "19/13", "", 3, "new", "h01doahand.jpg", "h01bomb.ogg", "", ""},
    {45, "page", "19/8", "", 3, "new", "", "", "", ""},
    {46, "page", "19/19", "", 3, "new", "", "", "", ""},
    {47, "page", "19", "", 2, "new", "", "", "", ""},
    {48, "page", "19", "", 2, "new", "", "h01bomb.ogg", "", ""},
    {49, "page", "19/19/16", "", 4, "new", "", "", "", ""},
    {50, "page", "19/18", "", 3, "new", "", "", "", ""},
    {51, "page", "12", "", 2, "new", "", "", "", ""},
    {52, "page", "19/19/2", "", 4, "new", "", "", "", ""},
    {53, "page", "18/2", "", 3, "new", "", "", "", ""},
    {54, "page", "19/19/3", "", 4, "new", "", "", "", ""},
    {55, "page", "16", "", 2, "new", "", "", "", ""},
    {56, "page", "19/10", "", 3, "new", "", "", "", ""},
    {57, "page", "19/15", "", 3, "new", "", "", "", ""},
    {58, "page", "19/5", "", 3, "new", "h01doaaku1.jpg", "", "", ""},
    {59, "page", "19/5", "", 3, "new", "", "", "", ""},
    {60, "page", "11", "", 2, "new", "", "", "", ""},
    {61, "added at slot 2", "19/10", "", 10, "same", "", "", "", ""},
    {62, "page", "18", "", 2, "new", "h01doame.jpg", "h01warai.ogg", "", ""},
    {63, "page", "17", "", 2, "new", "", "", "", ""},
    {64, "page", "18", "", 2, "new", "", "", "", ""},
    {65, "page", "16", "", 2, "new", "", "", "", ""},
    {66, "page", "7", "", 2, "new", "bg_black.png", "", "", ""},
    {67, "page", "5", "", 2, "new", "", "", "", ""},
    {68, "page", "3", "", 2, "new", "", "", "", ""},
    {69, "page", "16", "", 2, "new", "", "h01alarm.ogg", "", ""},
    {70, "added at slot 2", "19/8", "", 10, "same", "", "", "", ""},
    {71, "page", "2", "", 2, "new", "h01heya.jpg", "", "", ""},
    {72, "added at slot 2", "11", "", 9, "same", "", "", "", ""},
    {73, "page", "19/19/11", "", 4, "new", "h01doa.jpg", "", "", ""},
    {74, "page", "19/19/18", "", 4, "new", "h01doa.jpg", "", "", ""},
    {75, "page", "19/15", "", 3, "new", "", "", "", ""},
    {76, "added at slot 3", "20", "", 15, "same", "", "", "", ""},
    {77, "big line", "7", "", 30, "new", "h01tegami.jpg", "h01korosuke.ogg", "", ""},
    {78, "page", "18/2", "", 3, "new", "", "", "", ""},
    {79, "page", "13", "", 2, "new", "", "", "", ""},
    {80, "added at slot 2", "14", "", 9, "same", "", "", "", ""},
    {81, "page", "19/4", "", 3, "new", "", "", "", ""},
    {82, "added at slot 3", "19", "", 15, "same", "", "", "", ""},
    {83, "page", "7", "", 2, "new", "", "", "", ""},
    {84, "page", "17", "", 2, "new", "", "", "", ""},
    {85, "picture", "", "", 1, "blank", "h01doame2.jpg", "h01warai.ogg", "", "hidePanel"},
    {86, "page", "1", "", 2, "new", "", "", "", "showPanel"},
    {87, "closing", "", "", 1, "blank", "bg_black.png", "", "", "hidePanel"},
};

const Script& script() {
  const Script* s = episodeScript(1);
  EXPECT_NE(s, nullptr);
  return *s;
}

}  // namespace

// The table repeats the script by hand, so an intended change to a step needs its row changed too,
// and the totals in the last test if it alters a line count, a big line or the backlog.
TEST(EpisodeOneScript, EveryStepIsItsRowOfTheTable) {
  script_test::expectStepsMatchTable(script(), table);
}

TEST(EpisodeOneScript, PagesAreTheirTextCutByTheLineForm) {
  // Steps 27 and 76 are named because each puts 20 characters on one line, while no other row has
  // a line longer than 19. The 20 characters of steps 9, 53 and 78 are split 18/2 instead. Both
  // named steps add their line to a page already showing. A step whose line grows past 19 would
  // have to be considered here as well.
  script_test::expectPagesFollowTheLineForm(script(), {27, 76});
}

TEST(EpisodeOneScript, TotalsOfPagesLinesAndTheBacklog) {
  const Script& s = script();
  // Keys are lines per step, values how many steps have that many. The sum is 77: the 69 rows of
  // ordinary pages, the first page among them, and the 8 that add lines, each counted by its own
  // lines only. So the 34 single lines are 29 pages and 5 additions (27, 72, 76, 80, 82). The 7
  // big lines and the 4 steps without text make up the rest of the 88.
  EXPECT_EQ(script_test::pagesByLineCount(s),
            (std::map<std::size_t, int>{{1, 34}, {2, 27}, {3, 11}, {4, 3}, {5, 2}}));
  // Big lines are counted by their page kind, as they are left out of the map above although each
  // holds one line: steps 7, 18, 29, 31, 39, 40 and 77.
  EXPECT_EQ(
      std::count_if(s.steps.begin(), s.steps.end(),
                    [](const ScriptStep& step) { return step.pageKind == PageKind::bigLine; }),
      7);
  // The 78 agrees with the backlog column: 75 rows marked new and 3 marked blank (17, 85, 87). The
  // 8 marked same add nothing, and neither do the opening and the first page, which has entry0.
  // Turning a page into an addition to the one before would therefore lower this total by one.
  EXPECT_EQ(script_test::highestLogCount(s), 78);
}
