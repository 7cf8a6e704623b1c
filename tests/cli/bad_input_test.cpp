// What a careless user or a broken machine can hand the kaiki program: absurd numbers, words
// full of control bytes, directories, devices and FIFOs where files belong, outputs on a full
// disk. Each case runs the real program (under `timeout`, so a hang fails the case instead of
// the suite) and expects a one-line error naming the file, line or option, and an exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

// POSIX leaves this declaration to the program. `run` reads the variable to build a changed copy
// for the child; the test process's own environment stays as it is.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using test_support::readFile;

// What `run` hands back. The -1 stays when the process could not be started, so it matches no exit
// code a case expects.
struct Outcome {
  int code = -1;  // 124: killed by the timeout
  // Empty when standard output was sent to a path of the caller's choice.
  std::string out;
  std::string err;
};

// `run` drops the inherited entries that either list names, then appends `set`, so a name in `set`
// replaces its old value instead of standing twice.
struct Environment {
  std::vector<std::string> unset;  // names taken out
  std::vector<std::string> set;    // NAME=VALUE added
};

// Runs `program` with `args` in `dir`, standard input from /dev/null, standard output to
// `stdoutTo` (by default a file read back into the outcome).
Outcome run(const std::vector<std::string>& command, const fs::path& dir,
            const std::string& stdoutTo = "", const Environment& env = {}) {
  // `dir` only receives the captured output. The child keeps the test's working directory, which
  // is why the cases spell out "{dir}" in their paths.
  const std::string outFile = stdoutTo.empty() ? (dir / ".stdout").string() : stdoutTo;
  const std::string errFile = (dir / ".stderr").string();
  // `timeout` sends TERM after 60 seconds and KILL 5 seconds later if the program ignored that, so
  // a case ends after about 65 seconds at the latest.
  std::vector<std::string> argv{"timeout", "-k", "5", "60"};
  argv.insert(argv.end(), command.begin(), command.end());
  // These pointers lead into the strings of `argv`, so `argv` must not grow or change between here
  // and the spawn. The null at the end marks the end of the list for exec.
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool drop = false;
    // The '=' belongs to the comparison, so a name matches only whole: "DISPLAY=" drops DISPLAY
    // but neither WAYLAND_DISPLAY nor a longer name that begins with DISPLAY.
    for (const std::string& name : env.unset) drop = drop || entry.starts_with(name + "=");
    // Cuts "DISPLAY=:4711" after its '=' at index 7, giving the 8 characters "DISPLAY=". Each
    // entry of `set` must hold a '=': without one, npos + 1 wraps to 0 and the empty prefix would
    // drop the whole environment.
    for (const std::string& set : env.set)
      drop = drop || entry.starts_with(set.substr(0, set.find('=') + 1));
    if (!drop) envText.push_back(entry);
  }
  envText.insert(envText.end(), env.set.begin(), env.set.end());
  // As with `cargv`, the pointers are taken only once `envText` is complete, because a later
  // insertion could move the strings.
  std::vector<char*> cenv;
  for (std::string& e : envText) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  // The child carries these actions out in the order they were added, before the program starts;
  // the test's own descriptors are untouched.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With an empty standard input the program cannot wait for someone at the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // O_TRUNC matters where a test calls `run` twice with one folder, as EveryTraceLineParsesAsJson
  // does: the second outcome must not keep the tail of the first.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  Outcome outcome;
  // The spawn returns an error number, not -1, and 0 means it started. On an error the outcome
  // keeps its code of -1.
  if (posix_spawnp(&pid, "timeout", &actions, nullptr, cargv.data(), cenv.data()) == 0) {
    int status = 0;
    // A signal that reaches the test can interrupt the wait with EINTR; waiting again keeps the
    // child from being left behind and `status` from being read too early.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is written as shells write it: SIGKILL, number 9, becomes 137.
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  // Only the file made here is read back. The cases pass /dev/full as `stdoutTo`, and reading that
  // device yields zero bytes without end.
  if (stdoutTo.empty()) outcome.out = readFile(outFile);
  outcome.err = readFile(errFile);
  return outcome;
}

