// The stored settings: defaults, types, the file form, and atomic flushing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "engine/trace.h"
#include "tests/support/test_support.h"

using engine::Settings;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(MemorySettings, GiveTheFallbackUntilAValueOfThatTypeIsSet) {
  engine::Trace trace;
  test_support::TraceLog log(trace);
  Settings s(&trace);
  EXPECT_FALSE(s.getBool("flag"));
  EXPECT_TRUE(s.getBool("flag", true));
  EXPECT_EQ(s.getInt("count", 7), 7);
  EXPECT_EQ(s.getString("name", "none"), "none");
  s.setBool("flag", true);
  s.setInt("count", -3);
  s.setString("name", "");
  EXPECT_TRUE(s.getBool("flag", false));
  EXPECT_EQ(s.getInt("count", 7), -3);
  EXPECT_EQ(s.getString("name", "none"), "");
  // Read as another type, a key gives the fallback; set as another type, it changes type.
  EXPECT_EQ(s.getInt("flag", 9), 9);
  EXPECT_EQ(s.getString("count", "x"), "x");
  s.setInt("flag", 1);
  EXPECT_FALSE(s.getBool("flag", false));
  EXPECT_EQ(s.getInt("flag"), 1);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(
      log.lines({"setting", "flush"}),
      (std::vector<std::string>{"setting key=flag value=true", "setting key=count value=-3",
                                "setting key=name value=", "setting key=flag value=1", "flush"}));
  EXPECT_FALSE(s.file());
}

TEST(FileSettings, SurviveAReloadWithAwkwardKeysAndValues) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "nested" / "settings";
  std::vector<std::string> warnings;
  auto warn = [&](const std::string& w) { warnings.push_back(w); };
  {
    Settings s(file, nullptr, warn);  // no file yet: defaults, no warning
    EXPECT_EQ(s.getInt("n", 5), 5);
    s.setBool("on", true);
    s.setInt("big", -9223372036854775807LL - 1);
    s.setString("spaces and %", " lead, trail \n second line\t");
    s.setString("", "empty key");
    s.setString("empty", "");
    s.setString("kana", "怪奇 %41");
    ASSERT_TRUE(s.flush());
  }
  Settings again(file, nullptr, warn);
  EXPECT_TRUE(again.getBool("on"));
  EXPECT_EQ(again.getInt("big"), -9223372036854775807LL - 1);
  EXPECT_EQ(again.getString("spaces and %"), " lead, trail \n second line\t");
  EXPECT_EQ(again.getString(""), "empty key");
  EXPECT_EQ(again.getString("empty", "fallback"), "");
  EXPECT_EQ(again.getString("kana"), "怪奇 %41");
  EXPECT_TRUE(warnings.empty());
}

TEST(FileSettings, FlushReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "settings";
  Settings s(file, nullptr, {});
  s.setInt("n", 1);
  ASSERT_TRUE(s.flush());
  const std::string first = readText(file);
  // A second name for the first file: an in-place rewrite would change it too.
  fs::create_hard_link(file, dir.path() / "first");
  s.setInt("n", 2);
  s.setString("more", "text");
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(readText(dir.path() / "first"), first);
  EXPECT_NE(readText(file), first);
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"first", "settings"}));
}

TEST(FileSettings, AGarbageFileGivesTheDefaultsAndOneWarningThenIsReplaced) {
  const std::vector<std::string> garbage = {"not settings at all", "kaiki-settings 1\nint n x\n",
                                            std::string("\0\x89PNG", 5)};
  for (const std::string& content : garbage) {
    SCOPED_TRACE(content);
    test_support::TempDir dir;
    const fs::path file = dir.path() / "settings";
    test_support::writeFile(file, content);
    std::vector<std::string> warnings;
    Settings s(file, nullptr, [&](const std::string& w) { warnings.push_back(w); });
    EXPECT_EQ(s.getInt("n", 4), 4);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos);
    s.setInt("n", 8);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Settings(file, nullptr, {}).getInt("n"), 8);
  }
}

TEST(FileSettings, AFlushThatCannotWriteReturnsFalseWithAWarning) {
  test_support::TempDir dir;
  test_support::writeFile(dir.path() / "blocker", "a file where a folder should be");
  std::vector<std::string> warnings;
  Settings s(dir.path() / "blocker" / "settings", nullptr,
             [&](const std::string& w) { warnings.push_back(w); });
  s.setBool("on", true);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(s.getBool("on"));  // the values stay in memory
}

TEST(SettingsText, ParseRejectsMalformedText) {
  const std::vector<std::string> bad = {
      "",
      "kaiki-settings 2\n",
      "\nkaiki-settings 1\n",
      "kaiki-settings 1\nbool on\n",
      "kaiki-settings 1\nbool on true extra\n",
      "kaiki-settings 1\nbool on yes\n",
      "kaiki-settings 1\nint n 12x\n",
      "kaiki-settings 1\nint n %\n",
      "kaiki-settings 1\nint n 99999999999999999999\n",
      "kaiki-settings 1\nfloat f 1.5\n",
      "kaiki-settings 1\nstring s %G0\n",
      "kaiki-settings 1\nstring s abc%4\n",
      "kaiki-settings 1\nstring s%2 v\n",
      "kaiki-settings 1\nstring s ok\nbool b maybe\n",
  };
  for (const std::string& text : bad) EXPECT_FALSE(Settings::parse(text)) << text;
}

TEST(SettingsText, SerializeAndParseRoundTrip) {
  const std::map<std::string, Settings::Value> values = {
      {"b", false},          {"i", 9223372036854775807LL},         {"s", std::string("%")},
      {"", std::string("")}, {"a key", std::string("a\nb\r\x7f")}, {"u", std::string("怪奇")}};
  const std::string text = Settings::serialize(values);
  EXPECT_EQ(text.rfind("kaiki-settings 1\n", 0), 0u);
  EXPECT_EQ(Settings::parse(text), values);
  EXPECT_EQ(Settings::parse("kaiki-settings 1"), (std::map<std::string, Settings::Value>{}));
  EXPECT_EQ(Settings::parse("kaiki-settings 1\n\nint n -4\n\n"),
            (std::map<std::string, Settings::Value>{{"n", -4LL}}));
}
