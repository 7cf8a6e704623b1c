// settings: the stored settings, a small key-value store of booleans, integers and strings.
// Without a file it lives in memory (headless runs, tests); with one it is loaded at start and
// written atomically by flush() (a temporary file beside it, synced, then renamed), so a crash
// never leaves a torn file. An unreadable or corrupt file gives the defaults and one warning.
// Every operation locks: the host's native methods write from the host's own thread while the
// main loop reads.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Trace;

class Settings {
 public:
  using Value = std::variant<bool, long long, std::string>;
  using Warn = std::function<void(const std::string&)>;

  // In memory only.
  explicit Settings(Trace* trace = nullptr);
  // Backed by `file`, loaded now; `warn` receives the one warning of a bad file.
  Settings(std::filesystem::path file, Trace* trace, Warn warn);

  bool getBool(const std::string& key, bool fallback = false) const;
  void setBool(const std::string& key, bool value);
  long long getInt(const std::string& key, long long fallback = 0) const;
  void setInt(const std::string& key, long long value);
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  void setString(const std::string& key, const std::string& value);

  // Writes the file (in memory: only reports). False, with a warning, if it cannot be written.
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

  mutable std::mutex mutex_;
  std::mutex flushMutex_;
  std::map<std::string, Value> values_;
  std::optional<std::filesystem::path> file_;
  Trace* trace_;
  Warn warn_;
};

}  // namespace engine
