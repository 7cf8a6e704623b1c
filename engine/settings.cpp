#include "engine/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/trace.h"

namespace engine {

namespace {

constexpr const char* header = "kaiki-settings 1";

std::string escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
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

bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Settings::Settings(Trace* trace) : trace_(trace) {}

Settings::Settings(std::filesystem::path file, Trace* trace, Warn warn)
    : file_(std::move(file)), trace_(trace), warn_(std::move(warn)) {
  std::error_code ec;
  if (!std::filesystem::exists(*file_, ec)) return;  // a fresh machine: defaults, no warning
  std::ifstream in(*file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = in ? parse(text.str()) : std::nullopt;
  if (parsed) {
    values_ = std::move(*parsed);
  } else if (warn_) {
    warn_("settings: " + file_->string() + " is unreadable or corrupt; using the defaults");
  }
}

std::string Settings::serialize(const std::map<std::string, Value>& values) {
  std::string out = std::string(header) + "\n";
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
    if (!(fields >> type >> rawKey >> rawValue) || (fields >> extra)) return std::nullopt;
    auto key = unescape(rawKey);
    auto value = unescape(rawValue);
    if (!key || !value) return std::nullopt;
    if (type == "bool") {
      if (*value != "true" && *value != "false") return std::nullopt;
      values[*key] = *value == "true";
    } else if (type == "int") {
      char* end = nullptr;
      errno = 0;
      const long long v = std::strtoll(value->c_str(), &end, 10);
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

std::optional<Settings::Value> Settings::get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void Settings::set(const std::string& key, Value value) {
  const std::string text = valueText(value);
  {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
  }
  if (trace_) trace_->emit("setting", {{"key", key}, {"value", text}});
}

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
  std::string data;
  {
    std::lock_guard lock(mutex_);
    data = serialize(values_);
  }
  auto fail = [&](const std::string& what) {
    if (warn_) warn_("settings: cannot write " + file_->string() + ": " + what);
    return false;
  };
  std::error_code ec;
  if (file_->has_parent_path()) std::filesystem::create_directories(file_->parent_path(), ec);
  const std::filesystem::path temp = file_->string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail("cannot create " + temp.string());
  const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    std::filesystem::remove(temp, ec);
    return fail("write failed");
  }
  std::filesystem::rename(temp, *file_, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return fail(ec.message());
  }
  // Make the rename itself durable.
  const auto dir = file_->has_parent_path() ? file_->parent_path() : std::filesystem::path(".");
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::filesystem::path Settings::defaultFile() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "kaiki" / "settings";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "kaiki" / "settings";
  return std::filesystem::path("kaiki-settings");
}

}  // namespace engine
