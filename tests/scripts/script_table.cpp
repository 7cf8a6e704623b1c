/*
 * Checks a Script in two independent ways. expectStepsMatchTable holds each step against a Row of
 * short text columns: expectedOf parses the row into an Expected, which is compared field by
 * field, while expectStarts and expectSpecial read their columns themselves.
 * expectPagesFollowTheLineForm needs no table; it rebuilds a page's lines from the step's backlog
 * text with cutParagraph and compares them with the stored ones. The last two functions reduce a
 * script to page and backlog counts.
 */
#include "tests/scripts/script_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "scripts/step_builders.h"

namespace script_test {

using namespace scripts;

namespace {

// An empty text gives no pieces rather than one empty piece, so an empty column means no items and
// no number is parsed from it. "19/19/7" cut at "/" gives three pieces.
std::vector<std::string> split(const std::string& text, const std::string& at) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::size_t from = 0;
  for (std::size_t to; (to = text.find(at, from)) != std::string::npos; from = to + at.size())
    out.push_back(text.substr(from, to - from));
  out.push_back(text.substr(from));
  return out;
}

// "name after 2.5" → {"name", 2.5}; a plain name → {"name", -1}.
std::pair<std::string, float> withDelay(const std::string& token) {
  const std::size_t at = token.find(" after ");
  if (at == std::string::npos) return {token, -1};
  // The marker " after " is 7 characters long, so the number starts at at + 7. A negative delay is
  // how expectedOf recognises an immediate item.
  return {token.substr(0, at), std::stof(token.substr(at + 7))};
}

const std::set<std::string> closingMarks{"。", "、", "」", "』", "）", "！", "？"};

struct Expected {
  PageKind pageKind = PageKind::none;
  int startSlot = 1;
  bool clearLines = false;
  BacklogMode backlogMode = BacklogMode::none;
  std::string backlogText;  // for the steps without text that write one
  WindowChange window = WindowChange::none;
  std::string background;
  DelayedFile delayedBackground;
  std::string effect;
  DelayedFile delayedEffect;
  bool stopEffects = false;
  MusicChange music;
};

WindowChange windowNamed(const std::string& name) {
  static const std::map<std::string, WindowChange> names{{"firstShow", WindowChange::firstShow},
                                                         {"showPanel", WindowChange::showPanel},
                                                         {"hidePanel", WindowChange::hidePanel},
                                                         {"showAll", WindowChange::showAll},
                                                         {"hideAll", WindowChange::hideAll}};
  const auto it = names.find(name);
  EXPECT_NE(it, names.end()) << "unknown window change '" << name << "'";
  return it == names.end() ? WindowChange::none : it->second;
}

MusicChange musicNamed(const std::string& column) {
  if (column.empty()) return {};
  if (column == "stop") return stopMusic();
  const std::size_t space = column.find(' ');
  const std::string how = column.substr(0, space), file = column.substr(space + 1);
  if (how == "once") return playMusicOnce(file);
  if (how == "loop") return playMusicLooped(file);
  if (how == "fade") return playFadingMusic(file);
  ADD_FAILURE() << "unknown music '" << column << "'";
  return {};
}

void expectSameMusic(const MusicChange& a, const MusicChange& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.file, b.file);
  EXPECT_EQ(a.loop, b.loop);
  EXPECT_EQ(a.fadeOut, b.fadeOut);
}

void expectSameDelayed(const DelayedFile& a, const DelayedFile& b, const char* what) {
  EXPECT_EQ(a.file, b.file) << what;
  EXPECT_NEAR(a.delay, b.delay, 1e-4) << what;
}

