// kaiki check: the real content passes; a script broken in one way is reported under exactly
// the rule and step it breaks; scene files missing from the asset folders are named.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/content_check.h"
#include "episode/episode_traits.h"
#include "scenes/scene_assets.h"
#include "scripts/step_builders.h"
#include "tests/support/test_support.h"

namespace {

using cli::Rule;
using scripts::BacklogMode;
using scripts::Script;
using scripts::ScriptStep;
using scripts::slotRangeCode;

// Pictures and sounds of the small script, in one of the search folders.
const char* const scriptPictures[] = {"h01top.jpg", "h01heya.jpg", "h01doa.jpg", "bg_black.png"};
// Together with the pictures above, this has to cover the files smallScript() names; a name left
// out would make the unedited script fail the asset rule.
const char* const scriptSounds[] = {"h01chord.ogg"};

// A short episode that breaks no rule: opening, a first page, lines added below it, a picture,
// a big line, the closing.
Script smallScript() {
  using namespace scripts;
  // The leading 1 is the episode number. Steps are counted from 0, so the opening is step 0 and
  // the closing step 5, and the tests below edit steps and expect reports by these indexes. The
  // first page fills slots 1 and 2, which is why the added line starts at slot 3 with the code of
  // slots 3 to 3.
  return {1,
          {opening("h01top.jpg"),
           firstPage(slotRangeCode(1, 2), "あいうえお", {"あいう", "えお"}).showing("h01heya.jpg"),
           addedLines(3, slotRangeCode(3, 3), "あいうえおかき", {"かき"}),
           pictureStep("h01doa.jpg", "h01chord.ogg"), bigLine("さしす", "さしす"), closingStep()},
          {}};
}

// Starts from episode 1's real traits and changes the step count to the six steps of
// smallScript(). If a step is added to that script, this number has to follow, or the step count
// rule reports the unedited script.
EpisodeTraits smallTraits() {
  EpisodeTraits traits = episodeTraits(1);
  traits.stepCount = 6;
  return traits;
}

// Six lines over a picture that comes 2 s later, with code 31, then a new screen.
void useDelayedBackgroundCode(Script& s, int lines, bool delayed) {
  // The page takes the first entries of this list, so the count passed in may not exceed seven.
  // The callers use 6, which fits the code, and 5, which doesn't; the last entry is the text of
  // the new screen that follows.
  const std::vector<std::string> all{"あ", "い", "う", "え", "お", "か", "き"};
  ScriptStep page = scripts::firstPage(scripts::delayedBackgroundCode, "あいうえおか",
                                       {all.begin(), all.begin() + lines});
  if (delayed) page = std::move(page).showingLater(2, "h01doa.jpg");
  s.steps[1] = std::move(page);
  // The original step 2 adds a line at slot 3, which no longer follows on once the page before it
  // holds five or six lines. Replacing it with a new screen keeps the added-lines rule out of
  // these cases.
  s.steps[2] = scripts::newScreenSameEntry(slotRangeCode(1, 1), "あいうえおかき", {"き"});
}

// Puts the small script's files in a folder the game searches, plus one picture in a folder it
// doesn't search, for the case of a file that exists but can't be found.
void writeScriptFiles(const std::filesystem::path& root) {
  for (const char* name : scriptPictures)
    test_support::writePng(root / "h01warauotoko" / name, 8, 8);
  for (const char* name : scriptSounds) test_support::writeFile(root / "h01warauotoko" / name);
  // Beside the search folders, not in one: the game would not find it.
  test_support::writePng(root / "elsewhere" / "h01stray.jpg", 8, 8);
}

// Every file the scenes name and every file the real scripts name, except `missing`.
void writeWholePack(const std::filesystem::path& root, const std::string& missing = "") {
  // A set, because scenes and scripts share files, such as music used by several episodes; a
  // shared name is then written once.
  std::set<std::string> names;
  for (int n = 1; n <= 5; ++n) {
    for (const std::string& name : episodeSceneAssets(n)) names.insert(name);
    // An episode may have no script yet; its scene files are still written.
    if (const Script* script = scripts::episodeScript(n))
      for (const ScriptStep& step : script->steps)
        for (const std::string& name : cli::stepAssets(step)) names.insert(name);
  }
  for (const auto& scene : scene_assets::frontSceneAssets())
    names.insert(scene.files.begin(), scene.files.end());
  for (const std::string& name : names) {
    if (name == missing) continue;
    // Names ending in .jpg get PNG data as well. The checks here are about whether a file is found
    // under its name, so the contents needn't match the extension.
    if (name.ends_with(".png") || name.ends_with(".jpg"))
      test_support::writePng(root / "GameTop" / name, 8, 8);
    else
      test_support::writeFile(root / "GameTop" / name);
  }
}

// "skip code, step 2" for each problem, in the order found.
std::vector<std::string> found(const std::vector<cli::Problem>& problems) {
  std::vector<std::string> out;
  for (const cli::Problem& p : problems)
    out.push_back(std::string(cli::ruleName(p.rule)) +
                  (p.step ? ", step " + std::to_string(*p.step) : ""));
  return out;
}

// Joins the problems into one text with a line feed after each. Comparing it with an empty string
// tests that there are none, and a failure then prints the problems themselves.
std::string lines(const std::vector<cli::Problem>& problems) {
  std::string out;
  for (const cli::Problem& p : problems) out += p.line() + "\n";
  return out;
}

// A problem without a step concerns the script as a whole, as a wrong step count does.
struct Expected {
  Rule rule;
  std::optional<int> step;
};

// The change may edit the traits as well as the script, since some rules depend on what the
// episode allows. The expected list is complete: a further problem fails the test just as a
// missing one does.
struct Variation {
  const char* what;
  std::function<void(Script&, EpisodeTraits&)> change;
  std::vector<Expected> expected;  // empty: the script still breaks no rule
};

class ContentCheck : public ::testing::Test {
 protected:
  // The search is made while the folder is still empty and the files are written afterwards, so
  // these tests rely on the search looking at the disk when it is asked.
  ContentCheck() : files(cli::gameFileSearch(dir.path())) { writeScriptFiles(dir.path()); }

