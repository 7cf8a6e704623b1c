// Episode 1's script against its table: each step's kind, lines and characters per line,
// code, backlog, background, sound and window; the line form of every page; the totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "scripts/step_builders.h"

using namespace scripts;

namespace {

struct Row {
  int step;
  const char* kind;   // opening, first page, page, added at slot N, big line, picture, closing
  const char* lines;  // characters per line, "/" between lines
  int code;
  const char* backlog;  // entry0, new, same, blank, none
  const char* background;
  const char* sound;
  const char* window;  // firstShow, showPanel, hidePanel or empty
};

const Row table[] = {
    {0, "opening", "", 1, "none", "h01top.jpg", "", ""},
    {1, "first page", "19/19/19/8", 5, "entry0", "", "", "firstShow"},
    {2, "page", "19/19/19/19/6", 6, "new", "h01okujou.jpg", "", ""},
    {3, "page", "19/19/19/2", 5, "new", "", "", ""},
    {4, "page", "19/19/19/19/13", 6, "new", "", "", ""},
    {5, "page", "19/5", 3, "new", "h01sakamichi.jpg", "", ""},
    {6, "page", "19/19/10", 4, "new", "", "", ""},
    {7, "big line", "8", 30, "new", "h01okujou.jpg", "", ""},
    {8, "page", "13", 2, "new", "", "", ""},
    {9, "page", "18/2", 3, "new", "", "", ""},
    {10, "page", "19/18/2", 4, "new", "", "", ""},
    {11, "page", "18", 2, "new", "", "", ""},
    {12, "page", "19/19/16", 4, "new", "", "", ""},
    {13, "page", "11", 2, "new", "", "", ""},
    {14, "page", "19/19/2", 4, "new", "h01sakaotoko.jpg", "", ""},
    {15, "page", "19/17", 3, "new", "", "", ""},
    {16, "page", "19/6", 3, "new", "", "", ""},
    {17, "picture", "", 1, "blank", "h01sakaotoko2.jpg", "h01chord.ogg", "hidePanel"},
    {18, "big line", "12", 30, "new", "", "", "showPanel"},
    {19, "page", "19/15", 3, "new", "", "", ""},
    {20, "page", "19/11", 3, "new", "", "", ""},
    {21, "page", "19/5", 3, "new", "", "", ""},
    {22, "page", "7", 2, "new", "", "", ""},
    {23, "page", "18", 2, "new", "", "", ""},
    {24, "page", "19/19/8", 4, "new", "h01doa.jpg", "h01dondon4.ogg", ""},
    {25, "page", "19/3", 3, "new", "", "", ""},
    {26, "page", "10", 2, "new", "", "", ""},
    {27, "added at slot 2", "20", 9, "same", "", "", ""},
    {28, "page", "5", 2, "new", "", "h01ashi56.ogg", ""},
    {29, "big line", "10", 30, "new", "", "h01knockdoor.ogg", ""},
    {30, "page", "19/10", 3, "new", "", "", ""},
    {31, "big line", "5", 30, "new", "", "", ""},
    {32, "page", "13", 2, "new", "", "", ""},
    {33, "page", "19/9", 3, "new", "", "", ""},
    {34, "page", "19/19/19/19", 5, "new", "", "", ""},
    {35, "page", "10", 2, "new", "", "h01knockdoor.ogg", ""},
    {36, "page", "12", 2, "new", "", "h01gacyagacya.ogg", ""},
    {37, "page", "19/18", 3, "new", "", "", ""},
    {38, "page", "19/19", 3, "new", "", "", ""},
    {39, "big line", "10", 30, "new", "", "h01knockdoor.ogg", ""},
    {40, "big line", "12", 30, "new", "", "h01pinpon63.ogg", ""},
    {41, "page", "19/19/1", 4, "new", "", "h01knockdoor.ogg", ""},
    {42, "page", "11", 2, "new", "", "", ""},
    {43, "added at slot 2", "19/2", 10, "same", "", "", ""},
    {44, "page", "19/13", 3, "new", "h01doahand.jpg", "h01bomb.ogg", ""},
    {45, "page", "19/8", 3, "new", "", "", ""},
    {46, "page", "19/19", 3, "new", "", "", ""},
    {47, "page", "19", 2, "new", "", "", ""},
    {48, "page", "19", 2, "new", "", "h01bomb.ogg", ""},
    {49, "page", "19/19/16", 4, "new", "", "", ""},
    {50, "page", "19/18", 3, "new", "", "", ""},
    {51, "page", "12", 2, "new", "", "", ""},
    {52, "page", "19/19/2", 4, "new", "", "", ""},
    {53, "page", "18/2", 3, "new", "", "", ""},
    {54, "page", "19/19/3", 4, "new", "", "", ""},
    {55, "page", "16", 2, "new", "", "", ""},
    {56, "page", "19/10", 3, "new", "", "", ""},
    {57, "page", "19/15", 3, "new", "", "", ""},
    {58, "page", "19/5", 3, "new", "h01doaaku1.jpg", "", ""},
    {59, "page", "19/5", 3, "new", "", "", ""},
    {60, "page", "11", 2, "new", "", "", ""},
    {61, "added at slot 2", "19/10", 10, "same", "", "", ""},
    {62, "page", "18", 2, "new", "h01doame.jpg", "h01warai.ogg", ""},
    {63, "page", "17", 2, "new", "", "", ""},
    {64, "page", "18", 2, "new", "", "", ""},
    {65, "page", "16", 2, "new", "", "", ""},
    {66, "page", "7", 2, "new", "bg_black.png", "", ""},
    {67, "page", "5", 2, "new", "", "", ""},
    {68, "page", "3", 2, "new", "", "", ""},
    {69, "page", "16", 2, "new", "", "h01alarm.ogg", ""},
    {70, "added at slot 2", "19/8", 10, "same", "", "", ""},
    {71, "page", "2", 2, "new", "h01heya.jpg", "", ""},
    {72, "added at slot 2", "11", 9, "same", "", "", ""},
    {73, "page", "19/19/11", 4, "new", "h01doa.jpg", "", ""},
    {74, "page", "19/19/18", 4, "new", "h01doa.jpg", "", ""},
    {75, "page", "19/15", 3, "new", "", "", ""},
    {76, "added at slot 3", "20", 15, "same", "", "", ""},
    {77, "big line", "7", 30, "new", "h01tegami.jpg", "h01korosuke.ogg", ""},
    {78, "page", "18/2", 3, "new", "", "", ""},
    {79, "page", "13", 2, "new", "", "", ""},
    {80, "added at slot 2", "14", 9, "same", "", "", ""},
    {81, "page", "19/4", 3, "new", "", "", ""},
    {82, "added at slot 3", "19", 15, "same", "", "", ""},
    {83, "page", "7", 2, "new", "", "", ""},
    {84, "page", "17", 2, "new", "", "", ""},
    {85, "picture", "", 1, "blank", "h01doame2.jpg", "h01warai.ogg", "hidePanel"},
    {86, "page", "1", 2, "new", "", "", "showPanel"},
    {87, "closing", "", 1, "blank", "bg_black.png", "", "hidePanel"},
};

// The characters of a UTF-8 text, each as its bytes; empty if any is not a 3-byte character.
std::vector<std::string> threeByteCharacters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (i + 2 >= text.size() || (b(i) & 0xF0) != 0xE0 || (b(i + 1) & 0xC0) != 0x80 ||
        (b(i + 2) & 0xC0) != 0x80)
      return {};
    const unsigned code = ((b(i) & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
    if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)) return {};
    out.push_back(text.substr(i, 3));
  }
  return out;
}

