/*
 * Turns reported events into text and hands them to subscribers. emit() stamps an event with the
 * clock last given to setClock() and calls the subscribers one after another under mutex_; both
 * writeJsonLines forms are subscribers that pass the event through toJson. jsonQuote and printable
 * walk their input with the same eachCharacter, so they agree on which bytes are valid UTF-8.
 */
#include "engine/trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {

std::string number(double v) {
  // JSON has no infinity or NaN.
  if (!std::isfinite(v)) return "null";
  // Clock values are frame counts over 60: keep microseconds so the output is short and stable.
  // Beyond 1e15 the rounding has nothing left to round (and v * 1e6 could overflow).
  const double rounded = std::abs(v) < 1e15 ? std::round(v * 1e6) / 1e6 : v;
  char buf[64];
  // Plain to_chars writes the shortest digits that read back as the same double, whatever the
  // locale: 1/60 is rounded above and printed as 0.016667.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded);
  if (ec != std::errc()) return "null";
  return std::string(buf, end);
}

// The length of the valid UTF-8 character at the start of `s`, or 0 when it is not one
// (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t utf8Length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // `s` must hold at least one byte; eachCharacter calls this only while text is left.
  const unsigned char b = byte(0);
  // 0xC0 and 0xC1 are refused here because they could only start overlong two-byte forms, which is
  // why `least` below needs no two-byte case.
  const std::size_t length = b < 0x80   ? 1
                             : b < 0xC2 ? 0
                             : b < 0xE0 ? 2
                             : b < 0xF0 ? 3
                             : b < 0xF5 ? 4
                                        : 0;
  if (length == 0 || length > s.size()) return 0;
  // The mask drops the length bits. For E2 82 AC it is 0x0F, leaving 2, and the loop's six-bit
  // steps build 0x82 and then 0x20AC.
  char32_t c = b & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(k) & 0x3F);
  }
  const char32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// Walks `text` character by character: `character` gets each valid one, `stray` each byte
// that does not start one (and a control character, so each caller escapes it its own way).
template <typename Character, typename Stray>
void eachCharacter(std::string_view text, Character character, Stray stray) {
  while (!text.empty()) {
    const std::size_t n = utf8Length(text);
    const unsigned char b = static_cast<unsigned char>(text[0]);
    if (n == 0 || b < 0x20 || b == 0x7F) {
      // The flag is true for a control character, false for a byte that is not UTF-8. Only one
      // byte is dropped, so a cut-short E2 82 gives two strays, and a good character after a bad
      // byte is still found.
      stray(b, n != 0);
      text.remove_prefix(1);
    } else {
      character(text.substr(0, n));
      text.remove_prefix(n);
    }
  }
}

std::string valueJson(const TraceValue& value) {
  struct Visitor {
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return number(v); }
    std::string operator()(const std::string& v) const { return jsonQuote(v); }
    std::string operator()(const std::vector<std::string>& v) const {
      std::string out = "[";
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += jsonQuote(v[i]);
      }
      return out + "]";
    }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

std::string jsonQuote(std::string_view text) {
  std::string out = "\"";
  eachCharacter(
      text,
      [&out](std::string_view c) {
        if (c == "\"" || c == "\\") out += '\\';
        out += c;
      },
      [&out](unsigned char b, bool control) {
        if (!control) {
          out += "\uFFFD";  // not UTF-8: the replacement character
          return;
        }
        switch (b) {
          case '\n':
            out += "\\n";
            break;
          case '\r':
            out += "\\r";
            break;
          case '\t':
            out += "\\t";
            break;
          default:
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", b);
            out += buf;
        }
      });
  return out + "\"";
}

std::string printable(std::string_view text, std::size_t maxBytes) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  std::size_t taken = 0;
  bool cut = false;
  eachCharacter(
      text,
      [&](std::string_view c) {
        // The limit counts input bytes, so a stray costs 1 though it prints as four characters.
        // Once `cut` is set nothing more is added, not even a shorter character that would fit.
        // With a limit of 3, "aé€" gives "aé…".
        if (cut || (taken += c.size()) > maxBytes) {
          cut = true;
          return;
        }
        out += c;
      },
      [&](unsigned char b, bool) {
        if (cut || (taken += 1) > maxBytes) {
          cut = true;
          return;
        }
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 15];
      });
  return cut ? out + "…" : out;
}

// The first field wins when a key is repeated. The pointer goes into `fields`, so it is good only
// until that vector changes or the event is destroyed.
const TraceValue* TraceEvent::find(std::string_view key) const {
  for (const TraceField& f : fields)
    if (f.key == key) return &f.value;
  return nullptr;
}

std::string TraceEvent::text(std::string_view key) const {
  const TraceValue* v = find(key);
  if (!v) return {};
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  return valueJson(*v);
}

bool TraceEvent::has(std::string_view key, std::string_view value) const {
  // text() gives an empty string for a missing field too; the find() test keeps has(key, "") false
  // in that case.
  return find(key) && text(key) == value;
}

std::string toJson(const TraceEvent& event) {
  std::string out = "{\"frame\":" + std::to_string(event.frame) +
                    ",\"t\":" + number(event.seconds) + ",\"ev\":" + jsonQuote(event.name);
  for (const TraceField& f : event.fields) out += "," + jsonQuote(f.key) + ":" + valueJson(f.value);
  return out + "}";
}

int Trace::subscribe(Subscriber subscriber) {
  std::lock_guard lock(mutex_);
  subscribers_.emplace_back(nextId_, std::move(subscriber));
  // nextId_ only goes up, so an id is not handed out again after unsubscribe().
  return nextId_++;
}

void Trace::unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

int Trace::writeJsonLines(std::ostream& out) {
  // `out` is held by reference and must outlive the subscription.
  return subscribe([&out](const TraceEvent& e) { out << toJson(e) << '\n' << std::flush; });
}

int Trace::writeJsonLines(std::function<void(const std::string&)> writeLine) {
  return subscribe(
      [writeLine = std::move(writeLine)](const TraceEvent& e) { writeLine(toJson(e) + '\n'); });
}

void Trace::emit(std::string name, std::vector<TraceField> fields) {
  TraceEvent event{frame_.load(), seconds_.load(), std::move(name), std::move(fields)};
  // Held while the subscribers run, so lines from two threads do not mix. mutex_ is not recursive:
  // a subscriber must not call subscribe() or unsubscribe() either.
  std::lock_guard lock(mutex_);
  for (auto& [id, subscriber] : subscribers_) subscriber(event);
}

void Trace::setClock(std::int64_t frame, double seconds) {
  frame_.store(frame);
  seconds_.store(seconds);
}

}  // namespace engine