void expectStarts(const ScriptStep& step, const Row& row) {
  if (step.pageKind == PageKind::none) {
    EXPECT_TRUE(step.lineStarts.empty());
    return;
  }
  // An empty column stands for standardStarts of the page's line count; "0 1.14" gives the starts
  // 0 and 1.14. The sizes are asserted before the loop so that both vectors can be indexed
  // together.
  std::vector<float> expected;
  if (*row.starts == '\0') {
    expected = standardStarts(step.lines.size());
  } else {
    for (const std::string& s : split(row.starts, " ")) expected.push_back(std::stof(s));
  }
  ASSERT_EQ(step.lineStarts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(step.lineStarts[i], expected[i], 1e-4) << "start of line " << i;
}

// The row's kind decides which alternative step.special must hold. Where a value is read,
// ASSERT_TRUE leaves this function before std::get could throw on the wrong alternative; the
// caller still goes on to the next row.
void expectSpecial(const ScriptStep& step, const Row& row, const std::vector<std::string>& other) {
  const std::string kind = row.kind;
  auto named = [&](const std::string& word) {
    return std::find(other.begin(), other.end(), word) != other.end();
  };
  if (kind == "opening") {
    ASSERT_TRUE(std::holds_alternative<Opening>(step.special));
    EXPECT_EQ(std::get<Opening>(step.special).titlePicture, row.background);
  } else if (kind == "timed picture") {
    EXPECT_TRUE(std::holds_alternative<TimedPicture>(step.special));
  } else if (kind == "timed page") {
    ASSERT_TRUE(std::holds_alternative<TimedPage>(step.special));
    const auto& timed = std::get<TimedPage>(step.special);
    const auto pictures = split(row.background, " then ");
    ASSERT_EQ(pictures.size(), 2u) << "timed page pictures: 'a.jpg then b.jpg'";
    EXPECT_EQ(timed.firstPicture, pictures[0]);
    EXPECT_EQ(timed.secondPicture, pictures[1]);
    EXPECT_EQ(timed.countLate, std::string(row.backlog) == "new late");
  } else if (kind == "picture sequence") {
    EXPECT_TRUE(std::holds_alternative<PictureSequence>(step.special));
  } else if (kind == "closing") {
    ASSERT_TRUE(std::holds_alternative<Closing>(step.special));
    const auto& closing = std::get<Closing>(step.special);
    EXPECT_EQ(closing.removeTriangle, named("remove triangle"));
    EXPECT_EQ(closing.lockTouches, !named("touches stay"));
    float delay = 0;
    for (const std::string& o : other)
      if (o.starts_with("after ")) delay = std::stof(o.substr(6));
    EXPECT_NEAR(closing.delay, delay, 1e-4);
  } else {
    // For any other kind, "stop effects after 1.5" demands a DelayedEffectStop of 1.5 s. Without
    // such a word the step must hold no special part, so one the row does not mention fails.
    float stopAfter = -1;
    for (const std::string& o : other)
      if (o.starts_with("stop effects after ")) stopAfter = withDelay(o).second;
    if (stopAfter >= 0) {
      ASSERT_TRUE(std::holds_alternative<DelayedEffectStop>(step.special));
      EXPECT_NEAR(std::get<DelayedEffectStop>(step.special).delay, stopAfter, 1e-4);
    } else {
      EXPECT_TRUE(std::holds_alternative<std::monostate>(step.special));
    }
  }
}

Expected expectedOf(const Row& row, const std::vector<std::string>& other) {
  const std::string kind = row.kind;
  const std::string backlog = row.backlog;
  Expected e;
  const bool added = kind.starts_with("added at slot");
  const bool text = kind == "first page" || kind == "page" || kind == "page kept" || added ||
                    kind == "new screen" || kind == "big line" || kind == "timed page";
  e.pageKind = !text ? PageKind::none : kind == "big line" ? PageKind::bigLine : PageKind::lines;
  // The slot is the last character of the kind, a single digit: "added at slot 4" gives 4.
  e.startSlot = added ? kind.back() - '0' : 1;
  const bool delayedClosing =
      kind == "closing" &&
      std::any_of(other.begin(), other.end(), [](auto& o) { return o.starts_with("after "); });
  e.clearLines = !(kind == "opening" || kind == "first page" || kind == "page kept" || added ||
                   delayedClosing);
  static const std::map<std::string, BacklogMode> modes{
      {"entry0", BacklogMode::same},       {"same", BacklogMode::same},
      {"new", BacklogMode::newEntry},      {"new late", BacklogMode::newEntry},
      {"blank", BacklogMode::newEntry},    {"space", BacklogMode::newEntry},
      {"linefeed", BacklogMode::newEntry}, {"advance", BacklogMode::advanceOnly},
      {"none", BacklogMode::none}};
  const auto mode = modes.find(backlog);
  EXPECT_NE(mode, modes.end()) << "unknown backlog '" << backlog << "'";
  if (mode != modes.end()) e.backlogMode = mode->second;
  if (backlog == "blank") e.backlogText = "　";
  if (backlog == "space") e.backlogText = " ";
  if (backlog == "linefeed") e.backlogText = "\n";
  // A word that is not one of the special words tested here is taken for a window change, so a
  // misspelt one fails in windowNamed instead of being passed over.
  for (const std::string& o : other)
    if (!o.starts_with("stop effects after ") && o != "remove triangle" && o != "touches stay" &&
        !o.starts_with("after "))
      e.window = windowNamed(o);
  // In these two kinds the background column names pictures of the special part, which
  // expectSpecial checks, so the step's own background has to be empty. Otherwise "a.jpg, b.jpg
  // after 2.5" sets a.jpg at once and b.jpg as the delayed background.
  if (kind != "opening" && kind != "timed page") {
    for (const std::string& token : split(row.background, ", ")) {
      const auto [file, delay] = withDelay(token);
      if (delay < 0)
        e.background = file;
      else
        e.delayedBackground = {file, delay};
    }
  }
  for (const std::string& token : split(row.sound, ", ")) {
    if (token == "stop effects") {
      e.stopEffects = true;
      continue;
    }
    const auto [file, delay] = withDelay(token);
    if (delay < 0) {
      EXPECT_TRUE(e.effect.empty()) << "two effects at once in one row";
      e.effect = file;
    } else {
      e.delayedEffect = {file, delay};
    }
  }
  e.music = musicNamed(row.music);
  return e;
}

}  // namespace