std::vector<int> lengths(const char* spec) {
  std::vector<int> out;
  std::stringstream in(spec);
  for (std::string n; std::getline(in, n, '/');) out.push_back(std::stoi(n));
  return out;
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, at);) out.push_back(part);
  return out;
}

const std::set<std::string> closingMarks{"。", "、", "」", "』", "）", "！", "？"};

// A paragraph cut into lines of 19 characters; a line is cut at 18 where the next would begin
// with "。" or "、", or where the last line would be a lone closing mark.
std::vector<std::string> cutParagraph(const std::vector<std::string>& chars) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (chars.size() - at > 19) {
    std::size_t cut = 19;
    const std::string& next = chars[at + 19];
    if (next == "。" || next == "、" || (chars.size() - at == 20 && closingMarks.contains(next)))
      cut = 18;
    std::string line;
    for (std::size_t k = 0; k < cut; ++k) line += chars[at + k];
    lines.push_back(line);
    at += cut;
  }
  std::string last;
  for (; at < chars.size(); ++at) last += chars[at];
  lines.push_back(last);
  return lines;
}

std::vector<std::string> lineForm(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : split(text, '\n')) {
    auto cut = cutParagraph(threeByteCharacters(paragraph));
    lines.insert(lines.end(), cut.begin(), cut.end());
  }
  return lines;
}

const Script& script() {
  const Script* s = episodeScript(1);
  EXPECT_NE(s, nullptr);
  return *s;
}

}  // namespace

