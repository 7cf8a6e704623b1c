// The line-cut lint of kaiki check. A page's paragraph is cut into lines by width alone, so each
// cut inside a paragraph should fall between phrases: not inside a word, and not before a word
// that cannot begin one (a particle, an auxiliary, a dependent verb or noun, a suffix, a small
// kana, a long-vowel mark, a closing mark). Each paragraph is analysed whole with MeCab and the
// IPA dictionary; the tokens' byte offsets are set against the cuts. What it finds are warnings:
// the game shows any cut, a reader stumbles over a bad one. Used by the cli only, never the game.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scripts/script_step.h"

namespace cli {

// Where Debian's mecab-ipadic-utf8 installs the dictionary the lint reads.
std::filesystem::path ipadicDirectory();

// A cut judged to fall inside a phrase.
struct LineCut {
  std::size_t line = 0;  // the line after the cut, counted from 0 within its paragraph
  std::string before;    // the end of the line before the cut, as shown: "…僕はあ"
  std::string after;     // the start of the line after it: "いまいに…"
  std::string reason;    // "cuts inside 「あいまい」"
};

struct LineCutWarning {
  int episode = 0;
  int step = 0;
  LineCut cut;

  // "episode 1, step 4: 「…僕はあ」｜「いまいに…」 cuts inside 「あいまい」 [line cut]"
  std::string line() const;
};

struct LineCutResult {
  std::vector<LineCutWarning> warnings;
  int cuts = 0;  // cuts inside a paragraph that were judged, good ones included
};

// The pages of a step grouped by paragraph: each group is the lines of one paragraph, in order.
// Paragraphs are found by setting the lines against the step's backlog text; where a page is not
// its backlog text, a line after one of 18 characters or more is taken to go on its paragraph
// (the line form cuts a paragraph only there).
std::vector<std::vector<std::string>> pageParagraphs(const scripts::ScriptStep& step);

class LineCutLint {
 public:
  // Opens MeCab on the dictionary in `dictionary`. When it cannot, the lint is not ready and
  // whyNot() says why in a line fit to show the user.
  explicit LineCutLint(const std::filesystem::path& dictionary = ipadicDirectory());
  ~LineCutLint();
  LineCutLint(const LineCutLint&) = delete;
  LineCutLint& operator=(const LineCutLint&) = delete;

  bool ready() const { return analyser_ != nullptr; }
  const std::string& whyNot() const { return whyNot_; }

  // The cuts between the lines of one paragraph that fall inside a phrase; nothing when the lint
  // is not ready.
  std::vector<LineCut> judgeParagraph(const std::vector<std::string>& lines) const;
  // Every cut inside a paragraph on every page of `script`, judged.
  LineCutResult lintScript(const scripts::Script& script) const;

 private:
  struct Analyser;
  std::unique_ptr<Analyser> analyser_;
  std::string whyNot_;
};

}  // namespace cli