  // Builds a new script and new traits for each variation, so an edit can't leak into the next
  // case.
  std::vector<cli::Problem> check(const Variation& v) {
    Script script = smallScript();
    EpisodeTraits traits = smallTraits();
    v.change(script, traits);
    return cli::checkScript(script, traits, &files);
  }

  // Must stay declared before the file search, because members are initialised in the order of
  // declaration and the search is built from this folder's path. It is also destroyed after the
  // search.
  test_support::TempDir dir;
  engine::FileSearch files;
};

TEST_F(ContentCheck, TheSmallScriptAndItsHarmlessVariationsPass) {
  const Variation variations[] = {
      {"as written", [](Script&, EpisodeTraits&) {}, {}},
      {"backlog text with digits, spaces and line feeds",
       [](Script& s, EpisodeTraits&) { s.steps[2].backlogText = "あいう\n12 えお"; },
       {}},
      {"full-width space and punctuation",
       [](Script& s, EpisodeTraits&) { s.steps[1].lines[0] = "「あ」、。\u3000"; },
       {}},
      {"a line starting later than it must",
       [](Script& s, EpisodeTraits&) {
         // The three characters of the first line are typed at 0.15 s. A longer pause before the
         // second line is allowed; 0.15 s is a lower limit and not a required value.
         s.steps[1].lineStarts = {0, 3};
       },
       {}},
      // Three characters take 0.15 s: the second line may start right then, give or take the
      // rounding of a float.
      {"a line starting as the one before is typed",
       [](Script& s, EpisodeTraits&) {
         // This is the largest float below 0.15, so the rule has to compare with a small tolerance
         // to accept it.
         s.steps[1].lineStarts = {0, std::nextafter(0.15f, 0.0f)};
       },
       {}},
      {"a timed picture leaving the code as it is",
       [](Script& s, EpisodeTraits&) {
         // The plain picture step needs a code and is reported without one, as the broken scripts
         // below show. This kind of step may leave it out.
         s.steps[3].special = scripts::TimedPicture{};
         s.steps[3].displayTogetherCode.reset();
       },
       {}},
      {"a picture sequence leaving the code as it is",
       [](Script& s, EpisodeTraits&) {
         s.steps[3].special = scripts::PictureSequence{};
         s.steps[3].displayTogetherCode.reset();
       },
       {}},
      {"a delayed closing leaving the code as it is",
       [](Script& s, EpisodeTraits&) {
         // The delay of 3 s is what makes the missing code acceptable; an immediate closing
         // without a code is among the broken scripts below.
         s.steps[5].special = scripts::Closing{false, true, 3};
         s.steps[5].displayTogetherCode.reset();
       },
       {}},
      {"code 31 on slots 1-6 with a delayed picture, where the episode has it",
       [](Script& s, EpisodeTraits& t) {
         // Code 31 needs three things together: an episode that has it, lines in slots 1 to 6, and
         // a delayed picture. The broken scripts below take away one of them at a time.
         t.skipShowsDelayedBackground = true;
         useDelayedBackgroundCode(s, 6, true);
       },
       {}},
      {"music stopped, naming no file",
       [](Script& s, EpisodeTraits&) {
         // The music change is set to stop and given no file name, so the asset rule must not look
         // for one.
         s.steps[2].musicChange.kind = scripts::MusicChange::Kind::stop;
       },
       {}},
  };
  for (const Variation& v : variations) {
    SCOPED_TRACE(v.what);
    EXPECT_EQ(lines(check(v)), "");
  }
}

TEST_F(ContentCheck, EachBrokenScriptIsReportedUnderItsRuleAndStep) {
  using scripts::MusicChange;
  // Each change is meant to break what its entry lists and nothing else. Where an edit would upset
  // a second rule, the same change also repairs that part, for example by giving moved lines the
  // code of their new slots.
  const Variation broken[] = {
      // step count
      {"a record more than the episode has",
       [](Script& s, EpisodeTraits&) {
         // The added record gets the code a step without text needs; left without it, the record
         // would be reported under the skip code rule too. What remains wrong is the count, 7
         // steps against 6.
         ScriptStep extra;
         extra.displayTogetherCode = scripts::noSkipCode;
         s.steps.push_back(extra);
       },
       {{Rule::stepCount, std::nullopt}}},
      // text
      {"an ASCII letter in a line",
       [](Script& s, EpisodeTraits&) { s.steps[1].lines[0] = "あaい"; },
       {{Rule::text, 1}}},
      {"an ASCII digit in a line",
       [](Script& s, EpisodeTraits&) { s.steps[1].lines[1] = "え1"; },
       {{Rule::text, 1}}},
      {"a 2-byte character in a line",
       [](Script& s, EpisodeTraits&) { s.steps[2].lines[0] = "か\xC3\xA9"; },
       {{Rule::text, 2}}},
      {"a 4-byte character in the big line",
       [](Script& s, EpisodeTraits&) { s.steps[4].lines[0] = "さ\xF0\x9F\x98\x80"; },
       {{Rule::text, 4}}},
      {"a character cut short",
       [](Script& s, EpisodeTraits&) { s.steps[1].lines[0] = "あい\xE3\x81"; },
       {{Rule::text, 1}}},
      {"an encoded surrogate",
       [](Script& s, EpisodeTraits&) { s.steps[1].lines[0] = "あ\xED\xA0\x80い"; },
       {{Rule::text, 1}}},
      {"an overlong encoding",
       [](Script& s, EpisodeTraits&) { s.steps[1].lines[0] = "あ\xE0\x81\x81い"; },
       {{Rule::text, 1}}},
      {"an ASCII letter in the backlog text",
       [](Script& s, EpisodeTraits&) { s.steps[2].backlogText = "あいうa"; },
       {{Rule::text, 2}}},
      {"a 2-byte character in the backlog text",
       [](Script& s, EpisodeTraits&) { s.steps[4].backlogText = "さ\xC3\xA9"; },
       {{Rule::text, 4}}},
      // skip code
      {"a lines page with the code of other slots",
       [](Script& s, EpisodeTraits&) { s.steps[2].displayTogetherCode = slotRangeCode(2, 3); },
       {{Rule::skipCode, 2}}},
      {"a lines page without a code",
       [](Script& s, EpisodeTraits&) { s.steps[1].displayTogetherCode.reset(); },
       {{Rule::skipCode, 1}}},
      {"a big line with a slot code",
       [](Script& s, EpisodeTraits&) { s.steps[4].displayTogetherCode = slotRangeCode(1, 1); },
       {{Rule::skipCode, 4}}},
      {"a step without text with a slot code",
       [](Script& s, EpisodeTraits&) { s.steps[3].displayTogetherCode = slotRangeCode(1, 1); },
       {{Rule::skipCode, 3}}},
      {"a step without text without a code",
       [](Script& s, EpisodeTraits&) { s.steps[3].displayTogetherCode.reset(); },
       {{Rule::skipCode, 3}}},
      {"an immediate closing without a code",
       [](Script& s, EpisodeTraits&) { s.steps[5].displayTogetherCode.reset(); },
       {{Rule::skipCode, 5}}},
      {"code 31 where the episode has no such code",
       [](Script& s, EpisodeTraits&) { useDelayedBackgroundCode(s, 6, true); },
       {{Rule::skipCode, 1}}},
      {"code 31 on five lines",
       [](Script& s, EpisodeTraits& t) {
         // Switching the trait on leaves the number of lines as the sole fault: five lines end at
         // slot 5, while code 31 needs six.
         t.skipShowsDelayedBackground = true;
         useDelayedBackgroundCode(s, 5, true);
       },
       {{Rule::skipCode, 1}}},
      {"code 31 without a delayed picture",
       [](Script& s, EpisodeTraits& t) {
         // The episode has the code and the page has its six lines, so the missing delayed picture
         // alone is reported.
         t.skipShowsDelayedBackground = true;
         useDelayedBackgroundCode(s, 6, false);
       },
       {{Rule::skipCode, 1}}},
      // line starts
      {"a line starting before the one above is typed",
       [](Script& s, EpisodeTraits&) {
         // The first line has three characters and is typed at 0.15 s, so a second line at 0.1 s
         // would start 0.05 s too early.
         s.steps[1].lineStarts = {0, 0.1f};
       },
       {{Rule::lineStarts, 1}}},
      {"a first line starting late",
       [](Script& s, EpisodeTraits&) {
         // The second start leaves ample time: 0.5 + 0.15 = 0.65 s is well before 1.7 s. The
         // problem is that the first line doesn't start at 0.
         s.steps[1].lineStarts = {0.5f, 1.7f};
       },
       {{Rule::lineStarts, 1}}},
      {"one start for two lines",
       [](Script& s, EpisodeTraits&) { s.steps[1].lineStarts = {0}; },
       {{Rule::lineStarts, 1}}},
      // slots
      {"lines running to slot 8",
       [](Script& s, EpisodeTraits&) {
         // Six lines from slot 3 end at slot 3 + 6 - 1 = 8. The code is that of slots 3 to 7, and
         // the expected list still holds the slot problem alone.
         s.steps[2] = scripts::addedLines(3, slotRangeCode(3, 7), "あ",
                                          {"か", "き", "く", "け", "こ", "さ"});
       },
       {{Rule::slots, 2}}},
      {"a big line of two lines",
       [](Script& s, EpisodeTraits&) {
         s.steps[4].lines.push_back("たち");
         // Two lines need two starts. Without this the line start rule would have something to
         // report as well.
         s.steps[4].lineStarts = scripts::standardStarts(2);
       },
       {{Rule::slots, 4}}},
      {"a big line at slot 2",
       [](Script& s, EpisodeTraits&) { s.steps[4].startSlot = 2; },
       {{Rule::slots, 4}}},
      {"lines on a step without a page",
       [](Script& s, EpisodeTraits&) {
         s.steps[3].lines = {"あ"};
         // The start is added so that the line and its start agree in number, leaving the line on
         // a step without a page as the one fault.
         s.steps[3].lineStarts = {0};
       },
       {{Rule::slots, 3}}},
      {"lines from slot 0",
       [](Script& s, EpisodeTraits&) {
         // Two lines from slot 0 fill slots 0 and 1, so the added line moves to slot 2 and takes
         // that slot's code. Otherwise step 2 would be reported for leaving a gap.
         s.steps[1].startSlot = 0;
         s.steps[2].startSlot = 2;
         s.steps[2].displayTogetherCode = slotRangeCode(2, 2);
       },
       {{Rule::slots, 1}}},
      // The lines added below it then have no page to go on from.
      {"a lines page without lines",
       [](Script& s, EpisodeTraits&) {
         s.steps[1].lines.clear();
         // Clearing the starts along with the lines keeps their numbers equal, at zero.
         s.steps[1].lineStarts.clear();
       },
       {{Rule::slots, 1}, {Rule::addedLines, 2}}},
      // added lines
      {"lines added a slot too low",
       [](Script& s, EpisodeTraits&) {
         // The page above fills slots 1 and 2, so the next line belongs in slot 3. The code moves
         // with the line to slot 4, which keeps the skip code rule satisfied.
         s.steps[2].startSlot = 4;
         s.steps[2].displayTogetherCode = slotRangeCode(4, 4);
       },
       {{Rule::addedLines, 2}}},
      {"lines added over a cleared window",
       [](Script& s, EpisodeTraits&) { s.steps[2].clearLines = true; },
       {{Rule::addedLines, 2}}},
      {"lines added below a picture step",
       [](Script& s, EpisodeTraits&) {
         // Replaces the big line that follows the picture step. That step has no lines, so there
         // is nothing for slot 3 to continue from, although the code fits the slot.
         s.steps[4] = scripts::addedLines(3, slotRangeCode(3, 3), "さしす", {"さしす"});
       },
       {{Rule::addedLines, 4}}},
      // backlog
      {"the first page as a new entry",
       [](Script& s, EpisodeTraits&) { s.steps[1].backlogMode = BacklogMode::newEntry; },
       {{Rule::backlog, 1}}},
      {"an opening that counts an entry",
       [](Script& s, EpisodeTraits&) { s.steps[0].backlogMode = BacklogMode::advanceOnly; },
       {{Rule::backlog, 1}}},
      {"a first page counted late",
       [](Script& s, EpisodeTraits&) {
         // Both pictures are among the files written for the small script, so the asset rule stays
         // quiet and the late count is what gets reported.
         s.steps[1].special = scripts::TimedPage{"h01heya.jpg", "h01doa.jpg", true};
       },
       {{Rule::backlog, 1}}},
      // Steps 6, 7 and 8 are entries 4, 5 and 6 of a backlog of 6.
      {"more entries than the backlog holds",
       [](Script& s, EpisodeTraits&) {
         // Entries are counted from 0, so a backlog of 6 ends at entry 5: step 7 still fits and
         // step 8 is the first one over. The three records also bring the script to 9 steps, hence
         // the step count problem listed first.
         for (int k = 0; k < 3; ++k) s.steps.push_back(scripts::pictureStep("h01doa.jpg", ""));
       },
       {{Rule::stepCount, std::nullopt}, {Rule::backlog, 8}}},
      // assets
      {"a missing picture",
       [](Script& s, EpisodeTraits&) { s.steps[1].background = "h01nothing.jpg"; },
       {{Rule::assets, 1}}},
      {"a picture outside the search folders",
       [](Script& s, EpisodeTraits&) { s.steps[3].background = "h01stray.jpg"; },
       {{Rule::assets, 3}}},
      {"a missing delayed picture",
       [](Script& s, EpisodeTraits&) {
         // The page's own background is still in place and present, so the report has to come from
         // the delayed picture.
         s.steps[1].delayedBackground = {"h01nothing.jpg", 2};
       },
       {{Rule::assets, 1}}},
      {"a missing sound",
       [](Script& s, EpisodeTraits&) { s.steps[3].effect = "h01nothing.ogg"; },
       {{Rule::assets, 3}}},
      {"a missing delayed sound",
       [](Script& s, EpisodeTraits&) {
         s.steps[3].delayedEffect = {"h01nothing.ogg", 1};
       },
       {{Rule::assets, 3}}},
      {"missing music",
       [](Script& s, EpisodeTraits&) {
         s.steps[2].musicChange = {MusicChange::Kind::play, "h01nothing.mp3", true, false};
       },
       {{Rule::assets, 2}}},
      {"a missing title picture",
       [](Script& s, EpisodeTraits&) { s.steps[0].special = scripts::Opening{"h01nothing.jpg"}; },
       {{Rule::assets, 0}}},
      {"a missing picture of a timed page",
       [](Script& s, EpisodeTraits&) {
         // The first picture exists and the second doesn't, which shows that the check goes on
         // past the first name.
         s.steps[3].special = scripts::TimedPage{"h01doa.jpg", "h01nothing.jpg", false};
       },
       {{Rule::assets, 3}}},
  };
  // Collects the rules that the cases expect, for the comparison after the loop.
  std::set<Rule> covered;
  for (const Variation& v : broken) {
    SCOPED_TRACE(v.what);
    std::vector<std::string> expected;
    for (const Expected& e : v.expected) {
      expected.push_back(std::string(cli::ruleName(e.rule)) +
                         (e.step ? ", step " + std::to_string(*e.step) : ""));
      covered.insert(e.rule);
    }
    const std::vector<cli::Problem> problems = check(v);
    // The lists are compared in order, so an entry with two problems must name them in the order
    // the checker finds them.
    EXPECT_EQ(found(problems), expected) << lines(problems);
  }
  // Every rule needs at least one broken script above. Adding a rule to the checker without a case
  // for it fails here.
  EXPECT_EQ(covered, std::set<Rule>(cli::contentRules().begin(), cli::contentRules().end()));
}

TEST_F(ContentCheck, AProblemLineNamesTheEpisodeTheStepAndTheRule) {
  const std::vector<cli::Problem> code =
      check({"", [](Script& s, EpisodeTraits&) { s.steps[2].displayTogetherCode = 10; }, {}});
  // Stops the test if the count is wrong, because the next line reads the first problem.
  ASSERT_EQ(code.size(), 1u);
  EXPECT_EQ(code[0].line(),
            "episode 1, step 2: code 10 is not the code of slots 3–3 (15) [skip code]");
  const std::vector<cli::Problem> picture =
      check({"", [](Script& s, EpisodeTraits&) { s.steps[1].background = "h01nothing.jpg"; }, {}});
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_EQ(picture[0].line(),
            "episode 1, step 1: \"h01nothing.jpg\" is not found in the asset folders [assets]");
  // Lines and characters are counted from 1 in the message, while steps are counted from 0. The
  // letter is the second character of the first line of step 2, and that line stands in slot 3.
  const std::vector<cli::Problem> letter =
      check({"", [](Script& s, EpisodeTraits&) { s.steps[2].lines[0] = "かZ"; }, {}});
  ASSERT_EQ(letter.size(), 1u);
  EXPECT_EQ(letter[0].line(),
            "episode 1, step 2: line 1 (slot 3), character 2: U+005A 'Z' is ASCII, not a 3-byte "
            "character [text]");
}

TEST_F(ContentCheck, WithoutAFileSearchTheAssetsAreLeftOut) {
  Script script = smallScript();
  script.steps[1].background = "h01nothing.jpg";
  // The same missing picture is reported when a file search is given, as the table of broken
  // scripts shows. With a null search the other rules still run and find nothing here.
  EXPECT_TRUE(cli::checkScript(script, smallTraits(), nullptr).empty());
}

// The scenes expected to report the missing file, in the order of the report. A scene appears once
// even if it names the file several times.
struct MissingSceneFile {
  const char* file;
  std::vector<std::string> subjects;
};

TEST(SceneAssets, AFileMissingFromThePackIsReportedForEachSceneThatNamesIt) {
  const MissingSceneFile cases[] = {
      {"", {}},
      {"logo.png", {"logo scene"}},
      {"top_tile.png", {"title scene"}},
      {"bgm.ogg", {"title scene"}},
      {"horror03_button.png", {"episode select scene"}},
      {"h03credit.jpg", {"episode 3 scene"}},
      {"h05japaneseroom.jpg", {"episode 5 scene"}},
      // Shared music, and a picture episode 4's ending names twice more.
      {"bgmcalling.mp3", {"episode 1 scene", "episode 2 scene", "episode 5 scene"}},
      {"bg_black.png",
       {"episode 1 scene", "episode 2 scene", "episode 3 scene", "episode 4 scene",
        "episode 5 scene"}},
  };
  for (const MissingSceneFile& c : cases) {
    SCOPED_TRACE(c.file);
    test_support::TempDir dir;
    // The folder is made anew for each case, so the file left out of one case can't be supplied by
    // an earlier one.
    writeWholePack(dir.path(), c.file);
    std::vector<std::string> subjects;
    for (const cli::Problem& p : cli::checkSceneAssets(cli::gameFileSearch(dir.path()))) {
      EXPECT_EQ(p.line(),
                p.subject + ": \"" + c.file + "\" is not found in the asset folders [assets]");
      subjects.push_back(p.subject);
    }
    EXPECT_EQ(subjects, c.subjects);
  }
}

TEST(CheckAll, EpisodesWithoutAScriptAreNotedAndTheirScenesStillChecked) {
  test_support::TempDir dir;
  writeWholePack(dir.path(), "h04end.jpg");
  // Adds the small script's own files to the pack, so that its names are found and the one asset
  // problem left is the picture removed from episode 4.
  writeScriptFiles(dir.path());
  const Script small = smallScript();
  // Hands the small script, which carries episode number 1, to the check as episode 2's. The
  // expected text says "episode 2", so reports go by the number that was asked for and not by the
  // one inside the script.
  const cli::CheckReport report = cli::checkAll(
      cli::gameFileSearch(dir.path()),
      [&small](int episode) -> const Script* { return episode == 2 ? &small : nullptr; });
  EXPECT_EQ(report.episodes, 5);
  EXPECT_EQ(report.scripts, 1);
  EXPECT_EQ(report.steps, 6);
  // An episode without a script is noted in this list and doesn't count as a problem; the expected
  // problems below don't mention episodes 1, 3 and 5.
  EXPECT_EQ(report.withoutScript, (std::vector<int>{1, 3, 4, 5}));
  // The script is held against episode 2's row, whose backlog has 85 entries.
  EXPECT_EQ(lines(report.problems),
            "episode 2: 6 steps; the episode has 85 [step count]\n"
            "episode 4 scene: \"h04end.jpg\" is not found in the asset folders [assets]\n");
}

// The error is the beginning of the expected message, so the wording after the asset folder error
// is left open.
struct Usage {
  std::vector<std::string> args;
  const char* error;
};

TEST(CheckCommand, RefusesBadUsageWithExitCode2) {
  const Usage cases[] = {
      {{"--verbose"}, "kaiki: unknown option '--verbose' for check"},
      {{"--assets"}, "kaiki: option --assets needs a value"},
      {{"--assets", "/nonexistent/kaiki-assets"}, "kaiki: the asset folder"},
  };
  for (const Usage& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::ostringstream out, err;
    EXPECT_EQ(cli::runCheck(c.args, out, err), 2);
    EXPECT_EQ(err.str().rfind(c.error, 0), 0u) << err.str();
    // Bad usage is reported on the error stream alone; nothing may reach the output, where a
    // report would go.
    EXPECT_EQ(out.str(), "");
  }
}

TEST(CheckCommand, AFileMissingFromThePackFailsWithExitCode1AndIsNamed) {
  test_support::TempDir dir;
  writeWholePack(dir.path(), "top_original.jpg");
  std::ostringstream out, err;
  // Exit code 1 stands for problems found in the content, as opposed to 2 for bad usage. Without a
  // script source argument the real scripts are checked, which is why the pack holds the files
  // they name.
  EXPECT_EQ(cli::runCheck({"--assets", dir.path().string()}, out, err), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("episode select scene: \"top_original.jpg\" is not found in the asset "
                      "folders [assets]\n"),
            std::string::npos)
      << text;
  // Everything else the game names is in the fixture pack.
  std::size_t notFound = 0;
  // Counts the reports of missing files by moving one character past each match, so that a second
  // missing name can't hide behind the expected one.
  for (std::size_t at = text.find("is not found"); at != std::string::npos;
       at = text.find("is not found", at + 1))
    ++notFound;
  EXPECT_EQ(notFound, 1u) << text;
  // The line feed in front requires the summary to start a line of its own, after the listed
  // problem.
  EXPECT_NE(text.find("\nkaiki check: 5 episodes, "), std::string::npos) << text;
  EXPECT_EQ(err.str(), "");
}

TEST(CheckCommand, TheRealScriptsAndAssetPackHaveNoProblem) {
  // Episodes without a script are accepted by the check, so without this line the test could pass
  // with no script examined.
  ASSERT_NE(scripts::episodeScript(1), nullptr);
  std::ostringstream out, err;
  EXPECT_EQ(cli::runCheck({"--assets", KAIKI_SOURCE_DIR "/assets"}, out, err), 0) << out.str();
  EXPECT_NE(out.str().find("kaiki check: 5 episodes, "), std::string::npos) << out.str();
  // The comma and space before the 0 keep counts such as "10 problems" from matching.
  EXPECT_NE(out.str().find(", 0 problems"), std::string::npos) << out.str();
}

// One case runs the edited page with its own code; the other gives it a wrong code, so that the
// warning appears next to a real problem.
struct CutCase {
  const char* what;
  std::optional<int> code;  // a code for the edited page; none: its own
  int exitCode;
};

// Episode 1 with a cut inside a word on one page: the warning is listed under the episode and
// counted, and the exit code stays what the rules make it.
TEST(CheckCommand, LineCutWarningsAreListedAndCountedButLeaveTheExitCode) {
  ASSERT_NE(scripts::episodeScript(1), nullptr);
  const cli::LineCutLint lint;
  // The lint needs its dictionary. If that can't be loaded, the test stops here and shows the
  // reason.
  ASSERT_TRUE(lint.ready()) << lint.whyNot();
  const CutCase cases[] = {{"no problem", std::nullopt, 0}, {"and a problem", 10, 1}};
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script edited = *scripts::episodeScript(1);
    // The edit leaves the page's code and line starts alone. The case that ends with exit code 0
    // relies on them fitting two lines of which the first has three characters.
    edited.steps[9].lines = {"僕はあ", "いまいにうなずいた。"};
    edited.steps[9].backlogText = "僕はあいまいにうなずいた。";
    if (c.code) edited.steps[9].displayTogetherCode = c.code;
    // Episodes other than 1 get no script, so the warnings counted below come from the edited
    // episode alone, and "episode 2: no script yet" marks where its section has ended.
    const cli::ScriptSource source = [&edited](int n) { return n == 1 ? &edited : nullptr; };
    std::ostringstream out, err;
    EXPECT_EQ(cli::runCheck({"--assets", KAIKI_SOURCE_DIR "/assets"}, out, err, source), c.exitCode)
        << out.str();
    const std::string text = out.str();
    // The cut falls after the first character of 「あいまい」, leaving the rest at the start of the next
    // line. The message quotes the short first line whole and shortens the second to four
    // characters and an ellipsis.
    const std::size_t warning = text.find(
        "episode 1, step 9: 「僕はあ」｜「いまいに…」 cuts inside 「あいまい」 [line cut]\n");
    EXPECT_NE(warning, std::string::npos) << text;
    EXPECT_LT(warning, text.find("episode 2: no script yet")) << text;
    // The number is taken from the lint itself and not written down, because other pages of the
    // real episode may have warnings of their own.
    const std::size_t warnings = lint.lintScript(edited).warnings.size();
    const std::string counts = std::to_string(warnings) + " warning" + (warnings > 1 ? "s" : "");
    // Fits both cases: "0 problems" when the page keeps its code and "1 problem" when it gets the
    // wrong one. The warnings have a separate count after it.
    EXPECT_NE(text.find(" problem" + std::string(c.code ? "" : "s") + ", " + counts + "\n"),
              std::string::npos)
        << text;
  }
}

