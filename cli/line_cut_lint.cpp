/*
 * Finds line breaks in Japanese script text that split a word or leave a line starting with
 * something that belongs to the word before. The constructor opens a MeCab dictionary or records
 * in whyNot_ why it cannot; without one, nothing is judged. lintScript takes each step through
 * pageParagraphs, which works out which lines form one paragraph, and judgeParagraph joins those
 * lines, tokenises them and tests each cut against the tokens around it. Offsets are bytes
 * throughout, and characterStarts converts them to characters where an excerpt is measured.
 */
#include "cli/line_cut_lint.h"

#include <mecab.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

namespace cli {

namespace {

using scripts::PageKind;
using scripts::ScriptStep;

// Characters shown on each side of a cut, at least.
constexpr std::size_t contextBefore = 3;
constexpr std::size_t contextAfter = 4;

// Marks that cannot begin a line whatever the tokens say, by what they are.
struct MarkClass {
  // Becomes the end of the reason shown to the user, after the quoted mark.
  const char* what;
  std::vector<std::string_view> marks;
};

// Each entry is one whole character in UTF-8, since markClassOf compares it with the entire first
// character of a line.
const std::vector<MarkClass>& markClasses() {
  static const std::vector<MarkClass> classes{
      {"a small kana", {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ゕ", "ゖ",
                        "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ"}},
      {"a long-vowel mark", {"ー"}},
      {"a closing mark", {"、", "。", "，", "．", "・", "：", "；", "！", "？", "」", "』",
                          "）", "〕", "］", "｝", "〉", "》", "】", "〙", "〗", "”",  "’"}},
      {"an iteration mark", {"々", "ゝ", "ゞ", "ヽ", "ヾ"}},
  };
  return classes;
}

// Parts of speech (IPA dictionary: part, sub-class; empty: any sub-class) that attach to the
// word before them, so a line cannot begin with them.
struct DependentClass {
  std::string_view part;
  std::string_view sub;
  const char* what;
};

// The words must be spelt exactly as the dictionary writes them. Rows with the same part differ in
// their sub-class, so the order of the rows does not affect the result.
constexpr DependentClass dependentClasses[] = {
    {"助詞", "", "a particle"},
    {"助動詞", "", "an auxiliary"},
    {"動詞", "非自立", "a dependent verb"},
    {"動詞", "接尾", "a suffix"},
    {"形容詞", "非自立", "a dependent adjective"},
    {"形容詞", "接尾", "a suffix"},
    {"名詞", "非自立", "a dependent noun"},
    {"名詞", "特殊", "a dependent noun"},  // the stem of an auxiliary: そう, よう
    {"名詞", "接尾", "a suffix"},
    {"記号", "括弧閉", "a closing mark"},
    {"記号", "句点", "a closing mark"},
    {"記号", "読点", "a closing mark"},
};

// Covers the bytes from begin up to but not including end, so two tokens touch when one's end
// equals the other's begin.
struct Token {
  std::size_t begin = 0;  // byte offsets in the paragraph
  std::size_t end = 0;
  std::string part;  // 助詞, 名詞, …
  std::string sub;   // 格助詞, 非自立, … ("*": none)
};

// Byte offsets at which the characters of `text` begin, and its size last.
std::vector<std::size_t> characterStarts(std::string_view text) {
  // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so all others begin a
  // character. "あb" gives 0, 3 and 4; the closing entry makes size() - 1 the number of characters,
  // also for empty text.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

std::string firstCharacter(std::string_view text) {
  const std::vector<std::size_t> starts = characterStarts(text);
  // Empty text has only the closing entry, so starts[1] does not exist and the result is empty.
  return std::string(text.substr(0, starts.size() > 1 ? starts[1] : text.size()));
}

std::string bracketed(std::string_view text) { return "「" + std::string(text) + "」"; }

std::string partOfSpeech(const Token& t) {
  return t.sub.empty() || t.sub == "*" ? t.part : t.part + "," + t.sub;
}

// Returns the first matching row's description, or null if the token can begin a line as far as
// its part of speech goes.
const char* dependentClassOf(const Token& t) {
  for (const DependentClass& c : dependentClasses)
    if (t.part == c.part && (c.sub.empty() || t.sub == c.sub)) return c.what;
  return nullptr;
}

const char* markClassOf(std::string_view character) {
  for (const MarkClass& c : markClasses())
    if (std::find(c.marks.begin(), c.marks.end(), character) != c.marks.end()) return c.what;
  return nullptr;
}

}  // namespace

// Owns the MeCab tagger and deletes it, so an early return in the constructor below does not leak
// it.
struct LineCutLint::Analyser {
  MeCab::Tagger* tagger = nullptr;
  ~Analyser() { MeCab::deleteTagger(tagger); }