// "{dir}" in an argument stands for the case's folder.
std::vector<std::string> expand(std::vector<std::string> args, const fs::path& dir) {
  // The program's path goes first, so the result is a complete command for `run`. Commands that
  // start another program, as in the full disk test, are built without this function.
  std::vector<std::string> out{KAIKI_PROGRAM};
  for (std::string& a : args) {
    // Searches from the start again after each replacement, so several "{dir}" in one argument are
    // all filled in. It ends only because the folder's own path does not contain "{dir}"; the 5 is
    // the length of that mark.
    for (std::size_t at; (at = a.find("{dir}")) != std::string::npos;)
      a.replace(at, 5, dir.string());
    out.push_back(a);
  }
  return out;
}

// The name `in` has to agree with the "{dir}/in" that `runInput` and other cases pass.
void writeInput(const fs::path& dir, const std::string& text) {
  test_support::writeFile(dir / "in", text);
}

// ASSERT_EQ needs a function returning void and leaves only this function: after a failure the
// case still runs, but is already marked as failed. Nobody opens the other end, so a program that
// simply opened the FIFO for reading would block until the timeout.
void makeFifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }

// The real pack, copied, with files that are empty, random or cut where a picture or a sound
// should be.
void makeBrokenPack(const fs::path& dir) {
  // The damage is done to a copy, since the source assets are shared with everything else that
  // reads them.
  fs::copy(KAIKI_SOURCE_DIR "/assets", dir / "pack", fs::copy_options::recursive);
  const fs::path pack = dir / "pack";
  std::string random(4096, '\0');
  unsigned state = 12345;
  // A linear congruential generator with a fixed seed gives the same bytes in each run, so a
  // failure can be repeated. Unsigned arithmetic wraps at 2^32 by definition. The shift takes bits
  // 16 to 23, because the low bits of such a generator repeat after short periods. The first state
  // is 3554416254, which gives the byte 0xdc.
  for (char& c : random) c = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
  test_support::writeFile(pack / "GameTop/bg_black.png", "");
  test_support::writeFile(pack / "GameTop/top_tile.png", random);
  fs::resize_file(pack / "Scenarios/top_original.jpg", 12);
  test_support::writeFile(pack / "GameTop/bgm.ogg", "");
  test_support::writeFile(pack / "GameTop/bgmcalling.mp3", random);
  // Three bytes are fewer than the four of "OggS", the mark that opens an Ogg page.
  fs::resize_file(pack / "h01warauotoko/h01bomb.ogg", 3);
}

// One row of `badCases`, filled in by position. A row that needs `after` must therefore also write
// out `stdoutTo` and `env`, even as "" and {}.
struct BadCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  std::vector<std::string> args;               // "{dir}" is the case's folder
  std::function<void(const fs::path&)> files;  // makes what the case needs in its folder
  // An output that cannot be written may give either code: a trace into a missing folder expects
  // 2, a trace onto /dev/full expects 1.
  int code;
  // When empty, the check for exactly one error line is skipped, and the case relies on its exit
  // code and on `after`.
  std::string message;  // a fragment of the one error line ("{dir}" too)
  std::string stdoutTo = "";
  Environment env = {};
  // Runs while the case's folder still exists, so it can look at the files left there. May be left
  // empty, unlike `files`.
  std::function<void(const fs::path&, const Outcome&)> after = {};  // further checks
};

// The test calls `files` without asking whether it is set, and calling an empty std::function
// throws, so a case that needs nothing passes this.
const auto noFiles = [](const fs::path&) {};
// The returned function is stored in the table and called long after this one has returned, so it
// holds its own copy of the text.
auto input(std::string text) {
  return [text](const fs::path& dir) { writeInput(dir, text); };
}
// Objects in one file are initialised from top to bottom, and `badCases` copies this list, so it
// and the other shared values must stay above the table.
const std::vector<std::string> runInput = {"run", "--headless", "--seconds",
                                           "1",   "--input",    "{dir}/in"};
