// Shared test helpers: a trace recorder, tiny picture and sound files for fixture asset folders,
// and frame stepping.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace test_support {

// Keeps every trace event of an engine.
class TraceLog {
 public:
  explicit TraceLog(engine::Trace& trace) : trace_(trace) {
    id_ = trace.subscribe([this](const engine::TraceEvent& e) { events.push_back(e); });
  }
  ~TraceLog() { trace_.unsubscribe(id_); }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  std::vector<engine::TraceEvent> events;

  // Events named `name` (and, if given, whose field `key` reads `value`).
  std::vector<engine::TraceEvent> named(const std::string& name, const std::string& key = "",
                                        const std::string& value = "") const {
    std::vector<engine::TraceEvent> out;
    for (const auto& e : events)
      if (e.name == name && (key.empty() || e.has(key, value))) out.push_back(e);
    return out;
  }
  // "ev field=value ..." lines of the events named in `names`, for order checks.
  std::vector<std::string> lines(const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      for (const auto& n : names) {
        if (e.name != n) continue;
        std::string line = e.name;
        for (const auto& f : e.fields) line += " " + f.key + "=" + e.text(f.key);
        out.push_back(line);
      }
    }
    return out;
  }
  void clear() { events.clear(); }

 private:
  engine::Trace& trace_;
  int id_ = 0;
};

// A PNG file holding only what the engine reads: signature and IHDR with the size.
inline void writePng(const std::filesystem::path& file, int width, int height) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  out.write(reinterpret_cast<const char*>(head), sizeof head);
  auto be32 = [&](std::uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    out.write(b, 4);
  };
  be32(static_cast<std::uint32_t>(width));
  be32(static_cast<std::uint32_t>(height));
  const char rest[9] = {8, 6, 0, 0, 0, 0, 0, 0, 0};
  out.write(rest, sizeof rest);
}

// A file whose content is never decoded by the headless engine (sounds).
inline void writeFile(const std::filesystem::path& file, const std::string& content = "OggS") {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

// The whole content of a file; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in a folder, sorted.
inline std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline TempDir::TempDir() {
  static int counter = 0;
  path_ = std::filesystem::temp_directory_path() /
          ("kaiki-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

inline void runFrames(engine::Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.director().tick();
}

// Frames until game time reaches `seconds`.
inline void runUntil(engine::Engine& e, double seconds) {
  while (e.director().seconds() + 1e-9 < seconds) e.director().tick();
}

}  // namespace test_support