  std::vector<Token> tokens(const std::string& text) const {
    std::vector<Token> out;
    // The nodes belong to the tagger and last only until its next parse, so the tokens copy what
    // they need.
    for (const MeCab::Node* node = tagger->parseToNode(text.data(), text.size()); node;
         node = node->next) {
      if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
      Token t;
      // MeCab's surface points into the text passed in, so subtracting the start gives the byte
      // offset. White space that MeCab skips is in no token, so neighbouring tokens need not
      // touch.
      t.begin = static_cast<std::size_t>(node->surface - text.data());
      t.end = t.begin + node->length;
      const std::string_view feature = node->feature ? node->feature : "";
      const std::size_t comma = feature.find(',');
      // The feature is a comma-separated list: "助詞,格助詞,一般,…" gives the part 助詞 and the sub-class
      // 格助詞. Without a second comma the sub-class is the rest of the text.
      t.part = std::string(feature.substr(0, comma));
      if (comma != std::string_view::npos) {
        const std::size_t next = feature.find(',', comma + 1);
        t.sub = std::string(feature.substr(comma + 1, next - comma - 1));
      }
      out.push_back(std::move(t));
    }
    return out;
  }
};

std::filesystem::path ipadicDirectory() { return "/var/lib/mecab/dic/ipadic-utf8"; }

// Sets analyser_ only when every check has passed; each early return leaves it null and puts the
// reason in whyNot_.
LineCutLint::LineCutLint(const std::filesystem::path& dictionary) {
  std::error_code ec;
  // The error_code form returns false for a folder that is missing or cannot be read, where the
  // other form could throw.
  if (!std::filesystem::is_regular_file(dictionary / "sys.dic", ec)) {
    whyNot_ = "no MeCab dictionary in " + dictionary.string() +
              " (install the Debian package mecab-ipadic-utf8)";
    return;
  }
  // An empty configuration file keeps the machine's own MeCab settings from changing the results.
  // The strings stay in this array because argv only points into them.
  std::string arguments[] = {"kaiki", "--rcfile=/dev/null", "--dicdir=" + dictionary.string()};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  MeCab::Tagger* tagger = MeCab::createTagger(static_cast<int>(argv.size()), argv.data());
  if (!tagger) {
    const char* error = MeCab::getLastError();
    whyNot_ = "MeCab cannot open the dictionary in " + dictionary.string() + ": " +
              (error && *error ? error : "no reason given");
    return;
  }
  auto analyser = std::make_unique<Analyser>();
  analyser->tagger = tagger;
  // The script texts are UTF-8; a dictionary in another encoding would misread every one.
  const MeCab::DictionaryInfo* info = tagger->dictionary_info();
  std::string charset = info && info->charset ? info->charset : "";
  // Lower-cased so that spellings such as "UTF-8" and "utf8" both pass the test below.
  std::transform(charset.begin(), charset.end(), charset.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (charset != "utf-8" && charset != "utf8") {
    whyNot_ = "the MeCab dictionary in " + dictionary.string() + " is in " +
              (charset.empty() ? std::string("an unknown encoding") : charset) +
              ", not UTF-8 (install the Debian package mecab-ipadic-utf8)";
    return;
  }
  analyser_ = std::move(analyser);
}

// Defined here, where Analyser is a complete type, so that its destructor can be called.
LineCutLint::~LineCutLint() = default;

// Joins the lines without a separator, so MeCab sees the sentence as if it had not been cut. "食べ"
// and "ます" become 食べます with a cut at byte 6; the token ます starts there and is an auxiliary, so the
// cut is reported.
std::vector<LineCut> LineCutLint::judgeParagraph(const std::vector<std::string>& lines) const {
  std::vector<LineCut> found;
  if (!analyser_ || lines.size() < 2) return found;
  std::string text;
  std::vector<std::size_t> cuts;  // byte offset of each line after the first
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) cuts.push_back(text.size());
    text += lines[k];
  }
  const std::vector<Token> tokens = analyser_->tokens(text);
  const std::vector<std::size_t> chars = characterStarts(text);
  // Gives the index of the character that starts at this byte; a byte inside a character would
  // give the next one.
  const auto characterAt = [&chars](std::size_t byte) {
    return static_cast<std::size_t>(std::lower_bound(chars.begin(), chars.end(), byte) -
                                    chars.begin());
  };
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    const std::size_t cut = cuts[k];
    const Token* spanning = nullptr;
    const Token* next = nullptr;
    const Token* previous = nullptr;
    // Finds the token with the cut strictly inside it, the last token ending at or before the cut,
    // and the first one starting at or after it. A cut exactly between two tokens has no spanning
    // token.
    for (const Token& t : tokens) {
      if (t.begin < cut && cut < t.end) spanning = &t;
      if (t.end <= cut) previous = &t;
      if (!next && t.begin >= cut) next = &t;
    }
    std::string reason;
    // The token the excerpt must show whole; the prefix case below switches it to the one before
    // the cut.
    const Token* judged = spanning ? spanning : next;
    const std::string nextCharacter = firstCharacter(std::string_view(text).substr(cut));
    if (spanning) {
      // The tests run from the strongest reason to the weakest and the first match wins, so a cut
      // inside a token is reported as that even if the next line also starts with a forbidden
      // mark.
      reason =
          "cuts inside " + bracketed(text.substr(spanning->begin, spanning->end - spanning->begin));
    } else if (const char* mark = markClassOf(nextCharacter)) {
      reason = "starts the line with " + bracketed(nextCharacter) + ", " + mark;
    } else if (const char* what = next ? dependentClassOf(*next) : nullptr) {
      reason = "starts the line with " +
               bracketed(text.substr(next->begin, next->end - next->begin)) + ", " + what + " (" +
               partOfSpeech(*next) + ")";
    } else if (previous && previous->end == cut && next && previous->part == "接頭詞") {
      // A prefix counts only when it touches the cut and a word follows, as in お and 茶. Judging
      // the previous token makes the excerpt reach back to the prefix's start.
      judged = previous;
      reason = "cuts the prefix " +
               bracketed(text.substr(previous->begin, previous->end - previous->begin)) +
               " from its word";
    } else if (previous && previous->end == cut && next && previous->part == "名詞" &&
               previous->sub == "数" && next->part == "名詞" && next->sub == "数") {
      // Numbers can come as one token per figure, so a cut between two of them is inside no token.
      // Only the two tokens beside the cut are quoted: 二十五 cut after 二 shows 二十.
      reason = "cuts inside the number " +
               bracketed(text.substr(previous->begin, next->end - previous->begin));
    }
    if (reason.empty()) continue;
    const std::size_t at = characterAt(cut);
    const std::size_t characterCount = chars.size() - 1;
    // Tested before subtracting because the type is unsigned. In a 20-character paragraph cut at
    // 10, the excerpt covers characters 7 to 14; a token spanning 5 to 12 moves its start back to
    // 5.
    std::size_t from = at >= contextBefore ? at - contextBefore : 0;
    if (spanning) from = std::min(from, characterAt(spanning->begin));
    // Both pointers can be null and so compare equal, which is why `previous` is tested as well.
    if (judged == previous && previous) from = std::min(from, characterAt(previous->begin));
    std::size_t to = std::min(characterCount, at + contextAfter);
    if (judged && judged != previous) to = std::max(to, characterAt(judged->end));
    LineCut c;
    // cuts[0] stands before the second line, so this is the zero-based index of the line that
    // begins after the cut.
    c.line = k + 1;
    // The ellipsis appears only where the excerpt leaves out part of the paragraph.
    c.before = (from > 0 ? "…" : "") + text.substr(chars[from], cut - chars[from]);
    c.after = text.substr(cut, chars[to] - cut) + (to < characterCount ? "…" : "");
    c.reason = std::move(reason);
    found.push_back(std::move(c));
  }
  return found;
}