// Takes `a` by value, so the shared base lists stay unchanged when a case adds its options.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const std::vector<std::string> run1 = {"run", "--headless", "--seconds", "1"};
// Leaves out `-o`, which each case adds with its own bad target.
const std::vector<std::string> shot = {"screenshot", "--at", "1", "--size", "36x64"};
// SDL_VIDEODRIVER goes too, because it could name a driver that opens a window without any
// display, and the case would then not fail as expected.
const Environment noDisplay{{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {}};
// A display that cannot be reached: anything that gets as far as opening a window fails.
const Environment deadDisplay{{"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {"DISPLAY=:4711"}};

const std::vector<BadCase> badCases = {
    // ---- run: numbers at the edges
    {"ADragOfTenMillionSeconds", runInput, input("1 drag 0 0 1 1 10000000\n"), 2,
     "{dir}/in: line 1: a drag lasts more than 0 seconds and at most 1000000, not '10000000'"},
    {"ATimePastTheLongestRun", runInput, input("0.5 key back\n1e300 key back\n"), 2,
     "line 2: '1e300' is not a time in seconds (0 to 1000000)"},
    {"ATimeOfInfinity", runInput, input("inf key back\n"), 2, "line 1: 'inf' is not a time"},
    {"ACoordinateBeyondTheFloatRange", runInput, input("1 touch began 1e39 5\n"), 2,
     "line 1: '1e39' is not a coordinate (-1000000 to 1000000)"},
    {"ANanCoordinate", runInput, input("1 drag nan 0 1 1 1\n"), 2, "line 1: 'nan' is not a"},
    {"ADragLongerThanTheLongestRun", runInput, input("1 drag 0 0 1 1 1e7\n"), 2,
     "line 1: a drag lasts"},
    {"SecondsOutOfRange",
     {"run", "--headless", "--seconds", "1e309"},
     noFiles,
     2,
     "--seconds must be a number of seconds between 0 and 1000000, not '1e309'"},
    // ---- run: words a terminal must not be fed
    {"ALongWordWithControlBytes",
     runInput,
     input("1 \x1b[31m" + std::string(500, 'x') + "\a\n"),
     2,
     "line 1: unknown event '\\x1b[31mxxx",
     "",
     {},
     [](const fs::path&, const Outcome& o) {
       // The word in the input is 506 bytes long (an escape, "[31m", 500 times x and a bell), so
       // the whole of standard error stays under 200 bytes only if the word is shortened.
       EXPECT_LT(o.err.size(), 200u) << "the word is cut";
       // The ellipsis directly before the closing quote shows that the end of the word was cut,
       // not its middle.
       EXPECT_NE(o.err.find("…'"), std::string::npos);
     }},
    {"AnOptionWithControlBytes",
     {"run", "--headless", "--\x07\x1b[2J"},
     noFiles,
     2,
     "unknown option '--\\x07\\x1b[2J'"},
    {"AnUnknownCommandWithInvalidUtf8", {"\xff\xfe"}, noFiles, 2, "unknown command '\\xff\\xfe'"},
    {"AnOptionWithoutItsValue",
     {"run", "--headless", "--seconds"},
     noFiles,
     2,
     "option --seconds needs a value"},
    // ---- run: what is not a regular file
    {"ADirectoryAsInput", runInput, [](const fs::path& d) { fs::create_directory(d / "in"); }, 2,
     "cannot read the input file {dir}/in: it is a directory, not a file"},
    {"DevZeroAsInput", plus(run1, {"--input", "/dev/zero"}), noFiles, 2,
     "cannot read the input file /dev/zero: it is a device, not a file"},
    {"AFifoAsInput", runInput, [](const fs::path& d) { makeFifo(d / "in"); }, 2,
     "cannot read the input file {dir}/in: it is a FIFO, not a file"},
    {"AMissingInput", plus(run1, {"--input", "{dir}/none"}), noFiles, 2,
     "cannot read the input file {dir}/none: No such file or directory"},
    {"AnInputOverItsBound", runInput,
     [](const fs::path& d) { writeInput(d, std::string((4 << 20) + 1, '\n')); }, 2,
     "{dir}/in: it is larger than 4194304 bytes"},
    {"DevNullAsSettings",
     plus(run1, {"--settings", "/dev/null"}),
     noFiles,
     2,
     "cannot use the settings file /dev/null: it is a device, not a regular file",
     "",
     {},
     [](const fs::path&, const Outcome&) {
       // Refusing the path is not enough if it was replaced first: with sufficient rights, writing
       // settings by renaming a new file over the old one would leave a regular file here.
       struct stat st {};
       ASSERT_EQ(::stat("/dev/null", &st), 0);
       EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is still the device";
     }},
    {"DevZeroAsSettings", plus(run1, {"--settings", "/dev/zero"}), noFiles, 2,
     "cannot use the settings file /dev/zero: it is a device"},
    {"ADirectoryAsSettings", plus(run1, {"--settings", "{dir}"}), noFiles, 2,
     "cannot use the settings file {dir}: it is a directory, not a regular file"},
    {"AFifoAsSettings", plus(run1, {"--settings", "{dir}/fifo"}),
     [](const fs::path& d) { makeFifo(d / "fifo"); }, 2, "{dir}/fifo: it is a FIFO"},
    {"ASymlinkAsSettings",
     plus(run1, {"--settings", "{dir}/link"}),
     [](const fs::path& d) {
       // The link leads to an ordinary file, so the link itself is the only thing the message can
       // object to.
       test_support::writeFile(d / "real", "kaiki-settings 1\nbool on true\n");
       fs::create_symlink(d / "real", d / "link");
     },
     2,
     "cannot use the settings file {dir}/link: it is a symbolic link, not a regular file",
     "",
     {},
     [](const fs::path& d, const Outcome&) {
       // Two kinds of damage are ruled out: the link replaced by a new file, and the target
       // overwritten through the link.
       EXPECT_TRUE(fs::is_symlink(d / "link"));
       EXPECT_EQ(readFile(d / "real"), "kaiki-settings 1\nbool on true\n");
     }},
    {"AssetsThatAreAFile", plus(run1, {"--assets", "{dir}/in"}), input(""), 2,
     "the asset folder {dir}/in is not a folder"},
    // ---- run: outputs that fail
    {"ATraceOnAFullDevice", plus(run1, {"--trace", "/dev/full"}), noFiles, 1,
     "cannot write the trace file /dev/full: No space left on device"},
    {"ATraceOnStandardOutputOnAFullDevice", plus(run1, {"--trace", "-"}), noFiles, 1,
     "cannot write the trace to standard output", "/dev/full"},
    {"ATranscriptOnAFullDevice",
     {"run", "--headless", "--start", "episode:1", "--reader", "--seconds", "12", "--transcript"},
     noFiles,
     1,
     "cannot write the transcript to standard output",
     "/dev/full"},
    {"ATraceThatIsADirectory", plus(run1, {"--trace", "{dir}"}), noFiles, 2,
     "cannot write the trace file {dir}: Is a directory"},
    {"ATraceInAMissingFolder", plus(run1, {"--trace", "{dir}/none/trace"}), noFiles, 2,
     "cannot write the trace file {dir}/none/trace: No such file or directory"},
    {"ATraceOnAFifoNobodyReads", plus(run1, {"--trace", "{dir}/fifo"}),
     [](const fs::path& d) { makeFifo(d / "fifo"); }, 2,
     "cannot write the trace file {dir}/fifo: it is a FIFO that no process reads"},
    {"ATraceOverTheInput",
     plus(runInput, {"--trace", "{dir}/in"}),
     input("1 key back\n"),
     2,
     "--trace and --input name the same file {dir}/in",
     "",
     {},
     [](const fs::path& d, const Outcome&) { EXPECT_EQ(readFile(d / "in"), "1 key back\n"); }},
    {"ATraceOverTheSettings", plus(run1, {"--trace", "{dir}/s", "--settings", "{dir}/./s"}),
     noFiles, 2, "--trace and --settings name the same file"},
    {"StandardOutputOnAFullDevice",
     {"check"},
     noFiles,
     1,
     "cannot write to standard output",
     "/dev/full"},
    // ---- screenshot
    {"ScreenshotAtWithoutAValue", {"screenshot", "--at"}, noFiles, 2, "option --at needs a value"},
    {"ScreenshotSizeWithoutAValue",
     {"screenshot", "--at", "1", "--size"},
     noFiles,
     2,
     "option --size needs a value"},
    {"ScreenshotOutputWithoutAValue",
     {"screenshot", "--at", "1", "-o"},
     noFiles,
     2,
     "option -o needs a value"},
    {"ScreenshotAtAnAbsurdTime",
     {"screenshot", "--at", "1e300", "-o", "{dir}/x.png"},
     noFiles,
     2,
     "--at must be a number of seconds between 0 and 1000000"},
    {"AScreenshotOnAFullDevice", plus(shot, {"-o", "/dev/full"}), noFiles, 1,
     "cannot write /dev/full: No space left on device"},
    {"AScreenshotThatIsADirectory", plus(shot, {"-o", "{dir}"}), noFiles, 1,
     "cannot write {dir}: it is a directory, not a file"},
    {"AScreenshotInAMissingFolder", plus(shot, {"-o", "{dir}/none/x.png"}), noFiles, 1,
     "cannot write {dir}/none/x.png: No such file or directory"},
    {"AScreenshotWithAFifoAsInput", plus(shot, {"-o", "{dir}/x.png", "--input", "{dir}/in"}),
     [](const fs::path& d) { makeFifo(d / "in"); }, 2, "it is a FIFO, not a file"},
    {"AScreenshotOverItsInput", plus(shot, {"-o", "{dir}/in", "--input", "{dir}/in"}),
     input("1 key back\n"), 2, "-o and --input name the same file"},
    // ---- check
    {"CheckAssetsThatAreAFile",
     {"check", "--assets", "{dir}/in"},
     input(""),
     2,
     "the asset folder {dir}/in is not a folder"},
    {"CheckEmptyRandomAndCutFiles",
     {"check", "--assets", "{dir}/pack"},
     makeBrokenPack,
     1,
     "",
     "",
     {},
     [](const fs::path&, const Outcome& o) {
       // The findings of `check` go to standard output, so this case looks in `out` and leaves
       // `message` empty. The three pictures stand for the three kinds of damage: random, empty
       // and cut. Each fragment ends at the bracket, so the text inside it is not fixed here.
       for (const char* line :
            {"title scene: \"top_tile.png\" (", "episode 1 scene: \"bg_black.png\" (",
             "episode select scene: \"top_original.jpg\" ("})
         EXPECT_NE(o.out.find(std::string(line)), std::string::npos) << line << "\n" << o.out;
       EXPECT_NE(o.out.find("is not a PNG or JPEG picture [assets]"), std::string::npos);
       // Again one sound for each kind of damage: empty, random and cut. No scene is named, so it
       // does not matter which one reports the sound.
       for (const char* sound : {"\"bgm.ogg\" (", "\"bgmcalling.mp3\" (", "\"h01bomb.ogg\" ("})
         EXPECT_NE(o.out.find(sound), std::string::npos) << sound << "\n" << o.out;
       EXPECT_NE(o.out.find("is not an Ogg or MP3 sound [assets]"), std::string::npos);
     }},
    // ---- the window
    {"AWindowWithoutADisplay",
     {"--start", "title"},
     noFiles,
     1,
     "no display to open a window on",
     "",
     noDisplay},
    {"AWindowOnADisplayThatDoesNotAnswer",
     {"--start", "title"},
     noFiles,
     1,
     "no display answers (DISPLAY=:4711",
     "",
     deadDisplay},
    {"AWindowWithAnUnwritableTrace",
     {"--trace", "{dir}"},
     noFiles,
     2,
     "cannot write the trace file {dir}: Is a directory",
     "",
     deadDisplay},
    {"AWindowWithADeviceAsSettings",
     {"--settings", "/dev/null"},
     noFiles,
     2,
     "cannot use the settings file /dev/null: it is a device",
     "",
     deadDisplay},
    {"AWindowSizeWithoutAValue",
     {"--size"},
     noFiles,
     2,
     "option --size needs a value",
     "",
     deadDisplay},
};

// GoogleTest finds this through the namespace of `BadCase` and uses it to print the parameter;
// otherwise a failure would show the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Holds no shared state: each case creates its own folder, so the cases can run in any order or
// alone.
class BadInput : public testing::TestWithParam<BadCase> {};

// Makes the same replacement as `expand`, so the expected message names the very path the program
// was given.
std::string withDir(std::string text, const fs::path& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
    text.replace(at, 5, dir.string());
  return text;
}

// The files must exist before the run, and the folder must outlive `after`; `dir` is declared
// first and removed when the test returns.
TEST_P(BadInput, IsRefusedWithOneLineNamingItAndTheExitCode) {
  const BadCase& c = GetParam();
  test_support::TempDir dir;
  c.files(dir.path());
  const Outcome o = run(expand(c.args, dir.path()), dir.path(), c.stdoutTo, c.env);
  // Does not stop the test, so that a wrong code is reported together with what is wrong in the
  // message. A code of 124 here means that the program hung.
  EXPECT_EQ(o.code, c.code) << o.err;
  // Lines of kaiki's own: the host log echoes other lines ("main: …").
  std::vector<std::string> own;
  std::istringstream lines(o.err);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("kaiki: ")) own.push_back(line);
  if (!c.message.empty()) {
    // This one must stop the test, because the next line reads `own[0]`.
    ASSERT_EQ(own.size(), 1u) << o.err;
    EXPECT_NE(own[0].find(withDir(c.message, dir.path())), std::string::npos) << own[0];
  }
  // Looks at all of standard error, host log included. The cast is needed where char is signed:
  // the bytes of '…' would be negative there and count as below 0x20. A newline is the only
  // control byte below 0x20 that is let through.
  for (char ch : o.err)
    EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 && ch != '\n')
        << "a control byte reached the terminal: " << o.err;
  if (c.after) c.after(dir.path(), o);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(badCases),
                         [](const testing::TestParamInfo<BadCase>& info) {
                           // Names each test after its case, so that one can be picked with a
                           // filter; the default would be its index, which shifts when a row is
                           // inserted.
                           return std::string(info.param.name);
                         });

// ---- the trace is JSON whatever the input

std::vector<std::string> nonJsonLines(const std::string& text) {
  // Returns the offending lines, not a count, so that the comparison with an empty list prints
  // them. `accept` reports bad JSON without throwing, and an empty line counts as bad.
  std::vector<std::string> bad;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!nlohmann::json::accept(line)) bad.push_back(line);
  return bad;
}