TEST(CheckCommand, WithoutTheDictionaryTheLineCutLintIsSkippedOnceAndSaysWhy) {
  Script edited = *scripts::episodeScript(1);
  // Puts the same cut as in the test above on the page, so the absence of a warning below is due
  // to the skipped lint and not to clean line breaks.
  edited.steps[9].lines = {"僕はあ", "いまいにうなずいた。"};
  const cli::ScriptSource source = [&edited](int n) { return n == 1 ? &edited : nullptr; };
  std::ostringstream out, err;
  // The last argument is the dictionary folder. Pointing it at a folder that doesn't exist skips
  // the lint, and the exit code must still be 0.
  EXPECT_EQ(cli::runCheck({"--assets", KAIKI_SOURCE_DIR "/assets"}, out, err, source,
                          "/nonexistent/mecab-dic"),
            0)
      << out.str();
  const std::string text = out.str();
  const std::string skipped =
      "kaiki check: the line-cut lint was skipped: no MeCab dictionary in /nonexistent/mecab-dic "
      "(install the Debian package mecab-ipadic-utf8)\n";
  // The notice has to be the very first text of the output, ahead of what is said about the
  // episodes.
  EXPECT_EQ(text.rfind(skipped, 0), 0u) << text;
  // Searching from the end of the notice shows that it isn't repeated further on.
  EXPECT_EQ(text.find("line-cut lint", skipped.size()), std::string::npos) << text;
  EXPECT_EQ(text.find("[line cut]"), std::string::npos) << text;
  EXPECT_NE(text.find(", 0 problems\n"), std::string::npos) << text;
  // The skipped lint is announced in the report and not as an error, so the error stream stays
  // empty.
  EXPECT_EQ(err.str(), "");
}

}  // namespace
