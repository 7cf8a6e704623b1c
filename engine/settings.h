// settings: the stored settings, a small key-value store of booleans, integers and strings.
// Without a file it lives in memory (headless runs, tests); with one it is loaded at start and
// written atomically by flush() (a temporary file of a unique name beside it, synced, then
// renamed), so neither a crash nor a second writer leaves a torn file. The file stays a regular
// file of ours: a path that names anything else (a directory, a device, a FIFO, a symbolic
// link) is neither read nor replaced, and the store keeps to memory. An unreadable or corrupt
// file is kept aside as "<name>.corrupt" (or "<name>.corrupt.N") and the defaults are used.
// Each kind of failure is warned about once, until a flush succeeds again.
// Every operation locks: the host's native methods write from the host's own thread while the
// main loop reads.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace engine {

class Trace;

class Settings {
 public:
  using Value = std::variant<bool, long long, std::string>;
  using Warn = std::function<void(const std::string&)>;

  // The largest settings file read; a larger one is taken for corrupt.
  static constexpr std::size_t maxFileBytes = 1 << 20;

  // In memory only.
  explicit Settings(Trace* trace = nullptr);
  // Backed by `file`, loaded now; `warn` receives one line per kind of failure.
  Settings(std::filesystem::path file, Trace* trace, Warn warn);

  // Why `file` cannot hold the settings ("it is a FIFO, not a regular file"), or nothing when
  // it is a regular file or does not exist yet. For a command to refuse a path up front.
  static std::optional<std::string> unusableFile(const std::filesystem::path& file);

  bool getBool(const std::string& key, bool fallback = false) const;
  void setBool(const std::string& key, bool value);
  long long getInt(const std::string& key, long long fallback = 0) const;
  void setInt(const std::string& key, long long value);
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  void setString(const std::string& key, const std::string& value);

  // Writes the file (in memory: only reports). False, with a warning the first time for each
  // kind of failure, if it cannot be written.
  bool flush();

  const std::optional<std::filesystem::path>& file() const { return file_; }
  // Where writes and flushes are reported; set by the engine that owns the store.
  void attachTrace(Trace* trace) { trace_ = trace; }
  // $XDG_DATA_HOME/kaiki/settings, or ~/.local/share/kaiki/settings.
  static std::filesystem::path defaultFile();

  // The text form of the store, as written to the file.
  static std::string serialize(const std::map<std::string, Value>& values);
  // Nothing when the text is not a settings file.
  static std::optional<std::map<std::string, Value>> parse(const std::string& text);

 private:
  void set(const std::string& key, Value value);
  std::optional<Value> get(const std::string& key) const;
  void load();
  // Moves an unreadable or corrupt file out of the way; false if it could not be moved.
  bool keepAside(const std::string& why);
  // Warns once for each `kind` until the next successful flush.
  void warnOnce(const std::string& kind, const std::string& message);

  mutable std::mutex mutex_;
  std::mutex flushMutex_;
  std::map<std::string, Value> values_;
  std::optional<std::filesystem::path> file_;
  Trace* trace_;
  Warn warn_;
  // Set when the path must not be written (not a regular file, or a bad file that could not
  // be kept aside): the store keeps to memory.
  std::optional<std::string> refused_;
  std::set<std::string> warned_;  // kinds of failure already warned about
};

}  // namespace engine
