// The line-cut lint: which cuts between two lines of a paragraph fall inside a phrase, how a
// page's lines are grouped into paragraphs, and what happens without a dictionary.
#include "cli/line_cut_lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripts/step_builders.h"
#include "tests/support/test_support.h"

namespace {

using scripts::Script;
using scripts::slotRangeCode;

struct Cut {
  std::vector<std::string> lines;
  // The finding for the cut before the last line, as "before｜after reason"; empty: a good cut.
  std::string expected;
};

std::string shown(const cli::LineCut& cut) {
  return cut.before + "｜" + cut.after + " " + cut.reason;
}

class LineCutLintTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(lint.ready()) << lint.whyNot(); }
  cli::LineCutLint lint;
};

TEST_F(LineCutLintTest, EachCutIsJudgedByTheTokenAtIt) {
  const Cut cuts[] = {
      // Between phrases: after a particle, after punctuation, before an opening bracket.
      {{"僕は布団の中で", "息を殺した。"}, ""},
      {{"坂の途中に、", "男が立っていた。"}, ""},
      {{"これは僕が大学二年の秋に", "体験した話だ。"}, ""},
      {{"おばあさんは言った。", "「笑い返しちゃいけんよ」"}, ""},
      {{"ノックは、", "まだ続く。"}, ""},
      // Inside a word, a compound verb and an adverb.
      {{"僕はあ", "いまいにうなずいた。"}, "僕はあ｜いまいに… cuts inside 「あいまい」"},
      {{"坂道で笑う男を見", "かけても、笑うな。"}, "…男を見｜かけても… cuts inside 「見かけ」"},
      {{"つまみがゆっ", "くりと倒れた。"}, "…がゆっ｜くりと倒… cuts inside 「ゆっくり」"},
      // Before a word that cannot begin a phrase.
      {{"錆びた手すり", "にもたれて煙草を吸う。"},
       "…手すり｜にもたれ… starts the line with 「に」, a particle (助詞,格助詞)"},
      {{"男だけが動かなかっ", "た。"},
       "…なかっ｜た。 starts the line with 「た」, an auxiliary (助動詞)"},
      {{"坂を上りきった", "ところにある古いアパート。"},
       "…きった｜ところに… starts the line with 「ところ」, a dependent noun (名詞,非自立)"},
      {{"そのまま忘れて", "しまった。"},
       "…忘れて｜しまった… starts the line with 「しまっ」, a dependent verb (動詞,非自立)"},
      {{"大家の山田", "さんが来た。"},
       "…の山田｜さんが来… starts the line with 「さん」, a suffix (名詞,接尾)"},
      {{"あれは男だった", "そうだ。"},
       "…だった｜そうだ。 starts the line with 「そう」, a dependent noun (名詞,特殊)"},
      {{"男が", "ぁと鳴いた。"}, "男が｜ぁと鳴い… starts the line with 「ぁ」, a small kana"},
      {{"ほら", "ーと言った。"}, "ほら｜ーと言っ… starts the line with 「ー」, a long-vowel mark"},
      {{"「笑い返しちゃいけんよ", "」と言われた。"},
       "…けんよ｜」と言わ… starts the line with 「」」, a closing mark"},
      {{"皿を落とした。お", "皿は割れた。"},
       "…た。お｜皿は割れ… cuts the prefix 「お」 from its word"},
      {{"大学二", "十年の秋。"}, "大学二｜十年の秋… cuts inside the number 「二十」"},
      // The sides reach as far as the word they name.
      {{"当時の僕は、駅から続く長い坂を上りきっ", "たところにある古いアパートに住んでいた。"},
       "…りきっ｜たところ… starts the line with 「た」, an auxiliary (助動詞)"},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.lines[0] + "｜" + c.lines[1]);
    const std::vector<cli::LineCut> found = lint.judgeParagraph(c.lines);
    if (c.expected.empty()) {
      EXPECT_TRUE(found.empty()) << shown(found.front());
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 1u);
    EXPECT_EQ(shown(found[0]), c.expected);
  }
}

