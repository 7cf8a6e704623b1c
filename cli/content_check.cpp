/*
 * Holds the episode scripts and the files named by the scenes against a table of rules and prints
 * what breaks them. runCheck reads the options, checkAll gathers one report over episodes 1 to 5,
 * and checkScript runs the table's entries one after another over a script. A rule that finds a
 * problem adds it to a shared list and does not stop the others, so each rule has to guard its own
 * reading of malformed steps. A problem's subject text is also the key by which runCheck groups
 * the output.
 */
#include "cli/content_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <variant>

#include "app/game_app.h"
#include "cli/command_io.h"
#include "engine/audio.h"
#include "engine/textures.h"
#include "scenes/scene_assets.h"
#include "scripts/step_builders.h"

namespace cli {

namespace {

using scripts::BacklogMode;
using scripts::PageKind;
using scripts::Script;
using scripts::ScriptStep;

// Line starts are floats written as decimal seconds.
constexpr double timeTolerance = 1e-4;

// What one rule works on while it runs. It holds references, so the script, the traits and the
// problem list must outlive it; `files` may be null.
struct Checker {
  const Script& script;
  const EpisodeTraits& traits;
  const engine::FileSearch* files;
  Rule rule;
  std::vector<Problem>& problems;

  // `step` counts from 0, and an empty one marks a problem of the whole script. runCheck builds
  // the same subject text to find these problems again, so the two must stay alike.
  void report(std::optional<int> step, std::string message) {
    problems.push_back(
        {"episode " + std::to_string(traits.episode), step, rule, std::move(message)});
  }
  int stepCount() const { return static_cast<int>(script.steps.size()); }
  const ScriptStep& at(int step) const { return script.steps[static_cast<std::size_t>(step)]; }
};

// Stream formatting keeps six significant digits, which hides float noise: 0.3f widened to double
// still prints as 0.3.
std::string text(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

std::string counted(int n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::string codePoint(char32_t c) {
  char buffer[16];
  // "U+", at most eight hex digits and the closing null take 11 bytes, so the buffer is large
  // enough.
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// Characters of a line: one per UTF-8 lead byte.
int characters(std::string_view s) {
  int count = 0;
  // Continuation bytes look like 10xxxxxx and add nothing: five 3-byte characters are 15 bytes and
  // count as 5.
  for (unsigned char b : s) count += (b & 0xC0) != 0x80;
  return count;
}

// The first character of `s` that is not a 3-byte UTF-8 character (in a backlog text, an ASCII
// digit, space or line feed is allowed too), described; nothing when all are.
std::optional<std::string> strayCharacter(std::string_view s, bool backlog) {
  // Counts characters from 1 for the messages. The loop header advances it, also after `continue`,
  // while the body moves `i` on by bytes.
  int index = 1;
  for (std::size_t i = 0; i < s.size(); ++index) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const auto where = [&index] { return "character " + std::to_string(index) + ": "; };
    if (b < 0x80) {
      if (backlog && ((b >= '0' && b <= '9') || b == ' ' || b == '\n')) {
        ++i;
        continue;
      }
      std::string shown =
          b >= 0x20 && b < 0x7F ? " '" + std::string(1, static_cast<char>(b)) + "'" : std::string();
      return where() + codePoint(b) + shown + " is ASCII, not a 3-byte character";
    }
    // The lead byte gives the length: 0xE3 means 3. A continuation byte or anything from 0xF8 up
    // gives 0, as neither can start a character.
    const std::size_t length = b >= 0xF8 ? 0 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    const auto invalid = [&] {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "0x%02X", b);
      return where() + "byte " + buffer + " at offset " + std::to_string(i) + " is not valid UTF-8";
    };
    // The length is held against the end of the text first, so the loop below cannot read past a
    // character that is cut short.
    if (length == 0 || i + length > s.size()) return invalid();
    // Keeps the lead byte's payload bits. For E3 81 82 the mask is 0x0F and leaves 3; the next
    // bytes add six bits each, giving 0xC1 and then 0x3042.
    char32_t c = b & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return invalid();
      c = (c << 6) | (next & 0x3F);
    }
    // The least code point each length may carry. E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong; surrogates and values above 0x10FFFF are refused as well.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return invalid();
    // Tested after validity, so that a sound 2-byte or 4-byte character gets a different message
    // from broken bytes.
    if (length != 3)
      return where() + codePoint(c) + " is a " + std::to_string(length) +
             "-byte character, not a 3-byte one";
    i += length;
  }
  return std::nullopt;
}

// Two lines from slot 3 end at 3 + 2 - 1 = 4. For an empty page the result is the slot before its
// start, so callers test for lines first where that matters.
int lastSlot(const ScriptStep& s) { return s.startSlot + static_cast<int>(s.lines.size()) - 1; }

// A lines page whose slot range exists: only such a page has a slot code to compare.
bool slotsValid(const ScriptStep& s) {
  return s.pageKind == PageKind::lines && !s.lines.empty() && s.startSlot >= 1 &&
         lastSlot(s) <= scripts::lineSlotCount;
}

std::string lineName(const ScriptStep& s, std::size_t k) {
  if (s.pageKind == PageKind::bigLine) return "the big line";
  std::string name = "line " + std::to_string(k + 1);
  if (s.pageKind == PageKind::lines)
    name += " (slot " + std::to_string(s.startSlot + static_cast<int>(k)) + ")";
  return name;
}

const char* modeName(BacklogMode mode) {
  switch (mode) {
    case BacklogMode::none:
      return "none";
    case BacklogMode::same:
      return "same";
    case BacklogMode::newEntry:
      return "newEntry";
    case BacklogMode::advanceOnly:
      return "advanceOnly";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// Steps after which the next one runs by itself, or the ending starts later: no touch reads
// their code, so they may leave the scene's code as it is.
bool mayLeaveCodeUnset(const ScriptStep& s) {
  if (std::holds_alternative<scripts::TimedPicture>(s.special) ||
      std::holds_alternative<scripts::PictureSequence>(s.special))
    return true;
  // get_if gives null when the step holds another alternative. A closing with no delay is not
  // excused and must set its code.
  const auto* closing = std::get_if<scripts::Closing>(&s.special);
  return closing && closing->delay > 0;
}

// Code 31 completes slots 1–6 and brings in the delayed background, where the episode has it.
bool mayUseDelayedBackgroundCode(const EpisodeTraits& traits, const ScriptStep& s) {
  return traits.skipShowsDelayedBackground && !s.delayedBackground.file.empty() &&
         s.startSlot == 1 && lastSlot(s) == 6;
}

// ---- the rules

void checkStepCount(Checker& c) {
  // A wrong count belongs to no single step, so it is reported without one.
  if (c.stepCount() != c.traits.stepCount)
    c.report(std::nullopt, counted(c.stepCount(), "step", "steps") + "; the episode has " +
                               std::to_string(c.traits.stepCount));
}

// The reveal shows a line three bytes further every 0.05 s.
void checkText(Checker& c) {
  for (int i = 0; i < c.stepCount(); ++i) {
    const ScriptStep& s = c.at(i);
    // strayCharacter stops at its first find, so a line yields at most one problem here however
    // many characters are wrong.
    for (std::size_t k = 0; k < s.lines.size(); ++k)
      if (auto stray = strayCharacter(s.lines[k], false))
        c.report(i, lineName(s, k) + ", " + *stray);
    if (auto stray = strayCharacter(s.backlogText, true)) c.report(i, "backlog text, " + *stray);
  }
}

// The page kind picks the code a step must carry: the big line's code, the code of the page's slot
// range, or noSkipCode for a step without text. A missing code and a wrong one get different
// messages.
void checkSkipCode(Checker& c) {
  for (int i = 0; i < c.stepCount(); ++i) {
    const ScriptStep& s = c.at(i);
    const std::optional<int>& code = s.displayTogetherCode;
    if (s.pageKind == PageKind::bigLine) {
      if (!code) {
        c.report(i, "no code on a big-line page (30)");
      } else if (*code != scripts::bigLineCode) {
        c.report(i, "code " + std::to_string(*code) + " is not the big line's code (30)");
      }
    } else if (s.pageKind == PageKind::lines) {
      if (!slotsValid(s)) continue;  // the slots rule says why
      // slotsValid has passed, so slotRangeCode is asked only about ranges from slot 1 up to
      // lineSlotCount.
      const int expected = scripts::slotRangeCode(s.startSlot, lastSlot(s));
      const std::string range = "slots " + std::to_string(s.startSlot) + "–" +
                                std::to_string(lastSlot(s)) + " (" + std::to_string(expected) + ")";
      if (!code) {
        c.report(i, "no code on a page of " + range);
      } else if (*code != expected && !(*code == scripts::delayedBackgroundCode &&
                                        mayUseDelayedBackgroundCode(c.traits, s))) {
        c.report(i, "code " + std::to_string(*code) + " is not the code of " + range);
      }
    } else if (!code) {
      if (!mayLeaveCodeUnset(s)) c.report(i, "no code; a step without text sets 1");
    } else if (*code != scripts::noSkipCode) {
      c.report(i, "code " + std::to_string(*code) + " on a step without text; it sets 1");
    }
  }
}

void checkLineStarts(Checker& c) {
  for (int i = 0; i < c.stepCount(); ++i) {
    const ScriptStep& s = c.at(i);
    const std::vector<float>& starts = s.lineStarts;
    // A difference in number is reported, yet the starts that do have a line are still checked
    // below.
    if (starts.size() != s.lines.size())
      c.report(i, std::to_string(starts.size()) + " line starts for " +
                      std::to_string(s.lines.size()) + " lines");
    if (!starts.empty() && std::abs(starts[0]) > timeTolerance)
      c.report(i, "the first line starts at " + text(starts[0]) + " s, not at 0");
    // Stops at the shorter of the two lists, which keeps both indexes in range. It begins at 1
    // because each line is compared with the one before.
    for (std::size_t k = 1; k < std::min(starts.size(), s.lines.size()); ++k) {
      // The moment the line before is fully shown. At 0.05 s a character, ten characters from 0 s
      // take until 0.5 s, so a next line at 0.45 s is reported.
      const double typed = starts[k - 1] + static_cast<double>(scripts::secondsPerCharacter) *
                                               characters(s.lines[k - 1]);
      // The tolerance favours the script: a start that rounding puts a hair early passes. A later
      // start passes however long the pause is.
      if (starts[k] + timeTolerance < typed)
        c.report(i, lineName(s, k) + " starts at " + text(starts[k]) + " s, before " +
                        lineName(s, k - 1) + " is typed (" + text(typed) + " s)");
    }
  }
}

void checkSlots(Checker& c) {
  for (int i = 0; i < c.stepCount(); ++i) {
    const ScriptStep& s = c.at(i);
    const std::string count = std::to_string(s.lines.size());
    switch (s.pageKind) {
      case PageKind::lines:
        // Emptiness is settled first, because the end slot means nothing without lines. Three
        // lines from slot 6 would end at 6 + 3 - 1 = 8, past the last slot.
        if (s.lines.empty()) {
          c.report(i, "a lines page without lines");
        } else if (s.startSlot < 1) {
          c.report(i, "lines from slot " + std::to_string(s.startSlot) + "; the first slot is 1");
        } else if (lastSlot(s) > scripts::lineSlotCount) {
          c.report(i, count + " lines from slot " + std::to_string(s.startSlot) + " end at slot " +
                          std::to_string(lastSlot(s)) + "; the last slot is 7");
        }
        break;
      case PageKind::bigLine:
        // The two big-line tests are independent, so one page can be reported for both its line
        // count and its slot.
        if (s.lines.size() != 1) c.report(i, "a big-line page with " + count + " lines, not 1");
        if (s.startSlot != 1)
          c.report(i, "a big-line page at slot " + std::to_string(s.startSlot) + ", not 1");
        break;
      case PageKind::none:
        if (!s.lines.empty()) c.report(i, count + " lines on a step without a page");
        break;
    }
  }
}

void checkAddedLines(Checker& c) {
  for (int i = 0; i < c.stepCount(); ++i) {
    const ScriptStep& s = c.at(i);
    // A page from slot 1 starts afresh and has nothing to join. A start below 1 is left to the
    // slots rule.
    if (s.pageKind != PageKind::lines || s.startSlot <= 1) continue;
    const std::string added = "lines added at slot " + std::to_string(s.startSlot);
    if (s.clearLines) c.report(i, added + " clear the window first");
    // The first step has no step before it; going on would read index -1.
    if (i == 0) {
      c.report(i, added + " on the first step");
      continue;
    }
    const ScriptStep& before = c.at(i - 1);
    const std::string previous = "step " + std::to_string(i - 1);
    // An empty page counts as no page here, since its end slot would be one before its start.
    if (before.pageKind != PageKind::lines || before.lines.empty()) {
      // With the page before in slots 1 to 3, the added lines must start at 4.
      c.report(i, added + ", but " + previous + " has no lines page");
    } else if (lastSlot(before) + 1 != s.startSlot) {
      c.report(i, added + ", but " + previous + "'s page ends at slot " +
                      std::to_string(lastSlot(before)) + " (they go on at slot " +
                      std::to_string(lastSlot(before) + 1) + ")");
    }
  }
}

// The log count as the interpreter keeps it; the backlog holds one entry per step.
void checkBacklog(Checker& c) {
  // Taken from the episode's traits and not from the script's length, so a script with too many
  // steps can run past the entries.
  const int entries = c.traits.stepCount;
  int count = 0;
  bool overflowed = false;
  for (int i = 0; i < c.stepCount(); ++i) {
    const ScriptStep& s = c.at(i);
    const auto* timed = std::get_if<scripts::TimedPage>(&s.special);
    // A step moves the count by one at most, even when its mode and a late-counting timed page
    // both ask for it.
    if (s.backlogMode == BacklogMode::newEntry || s.backlogMode == BacklogMode::advanceOnly ||
        (timed && timed->countLate))
      ++count;
    // The count is used as an index: with 30 entries the last is 29, so reaching 30 is already too
    // far.
    if (count >= entries && !overflowed) {
      overflowed = true;  // every later step is off too; once is enough
      c.report(i, "the backlog count reaches " + std::to_string(count) +
                      "; the backlog has entries 0 … " + std::to_string(entries - 1));
    }
    // The tests below concern step 1 alone, while the counting above has to run for every step.
    if (i != 1) continue;
    if (s.backlogMode != BacklogMode::same) {
      c.report(i, std::string("the first page's backlog mode is ") + modeName(s.backlogMode) +
                      "; it rewrites entry 0 (same)");
    } else if (count != 0) {
      // The mode is right here, so the count was moved by step 0 or by a late count on step 1
      // itself.
      c.report(i, "the first page writes entry " + std::to_string(count) + "; it writes entry 0");
    }
  }
}

// What keeps a named file from being used, judged as a run judges it: not in the asset folders,
// or a picture or sound whose header the engine refuses (empty, foreign or cut short).
std::optional<std::string> assetProblem(const engine::FileSearch& files, const std::string& name) {
  const auto path = files.resolve(name);
  if (!path) return quoted(name) + " is not found in the asset folders";
  std::string type = path->extension().string();
  // Lower case lets ".PNG" get the same header test as ".png". The unsigned char parameter matters
  // because std::tolower is undefined for negative char values.
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  const char* refused = nullptr;
  if (type == ".png" || type == ".jpg" || type == ".jpeg") {
    if (!engine::readImageSize(*path)) refused = engine::notAPicture;
  } else if (type == ".ogg" || type == ".mp3") {
    if (!engine::readSoundFormat(*path)) refused = engine::notASound;
  }
  // A file with any other extension passes once it is found.
  if (!refused) return std::nullopt;
  return quoted(name) + " (" + path->string() + ") is " + refused;
}

void checkAssets(Checker& c) {
  // Without a file search the rule reports nothing, which lets a script be checked with no asset
  // folder at hand.
  if (!c.files) return;
  for (int i = 0; i < c.stepCount(); ++i)
    for (const std::string& name : stepAssets(c.at(i)))
      if (auto problem = assetProblem(*c.files, name)) c.report(i, *problem);
}

struct RuleEntry {
  Rule rule;
  const char* name;
  void (*check)(Checker&);
};

// contentRules, ruleName and checkScript all read this table, so a new rule needs its entry here,
// and the order of the entries is the order of the problems.
constexpr RuleEntry ruleTable[] = {
    {Rule::stepCount, "step count", checkStepCount},
    {Rule::text, "text", checkText},
    {Rule::skipCode, "skip code", checkSkipCode},
    {Rule::lineStarts, "line starts", checkLineStarts},
    {Rule::slots, "slots", checkSlots},
    {Rule::addedLines, "added lines", checkAddedLines},
    {Rule::backlog, "backlog", checkBacklog},
    {Rule::assets, "assets", checkAssets},
};

// Reports a name at most once per call, in the order of first mention; the set only remembers what
// has been looked up.
void checkNames(const std::string& subject, const std::vector<std::string>& names,
                const engine::FileSearch& files, std::vector<Problem>& problems) {
  std::set<std::string> seen;
  for (const std::string& name : names)
    if (seen.insert(name).second)
      if (auto problem = assetProblem(files, name))
        problems.push_back({subject, std::nullopt, Rule::assets, *problem});
}

}  // namespace

const std::vector<Rule>& contentRules() {
  // Filled from the table on the first call and shared by later ones.
  static const std::vector<Rule> rules = [] {
    std::vector<Rule> list;
    for (const RuleEntry& entry : ruleTable) list.push_back(entry.rule);
    return list;
  }();
  return rules;
}

const char* ruleName(Rule rule) {
  for (const RuleEntry& entry : ruleTable)
    if (entry.rule == rule) return entry.name;
  // Reached for a rule that has no entry in the table.
  return "?";
}

std::string Problem::line() const {
  std::string out = subject;
  if (step) out += ", step " + std::to_string(*step);
  return out + ": " + message + " [" + ruleName(rule) + "]";
}

std::vector<std::string> stepAssets(const ScriptStep& s) {
  std::vector<std::string> names;
  // Skips a name already in the list. A vector is searched instead of using a set so that the
  // names keep the order in which the step's fields are read.
  auto add = [&names](const std::string& name) {
    for (const std::string& n : names)
      if (n == name) return;
    names.push_back(name);
  };
  // An empty name in these four fields means the step has no such file, so it is passed over.
  for (const std::string* named :
       {&s.background, &s.delayedBackground.file, &s.effect, &s.delayedEffect.file})
    if (!named->empty()) add(*named);
  // The file name counts only when the change starts music; for other kinds it is not read.
  if (s.musicChange.kind == scripts::MusicChange::Kind::play) add(s.musicChange.file);
  if (const auto* opening = std::get_if<scripts::Opening>(&s.special)) add(opening->titlePicture);
  if (const auto* timed = std::get_if<scripts::TimedPage>(&s.special)) {
    add(timed->firstPicture);
    add(timed->secondPicture);
  }
  return names;
}

engine::FileSearch gameFileSearch(const std::filesystem::path& root) {
  engine::FileSearch files;
  files.setRoot(root);
  // Takes the list that GameApp::launch gives the engine, so a name present in two folders is
  // looked up in the same order as in the game.
  files.setSearchPaths(GameApp::searchPaths());
  return files;
}

std::vector<Problem> checkScript(const Script& script, const EpisodeTraits& traits,
                                 const engine::FileSearch* files) {
  std::vector<Problem> problems;
  for (const RuleEntry& entry : ruleTable) {
    // A new Checker for each rule stamps that rule on its problems. They share one list, so the
    // result runs rule by rule and, within a rule, step by step.
    Checker checker{script, traits, files, entry.rule, problems};
    entry.check(checker);
  }
  return problems;
}

std::vector<Problem> checkSceneAssets(const engine::FileSearch& files) {
  std::vector<Problem> problems;
  // The subject "episode 3 scene" differs from a script's "episode 3", which keeps these problems
  // out of the episode groups that runCheck prints first.
  for (int n = 1; n <= 5; ++n)
    checkNames("episode " + std::to_string(n) + " scene", episodeSceneAssets(n), files, problems);
  for (const scene_assets::SceneFiles& scene : scene_assets::frontSceneAssets())
    checkNames(scene.scene, scene.files, files, problems);
  return problems;
}

CheckReport checkAll(const engine::FileSearch& files, const ScriptSource& scriptOf) {
  CheckReport report;
  // Gathers the names of scripts and scenes alike, so a file used in several places counts once in
  // the report.
  std::set<std::string> names;
  for (int n = 1; n <= 5; ++n) {
    ++report.episodes;
    for (const std::string& name : episodeSceneAssets(n)) names.insert(name);
    const Script* script = scriptOf(n);
    // The episode and its scene's files are already counted; only the script's part is left out.
    if (!script) {
      report.withoutScript.push_back(n);
      continue;
    }
    ++report.scripts;
    report.steps += static_cast<int>(script->steps.size());
    for (const ScriptStep& step : script->steps)
      for (const std::string& name : stepAssets(step)) names.insert(name);
    std::vector<Problem> found = checkScript(*script, episodeTraits(n), &files);
    report.problems.insert(report.problems.end(), found.begin(), found.end());
  }
  for (const scene_assets::SceneFiles& scene : scene_assets::frontSceneAssets())
    names.insert(scene.files.begin(), scene.files.end());
  // Scene files are judged apart from the scripts, so a missing file that both name is reported
  // under each subject.
  std::vector<Problem> scenes = checkSceneAssets(files);
  report.problems.insert(report.problems.end(), scenes.begin(), scenes.end());
  report.files = static_cast<int>(names.size());
  return report;
}

int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const ScriptSource& scriptOf, const std::filesystem::path& dictionary) {
  std::filesystem::path root = KAIKI_DEFAULT_ASSETS;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--assets") {
      // As the last argument, --assets has no value to take, and reading the next one would go
      // past the list.
      if (i + 1 >= args.size()) {
        err << "kaiki: " << needsValue("--assets") << "\n";
        return 2;
      }
      // Also steps over the value, so that the loop does not take it for an option. If --assets is
      // repeated, the last one holds.
      root = args[++i];
    } else {
      err << "kaiki: unknown option " << quoteInput(args[i]) << " for check (see kaiki --help)\n";
      return 2;
    }
  }
  // Stops here with the usage code; otherwise a mistyped folder would show up as a long list of
  // files not found.
  if (auto unusable = unusableAssetFolder(root)) {
    err << "kaiki: " << *unusable << "\n";
    return 2;
  }
  const CheckReport report = checkAll(gameFileSearch(root), scriptOf);
  const LineCutLint lint(dictionary);
  // A lint that is not ready does not stop the check; the summary then leaves out the warning
  // count instead of showing 0.
  if (!lint.ready()) out << "kaiki check: the line-cut lint was skipped: " << lint.whyNot() << "\n";
  int warnings = 0;
  // Each episode's script first, then the scenes' files.
  std::vector<bool> printed(report.problems.size(), false);
  for (int n = 1; n <= report.episodes; ++n) {
    const std::string subject = "episode " + std::to_string(n);
    if (std::find(report.withoutScript.begin(), report.withoutScript.end(), n) !=
        report.withoutScript.end())
      out << subject << ": no script yet\n";
    for (std::size_t k = 0; k < report.problems.size(); ++k)
      if (report.problems[k].subject == subject) {
        out << report.problems[k].line() << "\n";
        printed[k] = true;
      }
    // Asks the source again, as the report keeps no scripts; a null script simply has no warnings
    // to print.
    if (const Script* script = scriptOf(n))
      for (const LineCutWarning& cut : lint.lintScript(*script).warnings) {
        out << cut.line() << "\n";
        ++warnings;
      }
  }
  for (std::size_t k = 0; k < report.problems.size(); ++k)
    if (!printed[k]) out << report.problems[k].line() << "\n";
  out << "kaiki check: " << counted(report.episodes, "episode", "episodes") << ", "
      << counted(report.scripts, "script", "scripts") << ", "
      << counted(report.steps, "step", "steps") << ", " << counted(report.files, "file", "files")
      << ", " << counted(static_cast<int>(report.problems.size()), "problem", "problems")
      << (lint.ready() ? ", " + counted(warnings, "warning", "warnings") : "") << "\n";
  return report.problems.empty() ? 0 : 1;
}

}  // namespace cli
