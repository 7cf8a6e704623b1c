// The stored host command flags when the writer dies: a child process sets the three flags and
// flushes them in a loop and is killed with SIGKILL at random moments, a thousand times (on a
// tmpfs of the test's own where the machine allows the mount, as the full disk below). After
// each kill the file parses, as the last state written whole (the old one or a newer one, never
// older than what the child started from), and a game started on it begins with those values.
// The same on a full disk (a small tmpfs in a mount namespace of this process, or where the
// machine allows no mount, a file size limit in the writer): the old file stays whole and the
// writer warns once however often it fails.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/game_app.h"
#include "engine/engine.h"
#include "host/host_flags.h"
#include "scenes/logo_scene.h"
#include "tests/host/settings_writer.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

using namespace settings_writer;

struct Killed {
  int flushes = 0;  // that the child finished before it was killed
  std::vector<std::string> warnings;
};

// What a writer said on its report pipe so far.
Killed heard(const std::string& said) {
  Killed k;
  for (std::size_t i = 0; i < said.size(); ++i) {
    if (said[i] == 'F') {
      ++k.flushes;
    } else if (said[i] == 'W') {
      const std::size_t end = said.find('\n', i);
      if (end == std::string::npos) break;  // the rest of it is still coming
      k.warnings.push_back(said.substr(i + 1, end - i - 1));
      i = end;
    }
  }
  return k;
}

// Starts a writer, lets it finish `flushes` flushes, waits a random moment more and kills it.
Killed killWriterAtRandom(const fs::path& file, int flushes, std::mt19937& random,
                          bool limitFileSize) {
  int fds[2];
  if (::pipe(fds) != 0) ADD_FAILURE() << "pipe: " << errno;
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args{KAIKI_SETTINGS_WRITER, file.string(), fd};
  if (limitFileSize) args.push_back("--limit-file-size");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
    ::close(fds[0]);
    return {};
  }
  std::string said;
  char buffer[256];
  while (heard(said).flushes < flushes) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
  }
  // A busy moment of random length, not a sleep: the kill lands anywhere in the next flush.
  const unsigned spin = random() % 400000;
  std::atomic<unsigned> busy{0};
  while (busy.fetch_add(1, std::memory_order_relaxed) < spin) {
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died by itself";
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  return heard(said);
}

// The round the file holds, after checking it is whole: it parses, its flags are the ones its
// round gives, and a game started on it begins with them. -1 for no file.
long long roundOnDisk(const fs::path& file) {
  if (!fs::exists(file)) return -1;
  const auto values = Settings::parse(test_support::readFile(file));
  if (!values) {
    ADD_FAILURE() << "the settings file does not parse:\n" << test_support::readFile(file);
    return -2;
  }
  const auto round = values->find(roundKey);
  if (round == values->end() || !std::holds_alternative<long long>(round->second)) {
    ADD_FAILURE() << "the settings file has no round";
    return -2;
  }
  const long long n = std::get<long long>(round->second);
  std::vector<std::string> warnings;
  engine::Backends backends;
  backends.settings = std::make_unique<Settings>(
      file, nullptr, [&](const std::string& w) { warnings.push_back(w); });
  engine::Engine game(std::move(backends));
  game.files().setRoot(fs::path(KAIKI_SOURCE_DIR) / "assets");
  EXPECT_TRUE(game.boot([] { kaikiStartup([] { return LogoScene::createScene(); }); }));
  game.director().tick();
  for (int i = 0; i < 3; ++i) {
    const auto value = values->find(flags[i]);
    EXPECT_TRUE(value != values->end() && value->second == Settings::Value(flagOf(n, i)))
        << flags[i] << " in round " << n;
    EXPECT_EQ(game.settings().getBool(flags[i], !flagOf(n, i)), flagOf(n, i))
        << "the game began with another " << flags[i] << " than round " << n << " wrote";
  }
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  return n;
}

int leftoverTemporaries(const fs::path& dir) {
  int n = 0;
  for (const std::string& name : test_support::filesIn(dir)) n += name.starts_with("settings.tmp-");
  return n;
}

// A tmpfs of `size` at `dir`, in a mount namespace of this process alone, so that nothing
// outside sees it and it goes with the process; unmounted at the end. Where the machine allows
// no mount, `dir` stays the folder it was.
class OwnDisk {
 public:
  OwnDisk(const fs::path& dir, const std::string& size) : dir_(dir) {
    mounted_ = ::unshare(CLONE_NEWNS) == 0 &&
               ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~OwnDisk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Writes a filler file until the disk says it is full.
  void fill() {
    std::ofstream filler(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
  }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

}  // namespace

TEST(SettingsCrash, AWriterKilledAtRandomMomentsLeavesTheOldOrANewerStateWhole) {
  test_support::TempDir dir;
  // Killed processes lose nothing they wrote, whatever the file system, so a tmpfs of its own
  // serves as well as the disk and spares the kills the disk's syncs (and the disk the wear).
  const fs::path disk = dir.path() / "disk";
  fs::create_directories(disk);
  OwnDisk own(disk, "16m");
  RecordProperty("file_system", own.mounted() ? "tmpfs" : "the temporary folder's");
  const fs::path file = disk / "settings";
  std::mt19937 random(20240616);
  long long round = -1;
  int newer = 0;
  for (int kill = 0; kill < 1000; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const Killed k = killWriterAtRandom(file, static_cast<int>(random() % 3), random, false);
    EXPECT_TRUE(k.warnings.empty()) << k.warnings.front();
    const long long now = roundOnDisk(file);
    ASSERT_GE(now, round) << "the file went back to an older state";
    // Every flush the child reported finished is on disk, or a later one.
    ASSERT_GE(now, std::max(round, 0LL) + k.flushes);
    newer += now > round;
    round = now;
    for (const std::string& name : test_support::filesIn(disk))
      ASSERT_FALSE(name.starts_with("settings.corrupt")) << "the game found the file unreadable";
  }
  RecordProperty("kills_after_a_newer_state", newer);
  // A writer killed between making its temporary and renaming it leaves the temporary behind.
  RecordProperty("leftover_temporaries", leftoverTemporaries(disk));
}

TEST(SettingsCrash, OnAFullDiskTheOldFileStaysWholeAndTheFailureIsWarnedOnce) {
  test_support::TempDir dir;
  const fs::path disk = dir.path() / "disk";
  fs::create_directories(disk);
  OwnDisk small(disk, "64k");
  const fs::path file = disk / "settings";
  {
    Settings first(file, nullptr, {});
    for (int i = 0; i < 3; ++i) first.setBool(flags[i], flagOf(5, i));
    first.setInt(roundKey, 5);
    ASSERT_TRUE(first.flush());
  }
  if (small.mounted()) small.fill();
  RecordProperty("full_disk", small.mounted() ? "tmpfs" : "file size limit");
  std::mt19937 random(777);
  for (int kill = 0; kill < 1000; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // At least two failed flushes, then a random moment.
    const Killed k =
        killWriterAtRandom(file, 2 + static_cast<int>(random() % 2), random, !small.mounted());
    ASSERT_GE(k.flushes, 2);
    ASSERT_EQ(k.warnings.size(), 1u) << "after " << k.flushes << " failed flushes";
    EXPECT_NE(k.warnings[0].find(file.string()), std::string::npos) << k.warnings[0];
    EXPECT_NE(k.warnings[0].find(small.mounted() ? "No space left on device" : "File too large"),
              std::string::npos)
        << k.warnings[0];
    ASSERT_EQ(roundOnDisk(file), 5) << "the old file did not stay";
  }
  RecordProperty("leftover_temporaries", leftoverTemporaries(disk));
}