TEST(HostileInput, EveryTraceLineParsesAsJson) {
  test_support::TempDir dir;
  // Links with bytes that are not UTF-8, control bytes, quotes and backslashes, a '#' inside the
  // address; touches at the far edges of the coordinates.
  writeInput(dir.path(), std::string("0.5 link https://x.org/\xff\xfe\xc0\xaf\xed\xa0\x80\n") +
                             "0.6 link https://x.org/\x01\x1f\x7f\"q\\b#frag  # a comment\n"
                             "0.7 link https://x.org/\xe6\x80\xaa\xf0\x9f\x98\x80\n"
                             "0.8 touch began -1000000 1000000\n"
                             "0.9 touch ended 1e-300 -0\n"
                             "1 drag 1000000 -1000000 -1000000 1000000 0.1\n");
  // The second pass repeats `--headless` in place of `--online`, so the same command is also tried
  // without that option.
  for (const char* online : {"--online", "--headless"}) {
    SCOPED_TRACE(online);
    // Two seconds leave room for the whole input: the last event, the drag, starts at 1 and takes
    // 0.1.
    const Outcome o = run(expand({"run", "--headless", online, "--start", "title", "--seconds", "2",
                                  "--input", "{dir}/in", "--trace", "{dir}/trace"},
                                 dir.path()),
                          dir.path());
    // Without a successful run the trace may be missing or incomplete, and the checks below would
    // only add noise.
    ASSERT_EQ(o.code, 0) << o.err;
    const std::string trace = readFile(dir.path() / "trace");
    EXPECT_EQ(nonJsonLines(trace), std::vector<std::string>{});
    // Collects the three links in the order they were sent. The first has seven bytes that are not
    // UTF-8 and must show seven U+FFFD. In the second, "#frag" stays, while the '#' after blanks
    // starts a comment and is dropped with them.
    std::vector<std::string> urls;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
      // `parse` throws on a bad line, which ends the test; the check above has by then already
      // reported all such lines.
      const auto event = nlohmann::json::parse(line);
      // Addresses that do not come from the input file are passed over, so other events with a
      // "url" do not disturb the comparison.
      if (event.contains("url") && event["url"].get<std::string>().starts_with("https://x.org/"))
        urls.push_back(event["url"]);
    }
    // Bytes that are not UTF-8 become U+FFFD, one for each; the rest arrives as it was.
    EXPECT_EQ(urls, (std::vector<std::string>{
                        "https://x.org/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF"
                        "\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
                        "https://x.org/\x01\x1f\x7f\"q\\b#frag", "https://x.org/怪😀"}));
    // The touch at 0.8 sits at -1000000, 1000000; the trace writes both with an exponent, which
    // JSON allows.
    EXPECT_NE(trace.find("\"x\":-1e+06,\"y\":1e+06"), std::string::npos) << trace;
  }
}