// Splits UTF-8 text into characters of exactly three bytes and returns an empty result at the
// first sequence of another form. Comparing chars.size() * 3 with the byte count tells this from
// an empty text: "A" gives 0 against 1.
std::vector<std::string> threeByteCharacters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The length test comes first, so the second and third bytes are not read when the text ends
    // early.
    if (i + 2 >= text.size() || (b(i) & 0xF0) != 0xE0 || (b(i + 1) & 0xC0) != 0x80 ||
        (b(i + 2) & 0xC0) != 0x80)
      return {};
    // "。" is E3 80 82 and gives 0x3002. Values below 0x800 would be overlong forms and 0xD800 to
    // 0xDFFF are surrogates, neither valid in UTF-8.
    const unsigned code = ((b(i) & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
    if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)) return {};
    out.push_back(text.substr(i, 3));
  }
  return out;
}

// A line takes 19 characters. If the 20th is 。 or 、, or a closing mark that ends the paragraph, it
// must not open the next line: a wide page takes it in as a 20th character, others cut after 18 so
// that the character before it moves down too. For 25 characters with 。 as the 20th this gives 20
// + 5 or 18 + 7, against 19 + 6 without the mark.
std::vector<std::string> cutParagraph(const std::vector<std::string>& chars, bool wide) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (chars.size() - at > 19) {
    std::size_t cut = 19;
    const std::string& next = chars[at + 19];
    if (next == "。" || next == "、" || (chars.size() - at == 20 && closingMarks.contains(next)))
      cut = wide ? 20 : 18;
    std::string line;
    for (std::size_t k = 0; k < cut; ++k) line += chars[at + k];
    lines.push_back(line);
    at += cut;
  }
  std::string last;
  for (; at < chars.size(); ++at) last += chars[at];
  // An empty paragraph still gives one empty line, which keeps blank lines on the page. When a
  // wide cut has used up the text, no empty line is added.
  if (!last.empty() || lines.empty()) lines.push_back(last);
  return lines;
}

void expectStepsMatchTable(const Script& script, const std::vector<Row>& rows) {
  ASSERT_EQ(script.steps.size(), rows.size());
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const Row& row = rows[n];
    // Row n describes step n, so a wrong number stops the check at once; later comparisons would
    // blame the wrong step.
    ASSERT_EQ(row.step, static_cast<int>(n)) << "rows out of order";
    const ScriptStep& step = script.steps[n];
    SCOPED_TRACE("step " + std::to_string(row.step) + " (" + row.kind + ")");
    const std::vector<std::string> other = split(row.other, ", ");
    const Expected e = expectedOf(row, other);
    EXPECT_EQ(step.pageKind, e.pageKind);
    if (e.pageKind != PageKind::none) {
      EXPECT_EQ(step.startSlot, e.startSlot);
    }
    EXPECT_EQ(step.clearLines, e.clearLines);
    EXPECT_EQ(step.backlogMode, e.backlogMode);
    // The text is compared only where the backlog word fixes it. For "new" and "same" it is left
    // to expectPagesFollowTheLineForm, which ties it to the lines.
    if (!e.backlogText.empty()) {
      EXPECT_EQ(step.backlogText, e.backlogText);
    }
    if (e.backlogMode == BacklogMode::none || e.backlogMode == BacklogMode::advanceOnly) {
      EXPECT_EQ(step.backlogText, "");
    }
    // Lines: as many as the row lists, each of its length, in 3-byte characters only.
    std::vector<int> lengths;
    for (const std::string& n : split(row.lines, "/")) lengths.push_back(std::stoi(n));
    ASSERT_EQ(step.lines.size(), lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      const auto chars = threeByteCharacters(step.lines[i]);
      EXPECT_EQ(chars.size() * 3, step.lines[i].size()) << "line " << i << " is not 3-byte only";
      EXPECT_EQ(static_cast<int>(chars.size()), lengths[i]) << "line " << i;
    }
    expectStarts(step, row);
    EXPECT_EQ(step.displayTogetherCode,
              row.code == unchanged ? std::nullopt : std::optional<int>(row.code));
    EXPECT_EQ(step.windowChange, e.window);
    EXPECT_EQ(step.background, e.background);
    expectSameDelayed(step.delayedBackground, e.delayedBackground, "delayed background");
    EXPECT_EQ(step.effect, e.effect);
    expectSameDelayed(step.delayedEffect, e.delayedEffect, "delayed effect");
    EXPECT_EQ(step.stopEffects, e.stopEffects);
    expectSameMusic(step.musicChange, e.music);
    expectSpecial(step, row, other);
  }
}

