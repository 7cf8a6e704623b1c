/*
 * Words the commands' messages about bad input and carries a run's trace to its destination. Input
 * and paths pass through engine::printable before they enter a message. A TraceOutput is used in
 * the order open, attach, finish, and its stream pointer decides in each step between standard
 * output and the file.
 */
#include "cli/command_io.h"

#include <ostream>
#include <system_error>

#include "engine/settings.h"
#include "engine/trace.h"

namespace cli {

namespace {

// Long enough for any option value or input word a user means; a longer one is cut.
constexpr std::size_t quotedBytes = 60;

std::string shownPath(const std::string& path) { return engine::printable(path, 4096); }

}  // namespace

std::string quoteInput(std::string_view word) {
  return "'" + engine::printable(word, quotedBytes) + "'";
}

std::string needsValue(const std::string& option) {
  return "option " + engine::printable(option, quotedBytes) + " needs a value";
}

std::optional<std::string> sameFile(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t k = i + 1; k < files.size(); ++k) {
      const auto& [a, pathA] = files[i];
      const auto& [b, pathB] = files[k];
      // An option without a path or with "-" names no file on disk, so the pair cannot clash.
      if (!pathA || !pathB || *pathA == "-" || *pathB == "-") continue;
      // Two names of one existing file, or one name for a file not made yet.
      std::error_code e1, e2, e3;
      // Follows links and compares the files themselves. With an error code it returns false
      // instead of throwing, for example when neither file exists, and the names are compared
      // next.
      bool same = std::filesystem::equivalent(*pathA, *pathB, e1);
      if (!same) {
        // Resolves the part of the path that exists and normalises the rest: with a folder out,
        // "out/x" and "out/./x" become equal before x is made.
        const auto canonicalA = std::filesystem::weakly_canonical(*pathA, e2);
        const auto canonicalB = std::filesystem::weakly_canonical(*pathB, e3);
        same = !e2 && !e3 && canonicalA == canonicalB;
      }
      if (same) return a + " and " + b + " name the same file " + shownPath(*pathA);
    }
  }
  return std::nullopt;
}

std::optional<std::string> unusableAssetFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return std::nullopt;
  const bool exists = std::filesystem::exists(dir, ec);
  return "the asset folder " + shownPath(dir.string()) +
         (exists ? " is not a folder" : " does not exist") + " (use --assets DIR)";
}

std::optional<std::string> unusableSettingsFile(const std::filesystem::path& file) {
  if (auto why = engine::Settings::unusableFile(file))
    return "cannot use the settings file " + shownPath(file.string()) + ": " + *why;
  return std::nullopt;
}

bool TraceOutput::open(const std::string& spec, std::ostream& out, std::string& error) {
  spec_ = spec;
  if (spec == "-") {
    stream_ = &out;
    return true;
  }
  // open() leaves its reason in `error`, which the next line wraps in the full message.
  if (!file_.open(spec, error)) {
    error = "cannot write the trace file " + shownPath(spec) + ": " + error;
    return false;
  }
  return true;
}

void TraceOutput::attach(engine::Trace& trace) {
  if (stream_) {
    trace.writeJsonLines(*stream_);
  } else if (file_.isOpen()) {
    // The callback holds `this`, so this object must stay in place for as long as the trace writes
    // lines.
    trace.writeJsonLines([this](const std::string& line) { file_.write(line); });
  }
}

bool TraceOutput::failed() const { return stream_ ? !*stream_ : file_.failed(); }

bool TraceOutput::finish(std::string& error) {
  if (stream_) {
    // Buffered output may fail only when it is pushed out, so the flush comes before the test.
    stream_->flush();
    if (!*stream_) {
      error = "cannot write the trace to standard output";
      return false;
    }
    return true;
  }
  // Nothing was opened and nothing failed, so there is no file to close.
  if (!file_.isOpen() && !file_.failed()) return true;
  if (!file_.close()) {
    error = "cannot write the trace file " + shownPath(spec_) + ": " + file_.error() +
            " (the trace is incomplete)";
    return false;
  }
  return true;
}

}  // namespace cli
