// Episode 3's script against its table: each step's kind, lines and characters per line, line
// starts, code, backlog, background, sound, music and window; the line form of every page; the
// totals of pages, added lines and the backlog.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "scripts/step_builders.h"
#include "tests/scripts/script_table.h"

using namespace scripts;
using script_test::unchanged;

namespace {

// The code follows from start slot and line count. One line has code 2 from slot 1, 9 from slot 2,
// 15 from slot 3, 20 from slot 4, 24 from slot 5, 27 from slot 6 and 29 from slot 7; each further
// line adds one. Row 48, four lines from slot 3, thus has 15 + 3 = 18. Lines must end by slot 7.
// Line starts, in seconds, are written only for rows 7, 76, 77 and 81; in row 76 the second line
// starts at 1.14. Row 68 has no code of its own, hence `unchanged`.
const std::vector<script_test::Row> table = {
    {0, "opening", "", "", 1, "none", "h03top.jpg", "", "", ""},
    {1, "first page", "19/19/2", "", 4, "entry0", "", "", "", "firstShow"},
    {2, "added at slot 4", "19/4", "", 21, "same", "", "", "", ""},
    {3, "page", "19/11", "", 3, "new", "h03kyoushitsu.jpg", "h03kounai.ogg", "", ""},
    {4, "added at slot 3", "19/19/9", "", 17, "same", "", "", "", ""},
    {5, "page", "19/19/19/8", "", 5, "new", "", "", "", ""},
    {6, "page", "19/19/19/18/2", "", 6, "new", "h03pool.jpg", "", "", ""},
    {7, "page", "15/17/10/15/19/10/19", "0 1.2 2.4 3.24 4.44 5.64 6.36", 8, "new",
     "h03kyoushitsu.jpg", "", "", ""},
    {8, "page", "19/19/10", "", 4, "new", "", "", "", ""},
    {9, "added at slot 4", "19/8", "", 21, "same", "", "", "", ""},
    {10, "added at slot 6", "19/18", "", 28, "same", "", "", "", ""},
    {11, "new screen", "9", "", 2, "same", "", "", "", ""},
    {12, "page", "19/2", "", 3, "new", "", "", "", ""},
    {13, "page", "9", "", 2, "new", "", "", "", ""},
    {14, "added at slot 2", "19/3", "", 10, "same", "", "", "", ""},
    {15, "added at slot 4", "16", "", 20, "same", "", "", "", ""},
    {16, "added at slot 5", "18", "", 24, "same", "", "", "", ""},
    {17, "added at slot 6", "12", "", 27, "same", "", "", "", ""},
    {18, "added at slot 7", "13", "", 29, "same", "", "", "", ""},
    {19, "page", "19/9", "", 3, "new", "", "", "", ""},
    {20, "added at slot 3", "19/2", "", 16, "same", "", "", "", ""},
    {21, "page", "9", "", 2, "new", "h03ienomae.jpg", "", "", ""},
    {22, "added at slot 2", "18/2", "", 10, "same", "", "", "", ""},
    {23, "added at slot 4", "17", "", 20, "same", "", "", "", ""},
    {24, "added at slot 5", "19/19/14", "", 26, "same", "", "", "", ""},
    {25, "page", "19/2", "", 3, "new", "h03byouin.jpg", "h03aruku.ogg", "", ""},
    {26, "added at slot 3", "19/14", "", 16, "same", "", "", "", ""},
    {27, "page", "19/19/8", "", 4, "new", "h03iriguchi.jpg", "", "", ""},
    {28, "added at slot 4", "19/19/4", "", 22, "same", "", "", "", ""},
    {29, "added at slot 7", "17", "", 29, "same", "", "", "", ""},
    {30, "page", "19/15", "", 3, "new", "h03rouka.jpg", "", "", ""},
    {31, "page", "6", "", 2, "new", "h03kaidanori.jpg", "h03aruku.ogg", "", ""},
    {32, "page", "19/19/5", "", 4, "new", "h03kaidanori.jpg", "", "", ""},
    {33, "page", "19/4", "", 3, "new", "", "h03aruku.ogg", "", ""},
    {34, "added at slot 3", "11", "", 15, "same", "", "", "", ""},
    {35, "added at slot 4", "11", "", 20, "same", "", "", "", ""},
    {36, "added at slot 5", "8", "", 24, "same", "", "", "", ""},
    {37, "added at slot 6", "19/3", "", 28, "same", "", "", "", ""},
    {38, "page", "17", "", 2, "new", "h03reianrouka.jpg", "", "", ""},
    {39, "added at slot 2", "19/8", "", 10, "same", "", "", "once h03doanozoku.ogg", ""},
    {40, "added at slot 4", "19/19/15", "", 22, "same", "", "", "", ""},
    {41, "page", "19/17", "", 3, "new", "", "", "", ""},
    {42, "added at slot 3", "19", "", 15, "same", "", "", "", ""},
    {43, "added at slot 4", "15", "", 20, "same", "", "", "", ""},
    {44, "added at slot 5", "19/7", "", 25, "same", "", "", "", ""},
    {45, "page", "19/3", "", 3, "new", "", "", "", ""},
    {46, "added at slot 3", "19/14", "", 16, "same", "", "", "", ""},
    {47, "page", "19/5", "", 3, "new", "h03reianshitsu.jpg", "", "", ""},
    {48, "added at slot 3", "18/19/19/13", "", 18, "same", "", "", "", ""},
    {49, "page", "19/16", "", 3, "new", "", "", "", ""},
    {50, "page", "9", "", 2, "new", "", "", "", ""},
    {51, "page", "7", "", 2, "new", "", "", "", ""},
    {52, "page", "11", "", 2, "new", "", "", "", ""},
    {53, "page", "19/11", "", 3, "new", "h03babaup.jpg", "h03sakebi1.ogg", "", ""},
    {54, "page", "19/4", "", 3, "new", "", "", "", ""},
    {55, "page", "19/7", "", 3, "new", "", "", "", ""},
    {56, "page", "19/19/4", "", 4, "new", "", "", "", ""},
    {57, "page", "19/10", "", 3, "new", "", "", "", ""},
    {58, "added at slot 3", "19/5", "", 16, "same", "", "", "", ""},
    {59, "added at slot 5", "19/2", "", 25, "same", "h03reianrouka.jpg", "h03hashiru.ogg", "", ""},
    {60, "added at slot 7", "13", "", 29, "same", "", "", "", ""},
    {61, "page", "19/11", "", 3, "new", "h03kaidanagaru.jpg", "", "", ""},
    {62, "added at slot 3", "19/19/6", "", 17, "same", "", "", "", ""},
    {63, "added at slot 6", "19/10", "", 28, "same", "", "", "", ""},
    {64, "page", "13", "", 2, "new", "h03nurse.jpg", "", "", ""},
    {65, "added at slot 2", "18", "", 9, "same", "", "", "", ""},
    {66, "page", "19/19/19/10", "", 5, "new", "", "", "", ""},
    {67, "page", "19/6", "", 3, "new", "", "", "", ""},
    {68, "picture sequence", "", "", unchanged, "none", "", "", "once h03reiansasu.ogg", ""},
    {69, "page kept", "19/19/11", "", 4, "new", "", "", "", ""},
    {70, "page", "19/19/12", "", 4, "new", "", "", "", ""},
    {71, "page", "8", "", 2, "new", "", "", "", ""},
    {72, "added at slot 2", "15", "", 9, "same", "", "", "", ""},
    {73, "page", "19/7", "", 3, "new", "h03ienomae.jpg", "", "", ""},
    {74, "added at slot 3", "19/19/18", "", 17, "same", "", "", "", ""},
    {75, "page", "18", "", 2, "new", "h03kyoushitsu.jpg", "", "", ""},
    {76, "page", "18/2", "0 1.14", 3, "new", "", "", "", ""},
    {77, "page", "18/2", "0 1.14", 3, "new", "", "", "", ""},
    {78, "added at slot 3", "19/19/8", "", 17, "same", "", "", "", ""},
    {79, "page", "19/6", "", 3, "new", "bg_black.png", "", "", ""},
    {80, "page", "19/19/3", "", 4, "new", "h03rouka.jpg", "", "loop h03endkaisou.ogg", ""},
    {81, "page", "19/19/18/2", "0 1.2 2.4 3.54", 5, "new", "h03roukakao.jpg", "", "", ""},
    {82, "page", "19/10", "", 3, "new", "", "", "stop", ""},
    {83, "closing", "", "", 1, "space", "bg_black.png", "", "", "hidePanel, remove triangle"},
};

const Script& script() {
  const Script* s = episodeScript(3);
  // Has to be an EXPECT: the function returns a reference, and gtest's ASSERT macros need one that
  // returns void.
  EXPECT_NE(s, nullptr);
  return *s;
}

}  // namespace

