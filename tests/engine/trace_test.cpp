// The trace's JSON Lines stay JSON whatever an event holds (bytes that are not UTF-8, control
// characters, numbers that are not finite), and text of unknown origin is made printable.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/trace.h"

namespace {

// The UTF-8 form of U+FFFD, the replacement character.
const std::string fffd = "\xEF\xBF\xBD";
const char controls[] = "nul \0 bell \a esc \x1b del \x7f";
// The length comes from the array, less its terminator, because building from the pointer would
// stop at the NUL byte after "nul ".
const std::string withControls(controls, sizeof controls - 1);

// Turns an event into its JSON line and reads it back. Invalid JSON fails the expectation and
// gives a null value, so `parse` does not throw.
nlohmann::json parsed(const engine::TraceEvent& event) {
  const std::string line = engine::toJson(event);
  EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  return nlohmann::json::accept(line) ? nlohmann::json::parse(line) : nlohmann::json();
}

}  // namespace

TEST(TraceJson, AnyBytesGiveAValidStringWithEachStrayByteReplaced) {
  // Replacement goes byte by byte: a cut-off sequence of two bytes gives two replacement
  // characters, not one. In the last case the literal is split because the letter a is a hex digit
  // and would otherwise be read as part of the escape before it.
  const struct {
    std::string bytes;
    std::string shown;  // what a JSON reader gets back
  } cases[] = {
      {"plain", "plain"},
      {"quote \" backslash \\ slash /", "quote \" backslash \\ slash /"},
      {withControls, withControls},
      {"line\nfeed\r\ttab", "line\nfeed\r\ttab"},
      {"怪奇 😀", "怪奇 😀"},
      {"\xff", fffd},                                   // never a UTF-8 byte
      {"\x80\xbf", fffd + fffd},                        // continuations without a lead
      {"\xc0\xaf", fffd + fffd},                        // an overlong '/'
      {"\xe6\x80", fffd + fffd},                        // cut short
      {"\xed\xa0\x80", fffd + fffd + fffd},             // a surrogate
      {"\xf4\x90\x80\x80", fffd + fffd + fffd + fffd},  // beyond U+10FFFF
      {"ok\xe6\x80"
       "a",
       "ok" + fffd + fffd + "a"},  // a cut character, then more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // The same bytes serve as event name, field key, field value and list element, so each place
    // where text is written gets tested.
    const auto json =
        parsed({7, 0.1, c.bytes, {{c.bytes, c.bytes}, {"list", std::vector{c.bytes}}}});
    EXPECT_EQ(json["ev"], c.shown);
    EXPECT_EQ(json[c.shown], c.shown);
    EXPECT_EQ(json["list"][0], c.shown);
  }
}

TEST(TraceJson, NumbersThatAreNotFiniteAreNullAndTheRestKeepTheirValue) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The event's time is not a number either, so the `t` field is covered along with the ordinary
  // fields.
  const auto json = parsed({1,
                            nan,
                            "numbers",
                            {{"inf", inf},
                             {"minusInf", -inf},
                             {"nan", nan},
                             {"minusNan", -nan},
                             {"huge", 1e308},
                             {"tiny", 5e-324},
                             {"float", std::numeric_limits<float>::max()},
                             {"third", 1.0 / 3},
                             {"big", std::numeric_limits<long long>::min()}}});
  EXPECT_TRUE(json["t"].is_null());
  for (const char* key : {"inf", "minusInf", "nan", "minusNan"})
    EXPECT_TRUE(json[key].is_null()) << key;
  EXPECT_EQ(json["huge"].get<double>(), 1e308);
  EXPECT_EQ(json["tiny"].get<double>(), 0) << "below a microsecond, rounded as the clock is";
  EXPECT_EQ(json["float"].get<double>(), static_cast<double>(std::numeric_limits<float>::max()));
  // Fractions keep six decimals, which is also why 5e-324 above comes back as 0.
  EXPECT_EQ(json["third"].get<double>(), 0.333333);
  EXPECT_EQ(json["big"].get<long long>(), std::numeric_limits<long long>::min());
}

TEST(Printable, ShowsControlAndStrayBytesAsHexAndCutsOnACharacter) {
  // The limit counts bytes of the text. Each kana takes three, so a limit of 4 falls inside the
  // second one and the cut moves back to byte 3. Text that fits exactly, such as "abc" with 3,
  // gets no ellipsis.
  const struct {
    std::string text;
    std::size_t max;
    std::string shown;
  } cases[] = {
      {"plain words", 200, "plain words"},
      {"\x1b[31mred\a", 200, "\\x1b[31mred\\x07"},
      {"tab\tand\nfeed", 200, "tab\\x09and\\x0afeed"},
      {"\xff\xfe", 200, "\\xff\\xfe"},
      {"怪奇", 200, "怪奇"},
      {"abcdef", 3, "abc…"},
      {"あいう", 4, "あ…"},  // not inside い
      {"abc", 3, "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::printable(c.text, c.max), c.shown) << c.text;
}
