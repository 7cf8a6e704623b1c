/*
 * Keeps typed values in a map and saves them as a text file, one line per value. Loading at
 * construction fills values_, moves a bad file aside, or sets refused_, after which flush() never
 * writes. The setters change only memory; flush() turns the map into text with serialize() and
 * replaces the file. mutex_ guards the map for single reads, writes and that conversion, while
 * flushMutex_ covers a whole flush and is taken first, so disk work does not block readers.
 */
#include "engine/settings.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "engine/file_io.h"
#include "engine/trace.h"

namespace engine {

namespace {

constexpr const char* header = "kaiki-settings 1";

// Hides what parse() splits on: "a b" becomes "a%20b". A literal "%" becomes "%25", so it cannot
// be mistaken for the mark of the empty string.
std::string escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that UTF-8 bytes of 0x80 and up pass unchanged and cannot turn negative and meet
  // c <= 0x20.
  for (unsigned char c : text) {
    if (c <= 0x20 || c == '%' || c == 0x7f) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out.empty() ? "%" : out;  // a lone "%" stands for the empty string
}

std::optional<std::string> unescape(const std::string& text) {
  if (text == "%") return std::string();
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: in "a%4" the "%" is at 1, and 1 + 2 reaches the size 3, so the
    // text is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int hi = digit(text[i + 1]), lo = digit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string valueText(const Settings::Value& v) {
  if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const long long* i = std::get_if<long long>(&v)) return std::to_string(*i);
  return std::get<std::string>(v);
}

}  // namespace

Settings::Settings(Trace* trace) : trace_(trace) {}

Settings::Settings(std::filesystem::path file, Trace* trace, Warn warn)
    : file_(std::move(file)), trace_(trace), warn_(std::move(warn)) {
  load();
}

std::optional<std::string> Settings::unusableFile(const std::filesystem::path& file) {
  const FileKind kind = fileKindOf(file);
  if (kind == FileKind::missing || kind == FileKind::regular) return std::nullopt;
  return std::string("it is ") + fileKindName(kind) + ", not a regular file";
}

void Settings::warnOnce(const std::string& kind, const std::string& message) {
  // insert() reports true only for a kind not yet in the set. After construction only flush()
  // comes here, under flushMutex_, which thereby guards warned_.
  if (warned_.insert(kind).second && warn_) warn_(message);
}

// Called only by the constructor, before another thread can have the store, so values_ is filled
// without mutex_.
void Settings::load() {
  const std::string name = file_->string();
  if (auto why = unusableFile(*file_)) {
    refused_ = *why;
    warnOnce("refused",
             "settings: " + name + ": " + *why + "; the settings are kept in memory only");
    return;
  }
  if (fileKindOf(*file_) == FileKind::missing) return;  // a fresh machine: defaults, no warning
  std::string error;
  const auto text = readRegularFile(*file_, maxFileBytes, error, false);
  // One bad line rejects the whole file, so values_ gets either all of it or nothing.
  auto parsed = text ? parse(*text) : std::nullopt;
  if (parsed) {
    values_ = std::move(*parsed);
    return;
  }
  keepAside(text ? "not a settings file" : error);
}

bool Settings::keepAside(const std::string& why) {
  const std::string name = file_->string();
  int error = 0;
  // The first free name: an older file kept aside is never replaced.
  for (int n = 0; n < 1000; ++n) {
    // For a file "settings" the names tried are "settings.corrupt", "settings.corrupt.1" and so
    // on. A taken name moves on to the next; another rename error ends the search.
    const std::string aside = name + ".corrupt" + (n ? "." + std::to_string(n) : "");
    int rc = ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without a no-replace rename: look first.
      if (fileKindOf(aside) != FileKind::missing) continue;
      rc = ::rename(name.c_str(), aside.c_str());
    }
    if (rc == 0) {
      warnOnce("kept aside", "settings: " + name + ": " + why + "; kept aside as " + aside +
                                 ", using the defaults");
      return true;
    }
    error = errno;
    if (error != EEXIST) break;
  }
  // The bad file stays where it is, and refused_ keeps flush() from writing over it.
  refused_ = why + ", and it cannot be kept aside: " + errnoText(error);
  warnOnce("refused",
           "settings: " + name + ": " + *refused_ + "; the settings are kept in memory only");
  return false;
}

