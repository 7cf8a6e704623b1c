// The stored settings: defaults, types, the file form, atomic flushing, and a settings path
// that is not ours to replace or a file that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings.h"
#include "engine/trace.h"
#include "tests/support/test_support.h"

using engine::Settings;
namespace fs = std::filesystem;

using test_support::filesIn;
using test_support::readFile;

// Without a path the store lives in memory alone: `file()` is empty, yet `flush()` still returns
// true and leaves its own line in the trace.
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
  // An empty string counts as a set value, so the later read gives "" and not the fallback "none".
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
  // The list holds one line for each set, in call order, so the key `flag` appears twice, first as
  // true and then as 1. The reads in between add nothing to it, and an empty string leaves nothing
  // after the equals sign.
  EXPECT_EQ(
      log.lines({"setting", "flush"}),
      (std::vector<std::string>{"setting key=flag value=true", "setting key=count value=-3",
                                "setting key=name value=", "setting key=flag value=1", "flush"}));
  EXPECT_FALSE(s.file());
}

// The first store goes out of scope before the second is built, so whatever `again` returns must
// have come from the file. Nothing here creates the folder `nested`, which means the flush has to
// make it.
TEST(FileSettings, SurviveAReloadWithAwkwardKeysAndValues) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "nested" / "settings";
  std::vector<std::string> warnings;
  auto warn = [&](const std::string& w) { warnings.push_back(w); };
  {
    Settings s(file, nullptr, warn);  // no file yet: defaults, no warning
    EXPECT_EQ(s.getInt("n", 5), 5);
    s.setBool("on", true);
    // This is the lowest 64-bit value. Its magnitude does not fit a long long literal, hence the
    // subtraction.
    s.setInt("big", -9223372036854775807LL - 1);
    // The file form separates fields with spaces, ends entries with line breaks and starts escapes
    // with a percent sign, so this key and value break the file unless all of these are escaped.
    s.setString("spaces and %", " lead, trail \n second line\t");
    s.setString("", "empty key");
    s.setString("empty", "");
    // The text %41 looks like an escape already. If the percent sign were written as it is, the
    // value would come back with the letter A in its place.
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
  const std::string first = readFile(file);
  // A second name for the first file: an in-place rewrite would change it too.
  fs::create_hard_link(file, dir.path() / "first");
  s.setInt("n", 2);
  s.setString("more", "text");
  ASSERT_TRUE(s.flush());
  // The link still shows the first flush's bytes only because the second flush put a new file
  // under the name and did not write into the old one.
  EXPECT_EQ(readFile(dir.path() / "first"), first);
  EXPECT_NE(readFile(file), first);
  // The listing is compared whole, so a temporary file left under whatever name would show up as a
  // third entry.
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"first", "settings"}));
}

TEST(FileSettings, AGarbageFileGivesTheDefaultsAndOneWarningThenIsReplaced) {
  // The cases are a wrong first line, a right first line followed by a bad number, and binary
  // bytes. The last needs its length of 5 spelled out, because it starts with a NUL byte and would
  // otherwise become an empty string.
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
    // Asserted, not just expected, because the next line indexes the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos);
    s.setInt("n", 8);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(warnings.size(), 1u);
    // A fresh store reads the file again, which shows that the flush wrote a valid file over the
    // garbage.
    EXPECT_EQ(Settings(file, nullptr, {}).getInt("n"), 8);
  }
}

TEST(FileSettings, AFlushThatCannotWriteReturnsFalseWithAWarning) {
  test_support::TempDir dir;
  test_support::writeFile(dir.path() / "blocker", "a file where a folder should be");
  std::vector<std::string> warnings;
  // The parent of this path is a regular file, so the folder for the settings can neither exist
  // nor be made.
  Settings s(dir.path() / "blocker" / "settings", nullptr,
             [&](const std::string& w) { warnings.push_back(w); });
  s.setBool("on", true);
  EXPECT_FALSE(s.flush());
  // The count covers construction and flush together: one warning between them.
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(s.getBool("on"));  // the values stay in memory
}