TEST_F(LineCutLintTest, EveryCutOfALongParagraphIsJudgedAndNamedByItsLine) {
  const std::vector<cli::LineCut> found = lint.judgeParagraph(
      {"冗談めかした口ぶりだったが、おばあさん", "の目はちっとも笑っていなかった。僕はあ",
       "いまいにうなずいて、", "その日のうちに忘れた。"});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].line, 1u);
  EXPECT_EQ(found[0].reason, "starts the line with 「の」, a particle (助詞,連体化)");
  EXPECT_EQ(found[1].line, 2u);
  EXPECT_EQ(found[1].reason, "cuts inside 「あいまい」");
  EXPECT_TRUE(lint.judgeParagraph({"一行だけの段落。"}).empty());
}

struct Grouping {
  const char* what;
  scripts::ScriptStep step;
  std::vector<std::vector<std::string>> paragraphs;
};

TEST(PageParagraphs, LinesAreGroupedByTheParagraphsOfTheBacklogText) {
  using namespace scripts;
  ScriptStep ownText =
      page(4, "全く別の文。", {"こちらは十九文字ちょうどで切れている行だ", "続き。", "次。"});
  const Grouping cases[] = {
      {"one paragraph",
       page(3, "あいうえおかき", {"あいうえお", "かき"}),
       {{"あいうえお", "かき"}}},
      {"two paragraphs", page(3, "あいう\nえお", {"あいう", "えお"}), {{"あいう"}, {"えお"}}},
      {"a paragraph more in the backlog",
       page(4, "前置き。\nあいうえお\nかき", {"あいうえお", "かき"}),
       {{"あいうえお"}, {"かき"}}},
      // Added lines are the end of their entry.
      {"the same text earlier in the entry",
       addedLines(2, 10, "かきこ\nかき\nこ", {"かき", "こ"}),
       {{"かき"}, {"こ"}}},
      // Not the backlog's text: a line of 18 characters or more goes on its paragraph.
      {"a page that is not its backlog text",
       ownText,
       {{"こちらは十九文字ちょうどで切れている行だ", "続き。"}, {"次。"}}},
      {"a big line", bigLine("あいう", "あいう"), {}},
      {"no page", pictureStep("h01doa.jpg", ""), {}},
  };
  for (const Grouping& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cli::pageParagraphs(c.step), c.paragraphs);
  }
}

TEST_F(LineCutLintTest, AScriptIsLintedPageByPageAndNeverAcrossParagraphs) {
  using namespace scripts;
  const Script script{
      1,
      {opening("h01top.jpg"),
       // A bad cut inside the first paragraph, none at the paragraph break before 「に」.
       firstPage(slotRangeCode(1, 3), "僕はあいまいに\nにこりと笑った。",
                 {"僕はあ", "いまいに", "にこりと笑った。"}),
       // Added lines: the cut at the slot before them is no cut of a paragraph.
       addedLines(4, slotRangeCode(4, 4), "僕はあいまいに\nにこりと笑った。\nた。", {"た。"}),
       page(slotRangeCode(1, 2), "錆びた手すりにもたれた。", {"錆びた手すり", "にもたれた。"}),
       bigLine("一望", "一望"), closingStep()},
      {}};
  const cli::LineCutResult result = lint.lintScript(script);
  EXPECT_EQ(result.cuts, 2);
  std::vector<std::string> lines;
  for (const cli::LineCutWarning& w : result.warnings) lines.push_back(w.line());
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "episode 1, step 1: 「僕はあ」｜「いまいに」 cuts inside 「あいまい」 [line cut]",
                "episode 1, step 3: 「…手すり」｜「にもたれ…」 starts the line with 「に」, a "
                "particle (助詞,格助詞) [line cut]"}));
}

TEST(LineCutLintWithoutDictionary, IsNotReadySaysWhyAndJudgesNothing) {
  test_support::TempDir dir;
  const cli::LineCutLint missing(dir.path() / "nothing");
  EXPECT_FALSE(missing.ready());
  EXPECT_NE(missing.whyNot().find("mecab-ipadic-utf8"), std::string::npos) << missing.whyNot();
  EXPECT_TRUE(missing.judgeParagraph({"僕はあ", "いまいに"}).empty());
  // A dictionary file MeCab cannot read.
  test_support::writeFile(dir.path() / "broken" / "sys.dic");
  const cli::LineCutLint broken(dir.path() / "broken");
  EXPECT_FALSE(broken.ready());
  EXPECT_EQ(broken.whyNot().rfind("MeCab cannot open the dictionary in ", 0), 0u)
      << broken.whyNot();
}

}  // namespace