std::string Settings::serialize(const std::map<std::string, Value>& values) {
  std::string out = std::string(header) + "\n";
  // A line reads "int volume 80" or "string name a%20b". The map is sorted by key, so equal values
  // give equal text.
  for (const auto& [key, value] : values) {
    const char* type = std::holds_alternative<bool>(value)        ? "bool"
                       : std::holds_alternative<long long>(value) ? "int"
                                                                  : "string";
    out += std::string(type) + " " + escape(key) + " " + escape(valueText(value)) + "\n";
  }
  return out;
}

std::optional<std::map<std::string, Settings::Value>> Settings::parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != header) return std::nullopt;
  std::map<std::string, Value> values;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string type, rawKey, rawValue, extra;
    // Exactly three fields; an empty string still fills its own as "%".
    if (!(fields >> type >> rawKey >> rawValue) || (fields >> extra)) return std::nullopt;
    auto key = unescape(rawKey);
    auto value = unescape(rawValue);
    if (!key || !value) return std::nullopt;
    if (type == "bool") {
      if (*value != "true" && *value != "false") return std::nullopt;
      values[*key] = *value == "true";
    } else if (type == "int") {
      char* end = nullptr;
      // strtoll sets errno on overflow but does not clear it, so an old ERANGE would reject a good
      // number.
      errno = 0;
      const long long v = std::strtoll(value->c_str(), &end, 10);
      // An empty value needs its own test, as strtoll gives 0 for it; "12x" is refused because
      // parsing stops at the "x".
      if (value->empty() || *end != '\0' || errno == ERANGE) return std::nullopt;
      values[*key] = v;
    } else if (type == "string") {
      values[*key] = *value;
    } else {
      return std::nullopt;
    }
  }
  return values;
}

// Returns a copy made under the lock, so a set() on another thread cannot change what the caller
// holds.
std::optional<Settings::Value> Settings::get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void Settings::set(const std::string& key, Value value) {
  // Taken first, since the value is moved into the map before it is traced.
  const std::string text = valueText(value);
  {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
  }
  if (trace_) trace_->emit("setting", {{"key", key}, {"value", text}});
}

// No conversion between types: a key stored as the integer 1 gives the fallback here.
bool Settings::getBool(const std::string& key, bool fallback) const {
  auto v = get(key);
  if (v)
    if (const bool* b = std::get_if<bool>(&*v)) return *b;
  return fallback;
}

void Settings::setBool(const std::string& key, bool value) { set(key, value); }

long long Settings::getInt(const std::string& key, long long fallback) const {
  auto v = get(key);
  if (v)
    if (const long long* i = std::get_if<long long>(&*v)) return *i;
  return fallback;
}

void Settings::setInt(const std::string& key, long long value) { set(key, value); }

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  auto v = get(key);
  if (v)
    if (const std::string* s = std::get_if<std::string>(&*v)) return *s;
  return fallback;
}

void Settings::setString(const std::string& key, const std::string& value) { set(key, value); }

bool Settings::flush() {
  std::lock_guard flushLock(flushMutex_);
  if (trace_) trace_->emit("flush", {});
  if (!file_) return true;
  const std::string cannot = "settings: cannot write " + file_->string() + ": ";
  if (refused_) {
    // The same kind as in load(), so a refusal already warned about there stays quiet here.
    warnOnce("refused", cannot + *refused_);
    return false;
  }
  // Something else may have been put at the path since it was loaded: it is not ours to replace.
  if (auto why = unusableFile(*file_)) {
    warnOnce("not a regular file", cannot + *why);
    return false;
  }
  std::string data;
  {
    std::lock_guard lock(mutex_);
    data = serialize(values_);
  }
  // A bare file name, like the last resort of defaultFile(), has no folder to make.
  if (file_->has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file_->parent_path(), ec);
    if (ec) {
      warnOnce("folder", cannot + "cannot make the folder " + file_->parent_path().string() + ": " +
                             ec.message());
      return false;
    }
  }
  const ReplaceResult written = replaceFile(*file_, data, 0600);
  if (!written) {
    // The stage is part of the kind, so a failure at another stage is warned about as well.
    warnOnce("replace " + std::to_string(static_cast<int>(written.stage)), cannot + written.error);
    return false;
  }
  warned_.clear();  // a later failure is news again
  return true;
}

std::filesystem::path Settings::defaultFile() {
  // An unset, empty or relative value is passed over; with no HOME either, the file lies in the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "kaiki" / "settings";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "kaiki" / "settings";
  return std::filesystem::path("kaiki-settings");
}

}  // namespace engine
