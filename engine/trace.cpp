#include "engine/trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {

std::string number(double v) {
  // Clock values are frame counts over 60: keep microseconds so the output is short and stable.
  const double rounded = std::round(v * 1e6) / 1e6;
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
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
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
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
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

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
  return nextId_++;
}

void Trace::unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

int Trace::writeJsonLines(std::ostream& out) {
  return subscribe([&out](const TraceEvent& e) { out << toJson(e) << '\n' << std::flush; });
}

void Trace::emit(std::string name, std::vector<TraceField> fields) {
  TraceEvent event{frame_.load(), seconds_.load(), std::move(name), std::move(fields)};
  std::lock_guard lock(mutex_);
  for (auto& [id, subscriber] : subscribers_) subscriber(event);
}

void Trace::setClock(std::int64_t frame, double seconds) {
  frame_.store(frame);
  seconds_.store(seconds);
}

}  // namespace engine
