/*
 * Converts text between UTF-8 and UTF-16 and takes JNI method signatures apart into types. Both
 * converters go by way of a code point: decodeOne reads one from UTF-8, appendUtf8 writes one, and
 * malformed input becomes U+FFFD instead of failing the call. parseSignature eats its input from
 * the front, one typeAt match after another, and returns nothing as soon as a piece does not
 * match. The functions work on their arguments and constants alone, so they share no state.
 */
#include "jni/jni_text.h"

#include <array>

namespace kaiki_jni {

namespace {

constexpr char16_t replacement = 0xFFFD;

// The character at the start of `text` and its length in bytes; length 0 when the first byte
// does not start a well-formed character (overlong forms and encoded surrogates included).
std::pair<char32_t, std::size_t> decodeOne(std::string_view text) {
  // The text must not be empty: the lead byte is read without a check, and the loop in
  // utf16FromUtf8 guarantees it.
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  // C0 and C1 could only begin overlong two-byte forms, and F5 upward would pass U+10FFFF, so
  // these get no length.
  if (lead >= 0xC2 && lead < 0xE0) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4, c = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || text.size() < length) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (at(i) & 0x3F);
  }
  // The byte patterns alone still admit E0 80 80 (value 0, below 0x800), ED A0 80 (the surrogate
  // D800) and F4 90 80 80 (0x110000).
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, length};
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool isLow(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

struct TypeName {
  JniType type;
  std::string_view descriptor;
};
constexpr std::array<TypeName, 4> typeNames{{{JniType::voidType, "V"},
                                             {JniType::booleanType, "Z"},
                                             {JniType::intType, "I"},
                                             {JniType::stringType, "Ljava/lang/String;"}}};

// The type whose descriptor starts `text`, and the descriptor's length.
std::optional<std::pair<JniType, std::size_t>> typeAt(std::string_view text) {
  for (const TypeName& t : typeNames)
    if (text.starts_with(t.descriptor)) return std::pair(t.type, t.descriptor.size());
  return std::nullopt;
}

}  // namespace

std::u16string utf16FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto [c, length] = decodeOne(text);
    if (length == 0) {
      out += replacement;
      // Only one byte is skipped, so a cut-off E2 82 yields two replacements, and a valid
      // character right after a bad byte is still read.
      text.remove_prefix(1);
      continue;
    }
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 less 0x10000 is 0xF600: the upper bits, 0x3D, give D83D and the lower ten, 0x200,
      // give DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (isHigh(u) && i + 1 < text.size() && isLow(text[i + 1])) {
      appendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else {
      appendUtf8(out, isHigh(u) || isLow(u) ? replacement : u);
    }
  }
  return out;
}

std::string binaryClassName(std::string_view classPath) {
  std::string name(classPath);
  for (char& c : name)
    if (c == '/') c = '.';
  return name;
}

std::optional<JniSignature> parseSignature(std::string_view signature) {
  if (!signature.starts_with('(')) return std::nullopt;
  signature.remove_prefix(1);
  JniSignature parsed;
  while (!signature.starts_with(')')) {
    const auto type = typeAt(signature);
    // The table holds void for results, so it is turned away here as a parameter. Input that ends
    // before the closing bracket also stops here, since no descriptor matches empty text.
    if (!type || type->first == JniType::voidType) return std::nullopt;
    parsed.params.push_back(type->first);
    signature.remove_prefix(type->second);
  }
  signature.remove_prefix(1);
  const auto result = typeAt(signature);
  // The result must use up what is left: "()VI" fails because V covers one of two characters.
  if (!result || result->second != signature.size()) return std::nullopt;
  parsed.result = result->first;
  return parsed;
}

}  // namespace kaiki_jni
