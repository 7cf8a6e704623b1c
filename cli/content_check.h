// kaiki check: what a machine can check of the content. Each episode script is held against the
// rules its interpreter relies on (a record count, full-width text, skip codes, line timing,
// slots, the backlog), and every picture and sound a script or a scene names is looked up
// through the game's asset folders.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/line_cut_lint.h"
#include "engine/file_search.h"
#include "episode/episode_traits.h"
#include "scripts/script_step.h"

namespace cli {

enum class Rule {
  stepCount,   // one record per step of the episode
  text,        // shown text is 3-byte UTF-8 only (the backlog may add digits, spaces, line feeds)
  skipCode,    // the code matches the page's slots, the big line, or a step without text
  lineStarts,  // one start per line, the first at 0, each after the line before is typed
  slots,       // lines fit slots 1 … 7; a big line is one line in slot 1; no page, no lines
  addedLines,  // lines added below a page go on at the slot after its last line
  backlog,     // the log count stays within the entries; the first page writes entry 0
  assets,      // every named picture and sound is in the asset folders
};

// Every rule, in the order the checker applies them.
const std::vector<Rule>& contentRules();
// "skip code", "line starts", …
const char* ruleName(Rule rule);

struct Problem {
  std::string subject;      // "episode 1", "episode 3 scene", "title scene"
  std::optional<int> step;  // the step of a script, if the problem is one step's
  Rule rule = Rule::stepCount;
  std::string message;

  // "episode 1, step 27: code 10 is not the code of slots 2–2 (9) [skip code]"
  std::string line() const;
};

// The asset search the game makes: its search folders, in order, under `root`.
engine::FileSearch gameFileSearch(const std::filesystem::path& root);

// The pictures and sounds a record names, each once.
std::vector<std::string> stepAssets(const scripts::ScriptStep& step);

// One script against the rules; `files` null leaves out the asset rule.
std::vector<Problem> checkScript(const scripts::Script& script, const EpisodeTraits& traits,
                                 const engine::FileSearch* files);

// The files the five episode scenes and the front scenes name.
std::vector<Problem> checkSceneAssets(const engine::FileSearch& files);

struct CheckReport {
  int episodes = 0;
  int scripts = 0;
  int steps = 0;
  int files = 0;  // distinct picture and sound names looked up
  std::vector<int> withoutScript;
  std::vector<Problem> problems;
};

using ScriptSource = std::function<const scripts::Script*(int episode)>;

// Every episode's script (from `scriptOf`, nullptr: not written yet) and every scene's files.
CheckReport checkAll(const engine::FileSearch& files,
                     const ScriptSource& scriptOf = scripts::episodeScript);

// The `check` command with its arguments; returns the exit code: 0 no problem, 1 problems,
// 2 bad usage. Findings go to `out`, usage errors to `err`. Line-cut warnings (the scripts from
// `scriptOf`, judged with the MeCab dictionary in `dictionary`) leave the exit code as it is.
int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const ScriptSource& scriptOf = scripts::episodeScript,
             const std::filesystem::path& dictionary = ipadicDirectory());

}  // namespace cli