TEST(SettingsText, ParseRejectsMalformedText) {
  // The first line must be exact and come first. After it each entry is a type, a key and a value.
  // A number must use up its whole field and fit 64 bits, a bool is true or false, and a percent
  // sign needs two hex digits after it, in keys as well as in values. The last case shows that one
  // bad entry rejects the whole text, even after a good one.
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
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(text.rfind("kaiki-settings 1\n", 0), 0u);
  EXPECT_EQ(Settings::parse(text), values);
  // The first line alone, even without its line break, is a valid file with no values. That
  // differs from empty text, which is rejected.
  EXPECT_EQ(Settings::parse("kaiki-settings 1"), (std::map<std::string, Settings::Value>{}));
  // Blank lines after the first line are skipped, while one before it makes the text malformed.
  EXPECT_EQ(Settings::parse("kaiki-settings 1\n\nint n -4\n\n"),
            (std::map<std::string, Settings::Value>{{"n", -4LL}}));
}

// ---- a settings path that is not a regular file of ours

namespace {

// Gathers the warnings of a store. The callback from `warn()` keeps a pointer to this object, so
// it must be declared before the store that uses it and must not move while that store lives.
struct Collected {
  std::vector<std::string> warnings;
  Settings::Warn warn() {
    return [this](const std::string& w) { warnings.push_back(w); };
  }
};

// One kind of thing that can stand where the settings file belongs. The functions are plain
// pointers without captures, so a row holds no state and is given the path on each call.
struct OddPath {
  const char* kind;
  const char* said;  // how the warning names it
  // Makes it at `path`; false when this machine cannot.
  bool (*make)(const fs::path& path);
  // True while the path is still what `make` put there, including the contents where the row
  // checks them.
  bool (*unchanged)(const fs::path& path);
};

// Uses `lstat` so that a symbolic link is reported as a link and not as its target. A missing path
// gives false.
bool isKind(const fs::path& path, mode_t kind) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

const OddPath oddPaths[] = {
    {"a symbolic link", "it is a symbolic link, not a regular file",
     [](const fs::path& p) {
       // The target is a valid settings file with n set to 5. A store that followed the link would
       // therefore return 5, and the test would notice, since it expects the fallback of -1.
       test_support::writeFile(p.string() + ".real", "kaiki-settings 1\nint n 5\n");
       fs::create_symlink(p.string() + ".real", p);
       return true;
     },
     [](const fs::path& p) {
       return isKind(p, S_IFLNK) && readFile(p.string() + ".real") == "kaiki-settings 1\nint n 5\n";
     }},
    // A device node of its own (the null device's numbers), never the machine's /dev/null.
    {"a device", "it is a device, not a regular file",
     [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
     [](const fs::path& p) { return isKind(p, S_IFCHR); }},
    {"a directory", "it is a directory, not a regular file",
     [](const fs::path& p) { return fs::create_directory(p); },
     [](const fs::path& p) { return isKind(p, S_IFDIR) && fs::is_empty(p); }},
    {"a FIFO", "it is a FIFO, not a regular file",
     [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
     [](const fs::path& p) { return isKind(p, S_IFIFO); }},
};

}  // namespace

TEST(FileSettings, APathThatIsNotARegularFileIsNeitherReadNorReplaced) {
  for (const OddPath& odd : oddPaths) {
    SCOPED_TRACE(odd.kind);
    test_support::TempDir dir;
    const fs::path file = dir.path() / "settings";
    // Making a device node may need privileges. A row that cannot be made counts as a failure, but
    // the loop still goes on to the remaining kinds.
    if (!odd.make(file)) {
      ADD_FAILURE() << "cannot make " << odd.kind << " here";
      continue;
    }
    EXPECT_EQ(Settings::unusableFile(file), odd.said);
    Collected c;
    Settings s(file, nullptr, c.warn());  // a FIFO must not block this
    EXPECT_EQ(s.getInt("n", -1), -1) << "nothing is read through it";
    s.setInt("n", 9);
    EXPECT_FALSE(s.flush());
    // The second flush is there for the warning count below: the load and both flushes together
    // may give only one.
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.getInt("n"), 9) << "the store keeps to memory";
    ASSERT_EQ(c.warnings.size(), 1u) << "one warning, not one per flush";
    EXPECT_NE(c.warnings[0].find(file.string() + ": " + odd.said), std::string::npos)
        << c.warnings[0];
    EXPECT_TRUE(odd.unchanged(file));
  }
  // A path with nothing at it gives no reason against using it, since a new file can be made
  // there.
  EXPECT_EQ(Settings::unusableFile("/nonexistent/kaiki/settings"), std::nullopt);
}

TEST(FileSettings, SomethingPutAtThePathAfterLoadingIsNotReplaced) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "settings";
  Collected c;
  Settings s(file, nullptr, c.warn());
  s.setInt("n", 1);
  // This flush succeeds and leaves a regular file, so the store has already accepted the path when
  // the link takes its place. The second flush must look at the path again and not rely on what
  // was found at loading.
  ASSERT_TRUE(s.flush());
  // The name has to be free first, because creating a link fails where something already exists.
  fs::remove(file);
  test_support::writeFile(dir.path() / "elsewhere", "someone else's");
  fs::create_symlink(dir.path() / "elsewhere", file);
  s.setInt("n", 2);
  EXPECT_FALSE(s.flush());
  EXPECT_FALSE(s.flush());
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(readFile(dir.path() / "elsewhere"), "someone else's");
  ASSERT_EQ(c.warnings.size(), 1u);
  EXPECT_NE(c.warnings[0].find("cannot write " + file.string() + ": it is a symbolic link"),
            std::string::npos)
      << c.warnings[0];
}

