// What the window remembers between runs: its file's text both ways, the files that give the
// defaults (missing quietly, unreadable or foreign with a warning naming the file), and a
// write that replaces the file whole and never writes through what is not a regular file.
#include "desktop/window_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using desktop::WindowState;

// The states include the default, the smallest allowed window and the longest reading time tried,
// 60, so both ends of the ranges are shown to be accepted. The reading times 0.5, 2.25 and 60 are
// exact both in binary and with two decimals, so comparing them with == after a trip through text
// is sound.
TEST(WindowStateText, ReadsBackWhatIsWritten) {
  const WindowState states[] = {
      {},
      {360, 640, true, true, 0.5},
      {1080, 1920, false, true, 2.25},
      {desktop::minWindowWidth, desktop::minWindowHeight, true, false, 60},
  };
  for (const WindowState& s : states) {
    const std::string text = desktop::serializeWindowState(s);
    const auto back = desktop::parseWindowState(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, s) << text;
  }
  // The loop would still pass if writer and parser changed together, yet files already saved would
  // then no longer load. This pins the literal text: header, key order, spelling and decimals.
  EXPECT_EQ(desktop::serializeWindowState({}),
            "# kaiki window\nsize 450x800\nfullscreen no\nauto-read no\nreading-time 1.00\n");
}

TEST(WindowStateText, WhatIsNotAWindowStateIsRefused) {
  const char* header = "# kaiki window\n";
  // After the three rows about the header, each row has a valid one, so the refusal comes from the
  // line under it. The size rows break one dimension at a time: 89 is too narrow beside a good
  // 800, 159 too low beside a good 450. The last row passes its length, 14 (12 characters, the NUL
  // and the newline), because without it the string would end at the NUL and no longer test one.
  const std::string refused[] = {
      "",
      "size 450x800\n",  // no header
      "# kaiki settings\nsize 450x800\n",
      std::string(header) + "size 450\n",
      std::string(header) + "size 89x800\n",
      std::string(header) + "size 450x159\n",
      std::string(header) + "size 20000x800\n",
      std::string(header) + "size 450x800x2\n",
      std::string(header) + "size -450x800\n",
      std::string(header) + "size 450x800\nsize 450x800\n",  // twice
      std::string(header) + "fullscreen maybe\n",
      std::string(header) + "auto-read 1\n",
      std::string(header) + "reading-time 0.05\n",
      std::string(header) + "reading-time 61\n",
      std::string(header) + "reading-time -1\n",
      std::string(header) + "reading-time 1e3\n",
      std::string(header) + "reading-time nan\n",
      std::string(header) + "reading-time 1..5\n",
      std::string(header) + "colour red\n",
      std::string(header) + "fullscreen\n",
      std::string(header) + std::string("size 450x800\0\n", 14),
  };
  for (const std::string& text : refused)
    EXPECT_FALSE(desktop::parseWindowState(text)) << "'" << text << "'";
  // Keys left out keep their defaults; blank lines are nothing.
  const auto partial = desktop::parseWindowState(std::string(header) + "\nauto-read yes\n");
  ASSERT_TRUE(partial);
  EXPECT_EQ(*partial, (WindowState{450, 800, false, true, 1.0}));
}

TEST(WindowStateFile, AMissingFileGivesTheDefaultsQuietly) {
  test_support::TempDir dir;
  // Starts non-empty so that the check below proves the load clears an old warning.
  std::string warning = "x";
  EXPECT_EQ(desktop::loadWindowState(dir.path() / "settings.window", warning), WindowState{});
  EXPECT_TRUE(warning.empty());
  EXPECT_EQ(desktop::windowStateFile(dir.path() / "settings"), dir.path() / "settings.window");
}

TEST(WindowStateFile, WhatCannotBeUsedGivesTheDefaultsAndOneWarningNamingTheFile) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "s.window";
  // Each make() puts something different at the same path. The oversized file is a valid header
  // followed by 9000 blank lines, which the parser ignores, so only its size can be the reason for
  // refusing it. Opening a FIFO that has no writer normally blocks, so a load that did so would
  // hang here instead of failing.
  const struct {
    const char* what;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"not a window state", [&] { test_support::writeFile(file, "garbage\n"); },
       "is not a window state"},
      {"a folder", [&] { fs::create_directory(file); }, "a directory"},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "a FIFO"},
      {"a symbolic link",
       [&] {
         // The link's target is a valid state, so the warning can only be about the link itself.
         test_support::writeFile(dir.path() / "real", desktop::serializeWindowState({}));
         fs::create_symlink(dir.path() / "real", file);
       },
       "a symbolic link"},
      {"too big",
       [&] { test_support::writeFile(file, "# kaiki window\n" + std::string(9000, '\n')); },
       "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // Clears the previous case, since mkfifo and create_symlink fail on an existing path. For a
    // link this removes the link, not its target.
    fs::remove_all(file, ec);
    c.make();
    std::string warning;
    EXPECT_EQ(desktop::loadWindowState(file, warning), WindowState{});
    EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
    EXPECT_NE(warning.find("using the defaults"), std::string::npos) << warning;
  }
}

TEST(WindowStateFile, AWriteReplacesTheFileWholeAndReadsBack) {
  test_support::TempDir dir;
  // The folder "deeper" does not exist yet, so the save has to create it.
  const fs::path file = dir.path() / "deeper" / "settings.window";
  // Every field differs from its default, so one lost on the way would show.
  const WindowState state{600, 900, true, true, 3};
  std::string error;
  ASSERT_TRUE(desktop::saveWindowState(file, state, error)) << error;
  std::string warning;
  EXPECT_EQ(desktop::loadWindowState(file, warning), state);
  EXPECT_TRUE(warning.empty()) << warning;
  // A corrupt file of ours is replaced; nothing is left beside it.
  test_support::writeFile(file, "garbage");
  ASSERT_TRUE(desktop::saveWindowState(file, {}, error)) << error;
  EXPECT_EQ(desktop::loadWindowState(file, warning), WindowState{});
  EXPECT_EQ(test_support::filesIn(file.parent_path()), std::vector<std::string>{"settings.window"});
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The mask keeps the group and other bits: a mode of 0644 would leave 044 and fail.
  EXPECT_EQ(st.st_mode & 0077, 0u) << "only its owner reads it";
}

TEST(WindowStateFile, WhatIsNotARegularFileIsNeverWrittenThrough) {
  test_support::TempDir dir;
  const fs::path target = dir.path() / "elsewhere";
  test_support::writeFile(target, "keep me");
  const fs::path link = dir.path() / "link.window";
  fs::create_symlink(target, link);
  std::string error;
  EXPECT_FALSE(desktop::saveWindowState(link, {}, error));
  EXPECT_NE(error.find("a symbolic link"), std::string::npos) << error;
  // Both checks are needed: this one catches writing through the link, the next catches replacing
  // the link with a regular file, which would leave the target intact.
  EXPECT_EQ(test_support::readFile(target), "keep me");
  EXPECT_TRUE(fs::is_symlink(link));
  const fs::path folder = dir.path() / "folder.window";
  fs::create_directory(folder);
  EXPECT_FALSE(desktop::saveWindowState(folder, {}, error));
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
