// file_io: the program's own reading and writing of whole files, made safe against what a user
// or a broken machine can put at a path. A read takes only a regular file, up to a size bound,
// and never blocks on a FIFO or reads a device without end. An output file checks every write
// and its close, and keeps the first failure with its errno text. A replaced file is written to
// a unique temporary beside it, synced, then renamed, so it is either the old or the new file.
// Every descriptor is close-on-exec, so a child process (the link opener) inherits none.
// Uses the C++ and POSIX libraries only; no other engine module.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a path names; a symbolic link is reported as one, not followed.
enum class FileKind { missing, regular, directory, symlink, device, fifo, socket, unknown };

FileKind fileKindOf(const std::filesystem::path& path);
// "a directory", "a device", "a FIFO", … ("a file" for a regular one, "nothing" for missing).
const char* fileKindName(FileKind kind);

// The text of `error` (an errno value), as strerror gives it.
std::string errnoText(int error);

// The bytes of a regular file of at most `maxBytes`. Anything else is refused without blocking,
// with `error` saying why ("it is a directory, not a file", "No such file or directory", "it is
// larger than 4194304 bytes"). A final symbolic link is followed unless `followLink` is false.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error, bool followLink = true);

// A file written as a stream (the trace). Opening truncates a regular file, takes a device or a
// FIFO as it is (a FIFO only while some process reads it) and refuses a directory.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool open(const std::filesystem::path& path, std::string& error);
  // Writes all of `data`; false once any write has failed (later writes are dropped).
  bool write(std::string_view data);
  // Syncs a regular file and closes; false if this or any write failed.
  bool close();
  bool isOpen() const { return fd_ >= 0; }
  bool failed() const { return !error_.empty(); }
  // The first failure, as errno text ("No space left on device"); empty while all went well.
  const std::string& error() const { return error_; }
  int descriptor() const { return fd_; }

 private:
  void fail(int error);
  int fd_ = -1;
  bool regular_ = false;
  std::string error_;
};

// Where replacing a file went wrong, so that a caller can say so once per kind.
enum class ReplaceStage { none, temporary, write, rename };

struct ReplaceResult {
  ReplaceStage stage = ReplaceStage::none;  // none: the file holds `data`
  int errnum = 0;                           // the errno of the failure
  std::string error;                        // what failed, naming the files, with errno text
  explicit operator bool() const { return stage == ReplaceStage::none; }
};

// Writes `data` to a unique temporary file beside `path` (created with `mode`, less the umask),
// syncs it, renames it onto `path` and syncs the folder. On failure the temporary is removed
// and `path` is as it was.
ReplaceResult replaceFile(const std::filesystem::path& path, std::string_view data, mode_t mode);

// Writes a whole file that a user named (a screenshot): a regular or missing file is replaced
// as replaceFile does; a device or a FIFO is written as it is; a directory is refused. On
// failure `error` says what failed.
bool writeWholeFile(const std::filesystem::path& path, std::string_view data, std::string& error);

}  // namespace engine