TEST(EpisodeOneScript, EveryStepIsItsRowOfTheTable) {
  const Script& s = script();
  ASSERT_EQ(s.steps.size(), std::size(table));
  for (const Row& row : table) {
    const ScriptStep& step = s.steps[static_cast<std::size_t>(row.step)];
    const std::string kind = row.kind;
    SCOPED_TRACE("step " + std::to_string(row.step) + " (" + kind + ")");
    // Kind: backlog mode, clearing, slot and page kind.
    const bool added = kind.starts_with("added at slot");
    const bool text = kind == "first page" || kind == "page" || added || kind == "big line";
    EXPECT_EQ(step.pageKind, !text                ? PageKind::none
                             : kind == "big line" ? PageKind::bigLine
                                                  : PageKind::lines);
    EXPECT_EQ(step.startSlot, added ? kind.back() - '0' : 1);
    EXPECT_EQ(step.clearLines, kind != "opening" && kind != "first page" && !added);
    const std::string backlog = row.backlog;
    EXPECT_EQ(step.backlogMode, backlog == "none"                          ? BacklogMode::none
                                : backlog == "entry0" || backlog == "same" ? BacklogMode::same
                                                                           : BacklogMode::newEntry);
    if (backlog == "blank") {
      EXPECT_EQ(step.backlogText, "　");
    }
    // Lines: as many as the row lists, each of its length, in 3-byte characters only.
    const std::vector<int> expected = lengths(row.lines);
    ASSERT_EQ(step.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const auto chars = threeByteCharacters(step.lines[i]);
      EXPECT_EQ(chars.size() * 3, step.lines[i].size()) << "line " << i << " is not 3-byte only";
      EXPECT_EQ(static_cast<int>(chars.size()), expected[i]) << "line " << i;
    }
    EXPECT_EQ(step.lineStarts, standardStarts(step.lines.size()));
    EXPECT_EQ(step.displayTogetherCode, std::optional<int>(row.code));
    // Pictures, sounds and the window; nothing else.
    if (kind == "opening") {
      ASSERT_TRUE(std::holds_alternative<Opening>(step.special));
      EXPECT_EQ(std::get<Opening>(step.special).titlePicture, row.background);
    } else {
      EXPECT_EQ(step.background, row.background);
    }
    EXPECT_EQ(step.effect, row.sound);
    const std::string window = row.window;
    EXPECT_EQ(step.windowChange, window == "firstShow"   ? WindowChange::firstShow
                                 : window == "showPanel" ? WindowChange::showPanel
                                 : window == "hidePanel" ? WindowChange::hidePanel
                                                         : WindowChange::none);
    EXPECT_EQ(std::holds_alternative<Closing>(step.special), kind == "closing");
    if (kind == "closing") {
      const Closing& c = std::get<Closing>(step.special);
      EXPECT_TRUE(c.lockTouches);
      EXPECT_FALSE(c.removeTriangle);
      EXPECT_EQ(c.delay, 0);
    }
    EXPECT_TRUE(step.delayedBackground.file.empty());
    EXPECT_TRUE(step.delayedEffect.file.empty());
    EXPECT_FALSE(step.stopEffects);
    EXPECT_EQ(step.musicChange.kind, MusicChange::Kind::none);
  }
}

TEST(EpisodeOneScript, PagesAreTheirTextCutByTheLineForm) {
  const Script& s = script();
  const std::set<int> wide(s.wideLineSteps.begin(), s.wideLineSteps.end());
  EXPECT_EQ(wide, (std::set<int>{27, 76}));
  std::string entry;  // the backlog entry as last written
  for (std::size_t n = 0; n < s.steps.size(); ++n) {
    const ScriptStep& step = s.steps[n];
    SCOPED_TRACE("step " + std::to_string(n));
    std::string own = step.backlogText;
    if (step.pageKind == PageKind::lines && step.startSlot > 1) {
      // Added lines: the earlier text, a line feed and the new text.
      ASSERT_TRUE(step.backlogText.starts_with(entry + "\n")) << step.backlogText;
      own = step.backlogText.substr(entry.size() + 1);
    }
    if (step.backlogMode == BacklogMode::same || step.backlogMode == BacklogMode::newEntry)
      entry = step.backlogText;
    if (step.pageKind == PageKind::none) continue;
    for (const std::string& paragraph : split(own, '\n'))
      EXPECT_EQ(threeByteCharacters(paragraph).size() * 3, paragraph.size()) << paragraph;
    if (wide.contains(static_cast<int>(n))) {
      ASSERT_EQ(step.lines.size(), 1u);
      EXPECT_EQ(threeByteCharacters(step.lines[0]).size(), 20u);
      EXPECT_EQ(step.lines[0], own);
      EXPECT_TRUE(closingMarks.contains(threeByteCharacters(own).back()));
      continue;
    }
    EXPECT_EQ(step.lines, lineForm(own));
  }
}

TEST(EpisodeOneScript, TotalsOfPagesLinesAndTheBacklog) {
  const Script& s = script();
  std::map<std::size_t, int> pagesByLines;
  int bigLines = 0;
  int logCount = 0;
  int highest = 0;
  for (const ScriptStep& step : s.steps) {
    if (step.pageKind == PageKind::lines) ++pagesByLines[step.lines.size()];
    if (step.pageKind == PageKind::bigLine) ++bigLines;
    if (step.backlogMode == BacklogMode::newEntry || step.backlogMode == BacklogMode::advanceOnly)
      ++logCount;
    highest = std::max(highest, logCount);
  }
  EXPECT_EQ(pagesByLines, (std::map<std::size_t, int>{{1, 34}, {2, 27}, {3, 11}, {4, 3}, {5, 2}}));
  EXPECT_EQ(bigLines, 7);
  EXPECT_EQ(highest, 78);
}
