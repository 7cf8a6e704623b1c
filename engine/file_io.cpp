/*
 * Reads and writes files through POSIX calls and reports failures as text that can follow a file
 * name. Reading accepts only regular files up to a size limit. Writing has two routes: OutputFile
 * writes into whatever the path opens, while replaceFile() fills a temporary file and renames it
 * over the target. writeWholeFile() picks between them by the kind of the target.
 */
#include "engine/file_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace engine {

namespace {

FileKind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::regular;
  if (S_ISDIR(mode)) return FileKind::directory;
  if (S_ISLNK(mode)) return FileKind::symlink;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::device;
  if (S_ISFIFO(mode)) return FileKind::fifo;
  if (S_ISSOCK(mode)) return FileKind::socket;
  return FileKind::unknown;
}

std::string notAFile(FileKind kind) {
  return std::string("it is ") + fileKindName(kind) + ", not a file";
}

// write(2) until all is written, through interrupted and partial writes.
int writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // If 4 of 10 bytes were taken, the next round writes the remaining 6.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// A name no other writer uses: the process, a counter and a random part.
std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  // The generator is not made for concurrent use, so each thread has its own; the counter is
  // shared and therefore atomic.
  thread_local std::mt19937 random{std::random_device{}()};
  static const char* hex = "0123456789abcdef";
  std::string tag = std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-";
  for (int i = 0; i < 8; ++i) tag += hex[random() & 15];
  // Built on the full path, so the temporary lands in the target's folder; rename cannot move a
  // file across file systems.
  return path.string() + ".tmp-" + tag;
}

// Best effort: the rename has already happened, so failures here are not reported.
void syncFolderOf(const std::filesystem::path& path) {
  const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // makes the rename durable; a folder that cannot be synced still holds it
  ::close(fd);
}

}  // namespace

// Uses lstat, so a link is reported as a link and not as what it points to. A path that cannot be
// examined for another reason also counts as missing.
FileKind fileKindOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return FileKind::missing;
  return kindOfMode(st.st_mode);
}

const char* fileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::missing:
      return "nothing";
    case FileKind::regular:
      return "a file";
    case FileKind::directory:
      return "a directory";
    case FileKind::symlink:
      return "a symbolic link";
    case FileKind::device:
      return "a device";
    case FileKind::fifo:
      return "a FIFO";
    case FileKind::socket:
      return "a socket";
    case FileKind::unknown:
      break;
  }
  return "not a regular file";
}