// ---- a full disk, in a private mount namespace with a tmpfs that has no room left

TEST(FullDisk, ATraceOrAScreenshotFailsAndLeavesNoCutScreenshot) {
  // The filler asks for 1048576 bytes on a disk of 262144, so `head` stops when no room is left
  // and both kaiki runs start on a full disk.
  test_support::TempDir dir;
  // Fills the tmpfs, then runs kaiki there and lists what is left; messages go to standard
  // error, outside the full disk.
  const std::string script =
      "set -u; cd \"$2\"; mkdir disk && mount -t tmpfs -o size=256k tmpfs disk || exit 77; cd "
      "disk; "
      "head -c 1048576 /dev/zero > filler 2>/dev/null; "
      "\"$1\" run --headless --seconds 1 --trace trace; echo \"trace $?\"; "
      "\"$1\" screenshot --at 1 --size 360x640 -o shot.png; echo \"shot $?\"; ls";
  // `unshare -m` keeps the mount private to this command, so it vanishes with the last process and
  // needs no unmounting. After the script, "sh" fills $0, which makes the program $1 and the
  // folder $2.
  const Outcome o = run(
      {"unshare", "-m", "sh", "-c", script, "sh", KAIKI_PROGRAM, dir.path().string()}, dir.path());
  // 77 is the script's own sign that the mount failed. If `unshare` itself is refused, the script
  // never runs and the output is empty. Both say something about the machine, not about kaiki, so
  // the test is skipped.
  if (o.code == 77 || o.out.empty()) GTEST_SKIP() << "no tmpfs to fill here: " << o.err;
  // The last two lines come from `ls`: the trace file remains because it is written under its own
  // name, while shot.png must not appear at all.
  EXPECT_EQ(o.out, "trace 1\nshot 1\nfiller\ntrace\n")
      << "both fail, and no cut screenshot or temporary is left";
  EXPECT_NE(o.err.find("kaiki: cannot write the trace file trace: No space left on device"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("kaiki: cannot write shot.png: No space left on device"), std::string::npos)
      << o.err;
}

}  // namespace
