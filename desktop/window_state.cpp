/*
 * Turns a WindowState into a short text of key and value lines and back, and carries that text to
 * and from a file. Loading goes from a check of the file's kind through the read to the parser,
 * which takes the text whole or refuses it whole, so a caller gets either a full state or the
 * defaults with a warning. Saving makes the same kind check, then replaces the file with the
 * serialized text. The keys written and the keys parsed must change together, because one unknown
 * key makes the parser refuse everything.
 */
#include "desktop/window_state.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <system_error>

#include "engine/file_io.h"

namespace desktop {

namespace {

constexpr std::string_view header = "# kaiki window";
constexpr std::size_t maxFileBytes = 4096;

// The whole text must be the number: "450" passes, while "450 ", "+450", an empty text or a value
// too large for int gives nothing. A minus sign does parse, so callers check the range themselves.
std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> yesNo(std::string_view text) {
  if (text == "yes") return true;
  if (text == "no") return false;
  return std::nullopt;
}

std::optional<double> seconds(std::string_view text) {
  // Digits, one point at most: no signs, exponents or spelled-out infinities.
  if (text.empty() || text.size() > 12) return std::nullopt;
  int points = 0;
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  // A lone point passes the character loop but holds no digit.
  if (points > 1 || text == ".") return std::nullopt;
  // strtod needs a terminated string, and a view into the middle of the file has no terminator of
  // its own, hence the copy.
  const double value = std::strtod(std::string(text).c_str(), nullptr);
  if (value < minReadingSeconds || value > maxReadingSeconds) return std::nullopt;
  return value;
}

// "450x800" within the sizes a window may have.
bool readSize(std::string_view text, WindowState& state) {
  // The split is at the first x, so "450x800x2" leaves "800x2" for the height, which wholeNumber
  // refuses. The state is written only after both sides pass.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto w = wholeNumber(text.substr(0, x)), h = wholeNumber(text.substr(x + 1));
  if (!w || !h || *w < minWindowWidth || *h < minWindowHeight || *w > maxWindowSide ||
      *h > maxWindowSide)
    return false;
  state.width = *w;
  state.height = *h;
  return true;
}

}  // namespace

std::filesystem::path windowStateFile(const std::filesystem::path& settingsFile) {
  // Appending keeps the extension: "a.ini" becomes "a.ini.window".
  std::filesystem::path file = settingsFile;
  file += ".window";
  return file;
}

std::string serializeWindowState(const WindowState& s) {
  char reading[32];
  // Two decimals are kept, so a reading time of 1.256 comes back as 1.26.
  std::snprintf(reading, sizeof reading, "%.2f", s.readingSeconds);
  std::string text(header);
  text += "\nsize " + std::to_string(s.width) + "x" + std::to_string(s.height);
  text += std::string("\nfullscreen ") + (s.fullscreen ? "yes" : "no");
  text += std::string("\nauto-read ") + (s.autoRead ? "yes" : "no");
  text += std::string("\nreading-time ") + reading + "\n";
  return text;
}

// Keys may come in any order, and one that is absent keeps its default, so the header line alone
// is a valid state.
std::optional<WindowState> parseWindowState(std::string_view text) {
  WindowState state;
  std::set<std::string_view> seen;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // A last line without a newline has end equal to the size; the min keeps remove_prefix from
    // going one past the end.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (first) {
      if (line != header) return std::nullopt;
      first = false;
      continue;
    }
    if (line.empty()) continue;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, space), value = line.substr(space + 1);
    // A repeated key refuses the text instead of letting the last one win. The set holds views
    // into the caller's text, which outlives it.
    if (!seen.insert(key).second) return std::nullopt;
    // Stays false for an unknown key, which is refused like a bad value.
    bool ok = false;
    if (key == "size") {
      ok = readSize(value, state);
    } else if (key == "fullscreen" || key == "auto-read") {
      const auto on = yesNo(value);
      ok = on.has_value();
      if (ok) (key == "fullscreen" ? state.fullscreen : state.autoRead) = *on;
    } else if (key == "reading-time") {
      const auto s = seconds(value);
      ok = s.has_value();
      if (ok) state.readingSeconds = *s;
    }
    if (!ok) return std::nullopt;
  }
  if (first) return std::nullopt;  // empty
  return state;
}

WindowState loadWindowState(const std::filesystem::path& file, std::string& warning) {
  warning.clear();
  const engine::FileKind kind = engine::fileKindOf(file);
  if (kind == engine::FileKind::missing) return {};
  const std::string where = "the window's state " + file.string();
  if (kind != engine::FileKind::regular) {
    warning =
        where + " is " + engine::fileKindName(kind) + ", not a regular file; using the defaults";
    return {};
  }
  std::string error;
  const auto text = engine::readRegularFile(file, maxFileBytes, error, false);
  if (!text) {
    warning = where + " cannot be read (" + error + "); using the defaults";
    return {};
  }
  if (auto state = parseWindowState(*text)) return *state;
  warning = where + " is not a window state of kaiki; using the defaults";
  return {};
}

bool saveWindowState(const std::filesystem::path& file, const WindowState& state,
                     std::string& error) {
  const engine::FileKind kind = engine::fileKindOf(file);
  // A missing file passes, since saving is what creates it.
  if (kind != engine::FileKind::missing && kind != engine::FileKind::regular) {
    error = "cannot keep the window's state in " + file.string() + ": it is " +
            engine::fileKindName(kind) + ", not a regular file";
    return false;
  }
  std::error_code ec;
  // With ec the call reports failure without throwing; the result returned here rests on
  // replaceFile alone.
  std::filesystem::create_directories(file.parent_path(), ec);
  const engine::ReplaceResult written =
      engine::replaceFile(file, serializeWindowState(state), 0600);
  if (written) return true;
  error = "cannot keep the window's state: " + written.error;
  return false;
}

}  // namespace desktop
