// The program's own file reading and writing: only regular files are read, up to a bound and
// never blocking; outputs report every failed write; replaced files are whole or untouched;
// every descriptor is close-on-exec.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/file_io.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

// POSIX leaves it to the program to declare environ, which is handed to the child process started
// below.
extern char** environ;

using test_support::filesIn;
using test_support::readFile;

TEST(ReadRegularFile, ReadsOnlyARegularFileWithinItsBound) {
  test_support::TempDir dir;
  const fs::path d = dir.path();
  test_support::writeFile(d / "text", "hello");
  test_support::writeFile(d / "empty", "");
  // One byte above the bound of 100 passed below, the smallest size that must be refused.
  test_support::writeFile(d / "big", std::string(101, 'x'));
  fs::create_directory(d / "folder");
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  fs::create_symlink(d / "text", d / "link");
  const struct {
    fs::path path;
    bool followLink;
    const char* text;   // nullptr: refused
    const char* error;  // when refused
  } cases[] = {
      {d / "text", true, "hello", ""},
      {d / "empty", true, "", ""},
      {d / "link", true, "hello", ""},
      {d / "link", false, nullptr, "it is a symbolic link, not a file"},
      {d / "big", true, nullptr, "it is larger than 100 bytes"},
      {d / "folder", true, nullptr, "it is a directory, not a file"},
      // Neither blocks: the FIFO has no writer, the device no end.
      {d / "fifo", true, nullptr, "it is a FIFO, not a file"},
      {"/dev/zero", true, nullptr, "it is a device, not a file"},
      {d / "none", true, nullptr, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string() + (c.followLink ? "" : " (link not followed)"));
    std::string error;
    const auto got = engine::readRegularFile(c.path, 100, error, c.followLink);
    // A null text means refusal. The row for the empty file holds a non-null pointer, so reading
    // nothing from an existing file counts as success.
    if (c.text) {
      ASSERT_TRUE(got) << error;
      EXPECT_EQ(*got, c.text);
    } else {
      EXPECT_FALSE(got);
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(OutputFile, AFullDeviceFailsWithItsErrnoTextAndLaterWritesAreDropped) {
  engine::OutputFile out;
  std::string error;
  // On Linux /dev/full opens normally and fails every write with ENOSPC, so the failure appears at
  // the first write and not here.
  ASSERT_TRUE(out.open("/dev/full", error)) << error;
  EXPECT_FALSE(out.write("a line\n"));
  EXPECT_FALSE(out.write("another\n"));
  // Closing repeats the failure of the earlier write, so a caller that checks nothing but close()
  // still learns of it. The text of the first error is still there afterwards.
  EXPECT_FALSE(out.close());
  EXPECT_EQ(out.error(), "No space left on device");
}

TEST(OutputFile, RefusesADirectoryAndAFifoNobodyReadsWithoutBlocking) {
  test_support::TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  engine::OutputFile out;
  std::string error;
  EXPECT_FALSE(out.open(dir.path(), error));
  EXPECT_EQ(error, "Is a directory");
  // Nothing holds the read end, and an ordinary blocking open for writing would wait here for a
  // reader. The same object is used after the failed open above, so a refusal must leave it able
  // to try again.
  EXPECT_FALSE(out.open(dir.path() / "fifo", error));
  EXPECT_EQ(error, "it is a FIFO that no process reads");
}

TEST(OutputFile, WritesAndTruncatesARegularFile) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "trace";
  // The old text has 26 bytes and the new one 8, so an open that did not truncate would leave a
  // visible tail.
  test_support::writeFile(file, "an older and longer trace\n");
  engine::OutputFile out;
  std::string error;
  ASSERT_TRUE(out.open(file, error)) << error;
  EXPECT_TRUE(out.write("one\n"));
  EXPECT_TRUE(out.write("two\n"));
  EXPECT_TRUE(out.close());
  EXPECT_EQ(readFile(file), "one\ntwo\n");
}

// A child started after the file is open (as the link opener is) sees none of its descriptor.
TEST(OutputFile, AChildProcessDoesNotInheritTheDescriptor) {
  test_support::TempDir dir;
  engine::OutputFile out;
  std::string error;
  ASSERT_TRUE(out.open(dir.path() / "trace", error)) << error;
  const int fd = out.descriptor();
  EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
  // In the child, /proc/self/fd lists that process's own descriptors. The test command exits with
  // 0 if the number exists there and with 1 if it does not.
  const std::string probe = "test -e /proc/self/fd/" + std::to_string(fd);
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                  const_cast<char*>(probe.c_str()), nullptr};
  pid_t pid = 0;
  // With no file actions given, the child inherits every descriptor that is not marked
  // close-on-exec. The call returns an error number directly instead of setting errno.
  ASSERT_EQ(posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit status has a meaning only if the child ended by exiting, so this comes first.
  // Demanding exactly 1 below also rejects 127, which a shell uses for a command it cannot find.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the child found descriptor " << fd;
}

TEST(ReplaceFile, ConcurrentWritersEachLeaveAWholeFileAndNoTemporary) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "settings";
  // The two texts differ in both length and letter, so a mixture, a cut-off file or a leftover
  // tail equals neither of them.
  const std::string a(64 * 1024, 'a'), b(96 * 1024, 'b');
  std::vector<std::thread> writers;
  std::atomic<int> failures{0};
  // The lambda copies the pointer, because the loop variable changes while the first thread is
  // already running.
  for (const std::string* text : {&a, &b})
    writers.emplace_back([&, text] {
      for (int i = 0; i < 200; ++i)
        if (!engine::replaceFile(file, *text, 0600)) ++failures;
    });
  int torn = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string now = readFile(file);
    // The file does not exist until a writer has replaced it once, so an empty read is not
    // counted. Torn reads are counted rather than asserted, because leaving the test with unjoined
    // threads would terminate the program.
    if (!now.empty() && now != a && now != b) ++torn;
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0);
  const std::string last = readFile(file);
  EXPECT_TRUE(last == a || last == b);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"settings"});
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask removes the file type bits and leaves the permissions, which must be those passed to
  // replaceFile.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ReplaceFile, AFailedRenameSaysWhyAndLeavesBothAsTheyWere) {
  test_support::TempDir dir;
  const fs::path target = dir.path() / "busy";
  // A regular file cannot be renamed over a directory, so the new data gets written and the
  // failure comes at the last stage.
  test_support::writeFile(target / "inside", "x");  // a folder that is not empty
  const engine::ReplaceResult result = engine::replaceFile(target, "data", 0600);
  EXPECT_EQ(result.stage, engine::ReplaceStage::rename);
  EXPECT_NE(result.error.find("Is a directory"), std::string::npos) << result.error;
  // "Success" is the text for errno 0. It would appear if errno were overwritten, for instance by
  // removing the temporary file, before the message was made.
  EXPECT_EQ(result.error.find("Success"), std::string::npos) << result.error;
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"busy"});
  EXPECT_EQ(readFile(target / "inside"), "x");
}

TEST(WriteWholeFile, ReplacesAFileWritesADeviceAndRefusesAFolder) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "shot.png";
  test_support::writeFile(file, "old");
  fs::create_symlink(file, dir.path() / "link.png");
  std::string error;
  // The path is followed to the file behind the link. A plain rename onto this name would replace
  // the link itself and leave shot.png with its old text.
  ASSERT_TRUE(engine::writeWholeFile(dir.path() / "link.png", "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.png")) << "the link stays; its file is replaced";
  EXPECT_EQ(readFile(file), "new");
  EXPECT_TRUE(engine::writeWholeFile("/dev/null", "into the device", error)) << error;
  EXPECT_FALSE(engine::writeWholeFile("/dev/full", "no room", error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_FALSE(engine::writeWholeFile(dir.path(), "x", error));
  EXPECT_EQ(error, "it is a directory, not a file");
  // The folder "none" does not exist and is not created for the caller.
  EXPECT_FALSE(engine::writeWholeFile(dir.path() / "none" / "x.png", "x", error));
  EXPECT_EQ(error, "No such file or directory");
  // After three refusals and a replacement the folder holds just its two original names, so no
  // temporary file was left behind.
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"link.png", "shot.png"}));
}