// ownBacklog lists the steps whose lines are not derived from their backlog text. A page step that
// has lines but no backlog text must be in it, since split gives no paragraphs to cut.
void expectPagesFollowTheLineForm(const Script& script, const std::set<int>& wideSteps,
                                  const std::set<int>& ownBacklog) {
  std::string entry;  // the backlog entry as last written
  for (std::size_t n = 0; n < script.steps.size(); ++n) {
    const ScriptStep& step = script.steps[n];
    SCOPED_TRACE("step " + std::to_string(n));
    std::string own = step.backlogText;
    // After the entry "A", a same step holding "A\nB" has "B" as its own text. With no entry yet,
    // the whole text is its own.
    if (step.backlogMode == BacklogMode::same && !entry.empty()) {
      // The entry grows: the earlier text, a line feed and this step's text.
      ASSERT_TRUE(step.backlogText.starts_with(entry + "\n")) << step.backlogText;
      own = step.backlogText.substr(entry.size() + 1);
    }
    // The entry is updated before the continue below, so that a skipped step still counts towards
    // the text the next same step must begin with.
    if (step.backlogMode == BacklogMode::same || step.backlogMode == BacklogMode::newEntry)
      entry = step.backlogText;
    if (step.backlogMode == BacklogMode::advanceOnly) entry.clear();
    if (step.pageKind == PageKind::none || ownBacklog.contains(static_cast<int>(n))) continue;
    std::vector<std::string> lines;
    for (const std::string& paragraph : split(own, "\n")) {
      const auto chars = threeByteCharacters(paragraph);
      EXPECT_EQ(chars.size() * 3, paragraph.size()) << paragraph;
      const auto cut = cutParagraph(chars, wideSteps.contains(static_cast<int>(n)));
      lines.insert(lines.end(), cut.begin(), cut.end());
    }
    EXPECT_EQ(step.lines, lines);
  }
  // A step may be listed as wide only if a 20-character line really occurs in it. A negative
  // number fails the range test too, as the cast makes it huge.
  for (const int n : wideSteps) {
    SCOPED_TRACE("wide step " + std::to_string(n));
    ASSERT_LT(static_cast<std::size_t>(n), script.steps.size());
    const auto& lines = script.steps[static_cast<std::size_t>(n)].lines;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return threeByteCharacters(l).size() == 20;
    })) << "a wide step has a line of 20 characters";
  }
  const std::set<int> declared(script.wideLineSteps.begin(), script.wideLineSteps.end());
  EXPECT_EQ(declared, wideSteps);
}

std::map<std::size_t, int> pagesByLineCount(const Script& script) {
  std::map<std::size_t, int> out;
  for (const ScriptStep& step : script.steps)
    if (step.pageKind == PageKind::lines) ++out[step.lines.size()];
  return out;
}

// Counts as expectEveryStepAsItsRecordSays does, from 0: newEntry, same, advanceOnly, newEntry
// gives 1, 1, 2, 3. The count never falls, so the highest is also the last, and an empty script
// gives 0.
int highestLogCount(const Script& script) {
  int logCount = 0, highest = 0;
  for (const ScriptStep& step : script.steps) {
    if (step.backlogMode == BacklogMode::newEntry || step.backlogMode == BacklogMode::advanceOnly)
      ++logCount;
    highest = std::max(highest, logCount);
  }
  return highest;
}

}  // namespace script_test
