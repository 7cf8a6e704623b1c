// What the kaiki commands share about their arguments, files and outputs: input quoted safely
// in a message, options that must not name the same file, the settings file refused up front,
// and the trace written to a file or standard output with every write checked.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/file_io.h"

namespace engine {
class Trace;
}

namespace cli {

// A word of the user's input for a message: quoted, cut when long, control bytes and bytes
// that are not UTF-8 shown as \xNN.
std::string quoteInput(std::string_view word);

// "option --at needs a value"
std::string needsValue(const std::string& option);

// Of the files the options name (option, path; "-" and nothing are skipped), two that are one
// file: "--trace and --input name the same file X". Nothing when all differ.
std::optional<std::string> sameFile(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& files);

// Why `dir` cannot be the asset folder ("the asset folder X does not exist (use --assets
// DIR)"); nothing when it can be.
std::optional<std::string> unusableAssetFolder(const std::filesystem::path& dir);

// Why `file` cannot be the settings file, as a message naming it; nothing when it can be.
std::optional<std::string> unusableSettingsFile(const std::filesystem::path& file);

// The trace of a run, to a file or to standard output ("-").
class TraceOutput {
 public:
  // Opens the file (or takes `out` for "-"); false with `error` naming the file if it cannot.
  bool open(const std::string& spec, std::ostream& out, std::string& error);
  // Writes every event of `trace` from now on.
  void attach(engine::Trace& trace);
  // A write has failed: the run may stop.
  bool failed() const;
  // Closes the file; false with `error` naming the file if any write or the close failed.
  bool finish(std::string& error);

 private:
  std::string spec_;
  std::ostream* stream_ = nullptr;
  engine::OutputFile file_;
};

}  // namespace cli