// Groups a page's lines into paragraphs by finding them in the backlog text: a line that follows
// directly goes on the paragraph, one after a newline starts a new one. Pages of another kind give
// no paragraphs.
std::vector<std::vector<std::string>> pageParagraphs(const ScriptStep& step) {
  std::vector<std::vector<std::string>> paragraphs;
  if (step.pageKind != PageKind::lines || step.lines.empty()) return paragraphs;
  const std::vector<std::string>& lines = step.lines;
  const std::string& backlog = step.backlogText;
  // goesOn[k]: line k goes on the paragraph of line k − 1.
  std::vector<bool> goesOn(lines.size(), false);
  // The search steps back one position after each failed match and stops at 0, where start - 1
  // would wrap round and begin again from the end.
  bool located = false;
  // From the end: added lines are the last part of their entry.
  for (std::size_t start = backlog.rfind(lines[0]); !located && start != std::string::npos;
       start = start == 0 ? std::string::npos : backlog.rfind(lines[0], start - 1)) {
    std::size_t at = start + lines[0].size();
    located = true;
    for (std::size_t k = 1; k < lines.size() && located; ++k) {
      // `at` never passes the end of the backlog, where compare would throw: it grows only over
      // matched text, and at + 1 is used only after a newline was found at `at`.
      if (backlog.compare(at, lines[k].size(), lines[k]) == 0) {
        goesOn[k] = true;
      } else if (backlog.compare(at, 1, "\n") == 0 &&
                 backlog.compare(at + 1, lines[k].size(), lines[k]) == 0) {
        goesOn[k] = false;
        ++at;
      } else {
        located = false;
      }
      at += lines[k].size();
    }
  }
  if (!located) {
    // When the backlog does not contain the lines in sequence, length decides: after a line of 18
    // or more characters the next one goes on, after 17 it starts a new paragraph. This overwrites
    // whatever a failed match left in goesOn.
    for (std::size_t k = 1; k < lines.size(); ++k)
      goesOn[k] = characterStarts(lines[k - 1]).size() - 1 >= 18;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // The first line opens a paragraph whatever goesOn says, so back() always has one to add to.
    if (k == 0 || !goesOn[k]) paragraphs.emplace_back();
    paragraphs.back().push_back(lines[k]);
  }
  return paragraphs;
}

LineCutResult LineCutLint::lintScript(const scripts::Script& script) const {
  LineCutResult result;
  if (!analyser_) return result;
  for (std::size_t n = 0; n < script.steps.size(); ++n) {
    for (const std::vector<std::string>& paragraph : pageParagraphs(script.steps[n])) {
      // Counts the cuts examined, reported or not: a paragraph of three lines adds 2, a single
      // line adds 0.
      result.cuts += static_cast<int>(paragraph.size()) - 1;
      for (LineCut& cut : judgeParagraph(paragraph))
        result.warnings.push_back({script.episode, static_cast<int>(n), std::move(cut)});
    }
  }
  return result;
}

std::string LineCutWarning::line() const {
  // Shows the text on both sides of the cut with ｜ where the line breaks, then the reason. The
  // step is its zero-based index in the script.
  return "episode " + std::to_string(episode) + ", step " + std::to_string(step) + ": " +
         bracketed(cut.before) + "｜" + bracketed(cut.after) + " " + cut.reason + " [line cut]";
}

}  // namespace cli