// ---- two writers on one file

TEST(FileSettings, TwoStoresOnOneFileNeverLeaveItTornOrEmpty) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "settings";
  Collected c;
  // Both stores are built before the file exists, so each starts out empty and knows nothing of
  // the other's value.
  Settings first(file, nullptr, c.warn()), second(file, nullptr, c.warn());
  // Large enough that a write takes more than one system call's worth of time.
  first.setString("who", std::string(200000, 'a'));
  // A different letter and length from the first store's value, so that the final check can tell
  // one whole value from a mixture of the two.
  second.setString("who", std::string(300000, 'b'));
  std::atomic<int> failed{0};
  std::vector<std::thread> writers;
  for (Settings* s : {&first, &second})
    writers.emplace_back([s, &failed] {
      for (int i = 0; i < 150; ++i) failed += s->flush() ? 0 : 1;
    });
  int torn = 0, reads = 0;
  for (; reads < 300; ++reads) {
    const std::string text = readFile(file);
    if (fs::exists(file) && !Settings::parse(text)) ++torn;
  }
  // Both writers must have finished all their flushes before the counts and the final file are
  // examined.
  for (auto& w : writers) w.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_TRUE(c.warnings.empty());
  const std::string who = Settings(file, nullptr, {}).getString("who");
  // Which store flushed last is left to chance, so either value is right as long as it is
  // complete.
  EXPECT_TRUE(who == first.getString("who") || who == second.getString("who"));
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"settings"}) << "no temporary is left";
}

// ---- an unreadable or corrupt file is kept aside

TEST(FileSettings, ACorruptFileIsKeptAsideUnderAFreeNameBeforeTheDefaultsAreWritten) {
  // All cases share this folder on purpose. Each leaves its set-aside file behind, which forces
  // the next one on to the following free name.
  test_support::TempDir dir;
  const fs::path file = dir.path() / "settings";
  const std::string older = "kaiki-settings 1\nbool on maybe\n";
  const std::string newer = std::string("\0\x89PNG garbage", 13);
  // The first line has 17 bytes, so the file is 17 bytes over the limit. The rest is blank lines,
  // which parse accepts, so size is the only reason to reject it.
  const std::string huge = "kaiki-settings 1\n" + std::string(Settings::maxFileBytes, '\n');
  const struct {
    std::string content;
    const char* aside;
    const char* why;
  } cases[] = {{older, "settings.corrupt", "not a settings file"},
               {newer, "settings.corrupt.1", "not a settings file"},
               {huge, "settings.corrupt.2", "it is larger than 1048576 bytes"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aside);
    test_support::writeFile(file, c.content);
    Collected got;
    Settings s(file, nullptr, got.warn());
    EXPECT_EQ(s.getInt("n", 3), 3);
    ASSERT_EQ(got.warnings.size(), 1u);
    EXPECT_EQ(got.warnings[0], "settings: " + file.string() + ": " + c.why + "; kept aside as " +
                                   (dir.path() / c.aside).string() + ", using the defaults");
    // Checked before the flush, so the old content is already under its new name when the defaults
    // are written.
    EXPECT_EQ(readFile(dir.path() / c.aside), c.content) << "kept byte for byte";
    s.setInt("n", 4);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(Settings(file, nullptr, {}).getInt("n"), 4);
  }
  // The earlier ones are still there, untouched.
  EXPECT_EQ(readFile(dir.path() / "settings.corrupt"), older);
  EXPECT_EQ(readFile(dir.path() / "settings.corrupt.1"), newer);
}

