// kaiki screenshot: the frame at a moment of game time as a PNG, the same bytes every run, and
// its arguments checked before anything runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/screenshot_command.h"
#include "engine/textures.h"
#include "tests/support/test_support.h"

TEST(ScreenshotCommand, TwoRunsGiveTheSameFileOfTheAskedSize) {
  test_support::TempDir dir;
  const std::string input = (dir.path() / "input").string();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it. The touch lasts 0.05 s and is over before the shot at 9 s.
  std::ofstream(input) << "8.5 touch began 360 300\n8.55 touch ended 360 300\n";
  std::vector<std::string> files;
  // Each run writes a file of its own, so the second cannot pass by finding the first one's
  // picture.
  for (int run = 0; run < 2; ++run) {
    const std::string file = (dir.path() / ("shot" + std::to_string(run) + ".png")).string();
    std::ostringstream out, err;
    EXPECT_EQ(cli::runScreenshot({"--at", "9", "--start", "episode:1", "--input", input, "--size",
                                  "180x320", "--assets", KAIKI_SOURCE_DIR "/assets", "-o", file},
                                 out, err),
              0)
        << err.str();
    files.push_back(test_support::readFile(file));
    const auto size = engine::readImageSize(file);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 180);
    EXPECT_EQ(size->height, 320);
  }
  // Two empty files would be equal as well, so the content is checked first.
  EXPECT_FALSE(files[0].empty());
  EXPECT_EQ(files[0], files[1]);
}

TEST(ScreenshotCommand, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Each text need only occur somewhere in the error output; "--start must be" is just the
  // beginning of its message.
  const Case cases[] = {
      {{"-o", "x.png"}, "screenshot needs --at T and -o FILE.png"},
      {{"--at", "3"}, "screenshot needs --at T and -o FILE.png"},
      {{"--at", "soon", "-o", "x.png"}, "--at must be a number of seconds"},
      {{"--at", "3", "-o", "x.png", "--size", "big"}, "--size must be WIDTHxHEIGHT"},
      {{"--at", "3", "-o", "x.png", "--trace", "-"}, "--trace is not an option of screenshot"},
      {{"--at", "3", "-o", "x.png", "--start", "nowhere"}, "--start must be"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    // Bad arguments give exit code 2, and c.error names the row when a check fails.
    EXPECT_EQ(cli::runScreenshot(c.args, out, err), 2) << c.error;
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
  }
}
