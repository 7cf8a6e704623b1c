// Episode 2's script against its table: each step's kind, lines and characters per line, code,
// backlog, background, sound and window; the line form of every page, and step 48's backlog, a
// longer form of its page's outcry; the totals of pages, lines and the backlog.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "scripts/step_builders.h"
#include "tests/scripts/script_table.h"

using namespace scripts;

namespace {

// Columns: step, kind, characters per line parted by slashes, line starts, code, backlog,
// background, sound, music, window. Line starts and music stay empty in this episode. The code of
// a step with lines is its line count plus one: row 1 has four lines (19/19/19/11) and code 5, row
// 46 one line and code 2; steps without lines have 1. A background is written down even when it
// repeats the one before, as rows 14 and 15 do with h02shanai.jpg. A change to a step needs its
// row changed too, and the totals in the last test if its line count or backlog changes.
const std::vector<script_test::Row> table = {
    {0, "opening", "", "", 1, "none", "h02top.jpg", "", "", ""},
    {1, "first page", "19/19/19/11", "", 5, "entry0", "", "", "", "firstShow"},
    {2, "page", "19/18", "", 3, "new", "", "", "", ""},
    {3, "page", "8", "", 2, "new", "", "", "", ""},
    {4, "page", "10", "", 2, "new", "", "", "", ""},
    {5, "page", "19/19/6", "", 4, "new", "h02shanai.jpg", "", "", ""},
    {6, "page", "19/19/4", "", 4, "new", "", "", "", ""},
    {7, "page", "10", "", 2, "new", "h02denwa.jpg", "h02pbell.ogg", "", ""},
    {8, "page", "19/19/19/18", "", 5, "new", "", "", "", ""},
    {9, "page", "19/19/3", "", 4, "new", "h02shanai.jpg", "h02pbell.ogg", "", ""},
    {10, "page", "13", "", 2, "new", "", "h02pbell.ogg", "", ""},
    {11, "page", "19/19/10", "", 4, "new", "", "h02baritu.ogg", "", ""},
    {12, "page", "7", "", 2, "new", "", "", "", ""},
    {13, "page", "19/19/4", "", 4, "new", "", "", "", ""},
    {14, "page", "19/13", "", 3, "new", "h02shanai.jpg", "", "", ""},
    {15, "page", "8", "", 2, "new", "h02shanai.jpg", "", "", ""},
    {16, "page", "19/14", "", 3, "new", "", "", "", ""},
    {17, "page", "19/9", "", 3, "new", "", "h02dennwa01.ogg", "", ""},
    {18, "page", "19/3", "", 3, "new", "", "", "", ""},
    {19, "page", "19/6", "", 3, "new", "", "h02baritu.ogg", "", ""},
    {20, "page", "10", "", 2, "new", "", "", "", ""},
    {21, "page", "19/11", "", 3, "new", "", "", "", ""},
    {22, "page", "19/19/2", "", 4, "new", "", "", "", ""},
    {23, "page", "19/7", "", 3, "new", "", "h02pbell.ogg", "", ""},
    {24, "page", "19/10", "", 3, "new", "", "", "", ""},
    {25, "page", "19/18", "", 3, "new", "", "", "", ""},
    {26, "page", "16", "", 2, "new", "h02shanai.jpg", "", "", ""},
    {27, "page", "12", "", 2, "new", "", "h02tutu.ogg", "", ""},
    {28, "page", "19/5", "", 3, "new", "", "", "", ""},
    {29, "page", "19/6", "", 3, "new", "", "", "", ""},
    {30, "page", "19/6", "", 3, "new", "", "", "", ""},
    {31, "page", "14", "", 2, "new", "", "", "", ""},
    {32, "page", "19/13", "", 3, "new", "", "", "", ""},
    {33, "page", "19/3", "", 3, "new", "", "", "", ""},
    {34, "page", "19/18/2", "", 4, "new", "", "", "", ""},
    {35, "page", "19/19/19/4", "", 5, "new", "", "", "", ""},
    {36, "page", "14", "", 2, "new", "h02door.jpg", "h02ashioto.ogg", "", ""},
    {37, "page", "8", "", 2, "new", "", "", "", ""},
    {38, "page", "19/19", "", 3, "new", "", "", "", ""},
    {39, "page", "19", "", 2, "new", "", "", "", ""},
    {40, "page", "19/9", "", 3, "new", "", "h02ashioto.ogg", "", ""},
    {41, "page", "19/8", "", 3, "new", "h02dookager.jpg", "h02doadondon.ogg", "", ""},
    {42, "page", "19/8", "", 3, "new", "", "", "", ""},
    {43, "page", "19/19/9", "", 4, "new", "h02door.jpg", "", "", ""},
    {44, "page", "19/14", "", 3, "new", "h02rouka.jpg", "", "", ""},
    {45, "page", "19/19/18", "", 4, "new", "h02elevator.jpg", "", "", ""},
    {46, "page", "3", "", 2, "new", "", "", "", ""},
    {47, "page", "19/8", "", 3, "new", "", "", "", ""},
    {48, "page", "19/19/19/19/14", "", 6, "new", "h02kaodark.jpg", "h02bomb.ogg", "", ""},
    {49, "page", "19/11", "", 3, "new", "", "", "", ""},
    {50, "page", "19/7", "", 3, "new", "", "", "", ""},
    {51, "page", "19/4", "", 3, "new", "h02kaidan.jpg", "h02waraigoe1.ogg", "", ""},
    {52, "page", "19/3", "", 3, "new", "", "", "", ""},
    {53, "page", "6", "", 2, "new", "", "h02kaidan.ogg", "", ""},
    {54, "page", "6", "", 2, "new", "", "h02waraigoe1.ogg", "", ""},
    {55, "page", "6", "", 2, "new", "", "h02kaidan.ogg", "", ""},
    {56, "page", "6", "", 2, "new", "", "h02kaidan.ogg", "", ""},
    {57, "page", "19/19/16", "", 4, "new", "", "", "", ""},
    {58, "page", "19/19", "", 3, "new", "bg_black.png", "", "", ""},
    {59, "page", "19/16", "", 3, "new", "", "", "", ""},
    {60, "page", "19/7", "", 3, "new", "", "", "", ""},
    {61, "page", "19/13", "", 3, "new", "h02heya.jpg", "", "", ""},
    {62, "page", "19/16", "", 3, "new", "", "h02dennwa01.ogg", "", ""},
    {63, "page", "19/4", "", 3, "new", "", "", "", ""},
    {64, "page", "19/9", "", 3, "new", "", "h02pbell.ogg", "", ""},
    {65, "page", "19/19/15", "", 4, "new", "", "", "", ""},
    {66, "page", "19/2", "", 3, "new", "", "", "", ""},
    {67, "page", "19/14", "", 3, "new", "", "", "", ""},
    {68, "page", "12", "", 2, "new", "", "", "", ""},
    {69, "page", "4", "", 2, "new", "bg_black.png", "", "", ""},
    {70, "page", "3", "", 2, "new", "", "", "", ""},
    {71, "page", "2", "", 2, "new", "", "", "", ""},
    {72, "page", "1", "", 2, "new", "", "", "", ""},
    {73, "page", "19/3", "", 3, "new", "", "", "", ""},
    {74, "page", "2", "", 2, "new", "", "", "", ""},
    {75, "page", "16", "", 2, "new", "", "", "", ""},
    {76, "page", "7", "", 2, "new", "", "", "", ""},
    {77, "page", "11", "", 2, "new", "", "", "", ""},
    {78, "page", "17", "", 2, "new", "", "", "", ""},
    {79, "picture", "", "", 1, "blank", "", "", "", "hidePanel"},
    {80, "page", "16", "", 2, "new", "h02kao.jpg", "h02kimoi.ogg", "", "showPanel"},
    {81, "page", "1", "", 2, "new", "", "h02are.ogg", "", ""},
    {82, "page", "5", "", 2, "new", "", "", "", ""},
    {83, "page", "19", "", 2, "new", "", "", "", ""},
    {84, "closing", "", "", 1, "blank", "bg_black.png", "", "", "hidePanel"},
};

const Script& script() {
  const Script* s = episodeScript(2);
  // EXPECT, not ASSERT: gtest's ASSERT macros leave with a bare return, which does not compile in
  // a function that returns a reference.
  EXPECT_NE(s, nullptr);
  return *s;
}

// Cuts at each line feed, so n line feeds give n + 1 paragraphs: "a\nb" gives two, an empty text
// gives one empty paragraph, and a line feed at the end adds an empty last one. Step 48's test
// counts on this when it asks for exactly two.
std::vector<std::string> paragraphs(const std::string& text) {
  // Starts with one empty paragraph, so out.back() is valid from the first character on.
  std::vector<std::string> out(1);
  // Going byte by byte is enough for UTF-8: the line feed's byte does not occur inside a longer
  // character.
  for (const char c : text) {
    if (c == '\n')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// `text` with each run of one repeated character kept as a single one: the outcry's words
// without the vowels it draws out.
std::string withoutDrawnOutVowels(const std::string& text) {
  // `last` starts empty, so the first character differs from it and is kept.
  std::string out, last;
  // Compares whole characters, not bytes, and only neighbours: ああいあ becomes あいあ. A character that
  // is rightly doubled is reduced as well, so the result is good for comparing two texts treated
  // alike, not as a text of its own.
  for (const std::string& c : script_test::threeByteCharacters(text)) {
    if (c != last) out += c;
    last = c;
  }
  return out;
}

}  // namespace

TEST(EpisodeTwoScript, EveryStepIsItsRowOfTheTable) {
  script_test::expectStepsMatchTable(script(), table);
}

TEST(EpisodeTwoScript, PagesAreTheirTextCutByTheLineForm) {
  // The empty list names no wide pages. Step 48 is passed as the exception because its backlog is
  // longer than its page; the next test checks that entry instead.
  script_test::expectPagesFollowTheLineForm(script(), {}, {48});
}

// Step 48's page shows the face and as much of its outcry as five lines hold; the backlog keeps
// the same sentence and the same outcry, drawn out longer.
TEST(EpisodeTwoScript, StepFortyEightsBacklogHoldsItsOutcryDrawnOutLonger) {
  const ScriptStep& step = script().steps[48];
  // The test must stop here on a mismatch: lines[0] and the range from begin() + 1 below need the
  // lines to exist.
  ASSERT_EQ(step.lines.size(), 5u);
  const auto entry = paragraphs(step.backlogText);
  // One line feed, so two paragraphs: the sentence, then the outcry. Both are indexed below, hence
  // ASSERT.
  ASSERT_EQ(entry.size(), 2u) << step.backlogText;
  // The sentence is exactly 19 characters long (first number of row 48), so it fills one line and
  // can be compared without cutting it.
  EXPECT_EQ(entry[0], step.lines[0]);
  std::string outcry;
  for (std::size_t i = 1; i < step.lines.size(); ++i) outcry += step.lines[i];
  // The page's outcry is itself one paragraph cut by the line form.
  const auto cut = script_test::cutParagraph(script_test::threeByteCharacters(outcry), false);
  // Cutting the 71 characters again must give back 19/19/19/14. A line broken early on the page
  // would show up here as a different cut.
  EXPECT_EQ(cut, std::vector<std::string>(step.lines.begin() + 1, step.lines.end()));
  ASSERT_FALSE(script_test::threeByteCharacters(entry[1]).empty()) << "3-byte characters only";
  // Strictly longer than the page's 71 characters. Together with the collapsed comparison below,
  // this leaves the lengths of the runs as the only difference between the two outcries.
  EXPECT_GT(script_test::threeByteCharacters(entry[1]).size(),
            script_test::threeByteCharacters(outcry).size());
  EXPECT_EQ(withoutDrawnOutVowels(entry[1]), withoutDrawnOutVowels(outcry));
  // The comparison above would also pass if both texts had lost their quotation marks, so the
  // marks are asked for by themselves.
  EXPECT_TRUE(entry[1].starts_with("「") && entry[1].ends_with("」")) << entry[1];
}

TEST(EpisodeTwoScript, TotalsOfPagesLinesAndTheBacklog) {
  const Script& s = script();
  // Line count to number of steps. The sum, 32 + 35 + 11 + 3 + 1 = 82, is the table's 85 rows less
  // the three without lines: 0, 79 and 84. The one five-line page is step 48. Comparing whole maps
  // also fails on a line count not listed, such as a page of six.
  EXPECT_EQ(script_test::pagesByLineCount(s),
            (std::map<std::size_t, int>{{1, 32}, {2, 35}, {3, 11}, {4, 3}, {5, 1}}));
  EXPECT_EQ(
      std::count_if(s.steps.begin(), s.steps.end(),
                    [](const ScriptStep& step) { return step.pageKind == PageKind::bigLine; }),
      0);
  std::size_t longest = 0;
  for (const ScriptStep& step : s.steps)
    for (const std::string& line : step.lines)
      longest = std::max(longest, script_test::threeByteCharacters(line).size());
  // Measured in characters, not bytes: a full line of 19 three-byte characters takes 57 bytes, so
  // line.size() would not do.
  EXPECT_EQ(longest, 19u);
  EXPECT_TRUE(s.wideLineSteps.empty());
  // The first page stays at entry 0, and each of the steps 2 to 84 moves on by one, the blank
  // entries of 79 and 84 included: 83 steps, so 83.
  EXPECT_EQ(script_test::highestLogCount(s), 83);
}
