#include "cli/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace cli {

namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::optional<double> number(const std::string& text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

}  // namespace

const char* inputFormatHelp() {
  return "Input file: one event per line, times in seconds of game time, coordinates in\n"
         "logical points (720 x 1280, origin at the lower left, y up); '#' starts a comment.\n"
         "  T touch began|moved|ended X Y\n"
         "  T drag X1 Y1 X2 Y2 SECONDS      began at T, moved every frame, ended at T+SECONDS\n"
         "  T key back|menu                 a key released\n"
         "  T host logView|hiddeMessage|TitleBack\n"
         "                                  the host calls a native method, from its own thread\n"
         "  T app background|foreground     the app leaves or regains the screen\n"
         "  T link URL                      the link strip's page follows a link\n";
}

std::optional<InputScript> parseInputScript(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = raw.substr(0, raw.find('#'));
    const auto w = words(line);
    if (w.empty()) continue;
    const auto time = number(w[0]);
    if (!time || *time < 0) return fail("'" + w[0] + "' is not a time in seconds (0 or more)");
    if (w.size() < 2) return fail("a time needs an event after it");
    const std::string& verb = w[1];
    auto need = [&](std::size_t n, const char* form) -> bool {
      if (w.size() == n) return true;
      error = "line " + std::to_string(lineNo) + ": expected '" + form + "'";
      return false;
    };
    auto coordinate = [&](std::size_t at, float& out) -> bool {
      const auto v = number(w[at]);
      if (!v) {
        error = "line " + std::to_string(lineNo) + ": '" + w[at] + "' is not a coordinate";
        return false;
      }
      out = static_cast<float>(*v);
      return true;
    };
    InputEvent e;
    e.time = *time;
    e.line = lineNo;
    if (verb == "touch") {
      if (!need(5, "T touch began|moved|ended X Y")) return std::nullopt;
      static const std::set<std::string> phases{"began", "moved", "ended"};
      if (!phases.contains(w[2])) return fail("touch phase must be began, moved or ended");
      e.kind = InputEvent::Kind::touch;
      e.what = w[2];
      if (!coordinate(3, e.x) || !coordinate(4, e.y)) return std::nullopt;
      script.events.push_back(e);
    } else if (verb == "drag") {
      if (!need(7, "T drag X1 Y1 X2 Y2 SECONDS")) return std::nullopt;
      float x1, y1, x2, y2;
      if (!coordinate(2, x1) || !coordinate(3, y1) || !coordinate(4, x2) || !coordinate(5, y2))
        return std::nullopt;
      const auto length = number(w[6]);
      if (!length || *length <= 0) return fail("a drag lasts more than 0 seconds");
      // Began, one move per frame, ended: the runner turns the drag into touches frame by frame.
      const int steps = std::max(1, static_cast<int>(std::ceil(*length * 60.0 - 1e-9)));
      script.events.push_back({e.time, InputEvent::Kind::touch, "began", x1, y1, lineNo});
      for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        script.events.push_back({e.time + i / 60.0, InputEvent::Kind::touch, "moved",
                                 x1 + (x2 - x1) * f, y1 + (y2 - y1) * f, lineNo});
      }
      script.events.push_back(
          {e.time + steps / 60.0, InputEvent::Kind::touch, "ended", x2, y2, lineNo});
    } else if (verb == "key") {
      if (!need(3, "T key back|menu")) return std::nullopt;
      if (w[2] != "back" && w[2] != "menu") return fail("key must be back or menu");
      e.kind = InputEvent::Kind::key;
      e.what = w[2];
      script.events.push_back(e);
    } else if (verb == "host") {
      if (!need(3, "T host logView|hiddeMessage|TitleBack")) return std::nullopt;
      static const std::set<std::string> methods{"logView", "hiddeMessage", "TitleBack"};
      if (!methods.contains(w[2]))
        return fail("host method must be logView, hiddeMessage or TitleBack");
      e.kind = InputEvent::Kind::host;
      e.what = w[2];
      script.events.push_back(e);
    } else if (verb == "app") {
      if (!need(3, "T app background|foreground")) return std::nullopt;
      if (w[2] != "background" && w[2] != "foreground")
        return fail("app change must be background or foreground");
      e.kind = InputEvent::Kind::app;
      e.what = w[2];
      script.events.push_back(e);
    } else if (verb == "link") {
      if (!need(3, "T link URL")) return std::nullopt;
      e.kind = InputEvent::Kind::link;
      e.what = w[2];
      script.events.push_back(e);
    } else {
      return fail("unknown event '" + verb + "' (touch, drag, key, host, app or link)");
    }
  }
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> readInputFile(const std::optional<std::string>& file,
                                         std::string& error) {
  if (!file) return InputScript{};
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    error = "cannot read the input file " + *file;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = parseInputScript(text.str(), error);
  if (!parsed) error = *file + ": " + error;
  return parsed;
}

}  // namespace cli