TEST(EpisodeThreeScript, EveryStepIsItsRowOfTheTable) {
  // Checks step by step; the totals in the last test look at the same records as a whole, so a
  // changed step usually needs both its row and a total changed.
  script_test::expectStepsMatchTable(script(), table);
}

// Added lines and step 11's new screen rewrite the entry as the entry so far, a line feed and
// their own text; no page is wide.
TEST(EpisodeThreeScript, PagesAreTheirTextCutByTheLineForm) {
  // The empty list says that no page is wide. No step is passed as an exception either, unlike
  // episode 2 with its step 48, so every backlog text is held to its page.
  script_test::expectPagesFollowTheLineForm(script(), {});
}

TEST(EpisodeThreeScript, TotalsOfPagesAddedLinesAndTheBacklog) {
  const Script& s = script();
  // Added lines count as steps of their own, by the lines they bring and not by what the window
  // then holds: step 18 counts under 1 although it fills slot 7. The sum is 81, the 84 steps less
  // 0, 68 and 83, which have no lines. The single entries for 5 and 7 are steps 6 and 7.
  EXPECT_EQ(script_test::pagesByLineCount(s),
            (std::map<std::size_t, int>{{1, 25}, {2, 35}, {3, 15}, {4, 4}, {5, 1}, {7, 1}}));
  // Steps by kind, as the records tell them apart; added lines by the slot they start at.
  std::map<std::string, int> kinds;
  // Keyed by start slot, 2 to 7. Slot 1 cannot occur here, as the condition that fills this map
  // asks for a later one.
  std::map<int, int> addedAtSlot;
  std::size_t longest = 0;
  // The conditions below are separate ifs, not a chain, so a step could be counted twice or not at
  // all. The expected totals rule that out together: 48 steps in `kinds` and 36 in `addedAtSlot`
  // make the 84 of the table.
  for (const ScriptStep& step : s.steps) {
    // Needed beside the backlog mode, so that a step without lines is not taken for a page or for
    // added lines.
    const bool lines = step.pageKind == PageKind::lines;
    const bool same = step.backlogMode == BacklogMode::same;
    // Opening, picture sequence and closing are told by the type held in the step's variant, not
    // by their missing lines, which all three have in common.
    if (std::holds_alternative<Opening>(step.special)) ++kinds["opening"];
    if (std::holds_alternative<PictureSequence>(step.special)) ++kinds["picture sequence"];
    if (std::holds_alternative<Closing>(step.special)) ++kinds["closing"];
    // A new entry is the only thing asked for, not whether the window is cleared, so step 69,
    // "page kept" in the table, is counted here as well.
    if (lines && step.backlogMode == BacklogMode::newEntry) ++kinds["page"];
    // Two steps write from slot 1 without a new entry, and clearLines tells them apart. Step 1 has
    // nothing to clear and writes entry 0; step 11 empties the window but goes on with the entry
    // of step 8.
    if (lines && same && step.startSlot == 1)
      ++kinds[step.clearLines ? "new screen" : "first page"];
    // Added lines leave the slots above them standing, so a step that clears the window is kept
    // out even if it starts lower down.
    if (lines && same && step.startSlot > 1 && !step.clearLines) ++addedAtSlot[step.startSlot];
    // Runs over the lines of every step, whatever its kind; a step without lines adds nothing.
    for (const std::string& line : step.lines)
      longest = std::max(longest, script_test::threeByteCharacters(line).size());
  }
  // 43 pages are the rows marked "new", from step 3 to step 82. A kind that never occurs has no
  // key, since ++ creates a key only when a step matches.
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"opening", 1},
                                               {"first page", 1},
                                               {"page", 43},
                                               {"new screen", 1},
                                               {"picture sequence", 1},
                                               {"closing", 1}}));
  // The sum is 36. Slot 7 has room for a single line, and its three steps, 18, 29 and 60, have
  // just one each.
  EXPECT_EQ(addedAtSlot, (std::map<int, int>{{2, 5}, {3, 11}, {4, 8}, {5, 5}, {6, 4}, {7, 3}}));
  // In characters; the seven-line page of step 7 reaches 19 too, in its fifth and seventh lines.
  EXPECT_EQ(longest, 19u);
  EXPECT_TRUE(s.wideLineSteps.empty());
  // Only new entries move the count: 43 pages and the closing step's entry make 44. The first page
  // stays at 0, and added lines, the new screen and the picture sequence leave the count as it is.
  // By step 13, for instance, it is 7, after steps 3, 5, 6, 7, 8, 12 and 13.
  EXPECT_EQ(script_test::highestLogCount(s), 44);
}