std::string errnoText(int error) { return std::system_category().message(error); }

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error, bool followLink) {
  // Non-blocking, so that opening a FIFO returns at once and is refused below.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    const int e = errno;
    // With O_NOFOLLOW, ELOOP is how open reports that the path is a link. When links are followed
    // it means a chain that does not end, so the system's text is used.
    error = !followLink && e == ELOOP ? notAFile(FileKind::symlink) : errnoText(e);
    return std::nullopt;
  }
  struct stat st {};
  // Asks the open descriptor, not the path, so the answer holds for the very file that is read
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = notAFile(kindOfMode(st.st_mode));
    ::close(fd);
    return std::nullopt;
  }
  const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = tooLarge;
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  text.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  // One byte more than allowed tells a file that grew while it was read.
  for (;;) {
    // The reported size is only a first guess. With a limit of 10000 and a size of 3000, the full
    // buffer grows to 6000 and the next read returns 0, which ends the loop. A size of 0 starts
    // with 4096 bytes, or the limit plus one if that is smaller.
    if (done == text.size()) {
      if (text.size() > maxBytes) break;
      text.resize(std::min(maxBytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errnoText(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done > maxBytes) {
    error = tooLarge;
    return std::nullopt;
  }
  // Cuts off the part of the buffer that was grown but not filled.
  text.resize(done);
  return text;
}

// ---- OutputFile

OutputFile::~OutputFile() {
  // Closes without syncing or reporting; a caller that needs to know whether the data arrived must
  // call close().
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::open(const std::filesystem::path& path, std::string& error) {
  // An earlier file is finished first, and its error is dropped by the clear below.
  if (fd_ >= 0) close();
  error_.clear();
  // Non-blocking only for the open: a FIFO nobody reads fails at once instead of waiting.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) {
    const int e = errno;
    error = e == ENXIO ? "it is a FIFO that no process reads" : errnoText(e);
    return false;
  }
  struct stat st {};
  ::fstat(fd, &st);
  // Decides whether close() syncs: fsync fails on pipes and the like, which would look like a
  // write error.
  regular_ = S_ISREG(st.st_mode);
  const int fl = ::fcntl(fd, F_GETFL);
  // Back to blocking, since writeAll() would take EAGAIN from a full pipe as a failure.
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

void OutputFile::fail(int error) {
  // Keeps the first error, which is the cause; later ones tend to follow from it.
  if (error_.empty()) error_ = errnoText(error);
}

bool OutputFile::write(std::string_view data) {
  if (fd_ < 0 || failed()) return false;
  if (const int e = writeAll(fd_, data)) fail(e);
  return !failed();
}

bool OutputFile::close() {
  // Closing again returns the outcome of the first close.
  if (fd_ < 0) return !failed();
  // A full disk or a remote file system may only say so when the data reaches it.
  if (regular_ && !failed() && ::fsync(fd_) != 0) fail(errno);
  // An interrupted close is neither retried nor counted as a failure, since the descriptor may
  // already be gone and its number reused.
  if (::close(fd_) != 0 && errno != EINTR) fail(errno);
  fd_ = -1;
  return !failed();
}

// ---- replacing a file

ReplaceResult replaceFile(const std::filesystem::path& path, std::string_view data, mode_t mode) {
  std::filesystem::path temp;
  int fd = -1;
  // O_EXCL refuses a name that is taken; only that case is worth another name, up to 16 tries.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = temporaryBeside(path);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int e = errno;
    return {ReplaceStage::temporary, e, "cannot create " + temp.string() + ": " + errnoText(e)};
  }
  int e = writeAll(fd, data);
  // Synced before the rename, so the target's name is not given to data that is still only in
  // memory.
  if (e == 0 && ::fsync(fd) != 0) e = errno;
  // The descriptor is closed in any case, but an earlier error keeps precedence.
  if (::close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
  if (e != 0) {
    ::unlink(temp.c_str());
    return {ReplaceStage::write, e, "cannot write " + temp.string() + ": " + errnoText(e)};
  }
  // The rename swaps the file in one step: readers see the old content or the new, and a failure
  // up to here leaves the old file as it was.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    e = errno;
    ::unlink(temp.c_str());
    return {ReplaceStage::rename, e,
            "cannot rename " + temp.string() + " to " + path.string() + ": " + errnoText(e)};
  }
  syncFolderOf(path);
  return {};
}

bool writeWholeFile(const std::filesystem::path& path, std::string_view data, std::string& error) {
  std::filesystem::path target = path;
  if (fileKindOf(path) == FileKind::symlink) {
    // The link stays; what it points to is written.
    std::error_code ec;
    // Renaming over the path itself would replace the link with a plain file.
    target = std::filesystem::weakly_canonical(path, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
  }
  const FileKind kind = fileKindOf(target);
  if (kind == FileKind::directory) {
    error = notAFile(kind);
    return false;
  }
  if (kind == FileKind::missing || kind == FileKind::regular) {
    // The user named the file, not the temporary: the reason alone says what went wrong.
    const ReplaceResult result = replaceFile(target, data, 0666);
    if (!result) error = errnoText(result.errnum);
    return static_cast<bool>(result);
  }
  // Devices, FIFOs and the like are written in place, because a rename would put a regular file
  // where they were.
  OutputFile out;
  if (!out.open(target, error)) return false;
  // The result can be ignored: a failed write is remembered and makes close() return false.
  out.write(data);
  if (!out.close()) {
    error = out.error();
    return false;
  }
  return true;
}

}  // namespace engine