// Root reads any file, so the unreadable one is read by an unprivileged child process.
TEST(FileSettings, AFileThatCannotBeReadIsKeptAsideNotOverwritten) {
  test_support::TempDir dir;
  // A folder of its own can be handed to another user. Renaming a file needs write permission on
  // its folder, not on the file, so the child can move a file that it cannot read.
  const fs::path folder = dir.path() / "home";
  fs::create_directory(folder);
  const fs::path file = folder / "settings";
  test_support::writeFile(file, "kaiki-settings 1\nint n 7\n");
  ::chmod(file.c_str(), 0);
  const uid_t nobody = 65534;
  // Without root the current user already owns the folder, and the file's mode of 0 is enough to
  // stop the read.
  if (::geteuid() == 0 && ::chown(folder.c_str(), nobody, nobody) != 0)
    GTEST_SKIP() << "cannot hand the folder to an unprivileged user";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed before the user, because giving up root first would take away the right
    // to change the group. Status 77 tells the parent to skip the test.
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(77);
    std::vector<std::string> warnings;
    Settings s(file, nullptr, [&](const std::string& w) { warnings.push_back(w); });
    s.setInt("n", 8);
    const bool flushed = s.flush();
    // Evaluated after the flush, so a single warning also means that the flush added none. The
    // child reports through its exit status because a failed expectation in its copy of the
    // process would not reach the parent.
    const bool said =
        warnings.size() == 1 && warnings[0] == "settings: " + file.string() +
                                                   ": Permission denied; kept aside as " +
                                                   file.string() + ".corrupt, using the defaults";
    ::_exit(!said ? 1 : !flushed ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status means something only if the child ended normally, so this comes before reading
  // it.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become an unprivileged user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not warned as expected, 2: the flush failed";
  ::chmod((folder / "settings.corrupt").c_str(), 0600);
  EXPECT_EQ(readFile(folder / "settings.corrupt"), "kaiki-settings 1\nint n 7\n");
  EXPECT_EQ(Settings(file, nullptr, {}).getInt("n"), 8);
}

TEST(FileSettings, ACorruptFileThatCannotBeMovedKeepsTheStoreInMemory) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "settings";
  test_support::writeFile(file, "not settings");
  // Every free name is taken by a folder that is not empty, so the rename cannot happen.
  for (int n = 0; n < 1000; ++n)
    test_support::writeFile(
        dir.path() / ("settings.corrupt" + (n ? "." + std::to_string(n) : "")) / "x", "x");
  Collected c;
  Settings s(file, nullptr, c.warn());
  s.setInt("n", 1);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(readFile(file), "not settings") << "not overwritten";
  // The load gives the warning, and the failed flush after it adds no second one.
  ASSERT_EQ(c.warnings.size(), 1u);
  EXPECT_NE(c.warnings[0].find("not a settings file, and it cannot be kept aside: "),
            std::string::npos)
      << c.warnings[0];
  // "Success" is the system's text for error number 0. Finding it would mean that the real reason
  // was lost before the message was made.
  EXPECT_EQ(c.warnings[0].find("Success"), std::string::npos);
}

// ---- a failing flush warns once per kind of failure, with the real reason

TEST(FileSettings, AFailingFlushWarnsOnceUntilAFlushSucceedsAgain) {
  test_support::TempDir dir;
  const fs::path blocker = dir.path() / "blocker";
  test_support::writeFile(blocker, "a file where a folder should be");
  Collected c;
  Settings s(blocker / "settings", nullptr, c.warn());
  // Five failures for the same reason give one warning between them.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(s.flush());
  ASSERT_EQ(c.warnings.size(), 1u);
  EXPECT_NE(c.warnings[0].find("cannot make the folder " + blocker.string() + ": "),
            std::string::npos)
      << c.warnings[0];
  EXPECT_EQ(c.warnings[0].find("Success"), std::string::npos) << c.warnings[0];
  // With the file gone, the flush can make a folder of that name and write the settings inside it.
  fs::remove(blocker);
  EXPECT_TRUE(s.flush());
  // By now `blocker` is a folder with a file in it, so it has to be removed recursively before a
  // plain file can block the path again.
  fs::remove_all(blocker);
  test_support::writeFile(blocker, "in the way again");
  EXPECT_FALSE(s.flush());
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(c.warnings.size(), 2u) << "a new failure after a success is news";
}
