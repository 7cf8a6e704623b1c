// Strings across the JNI boundary and the signatures the host bridge can call, without a JVM.
#include <gtest/gtest.h>

#include "jni/jni_text.h"

using kaiki_jni::JniType;

namespace {
struct TextRow {
  const char* what;
  // Owning strings carry their length, so a row can hold a NUL: taken from a bare literal the text
  // would end after the a, which is why that row passes the length 3 itself.
  std::string utf8;
  std::u16string utf16;
};
}  // namespace

TEST(JniText, Utf8AndUtf16BothWays) {
  const TextRow rows[] = {
      {"ASCII", "https://example.org/a?b=c", u"https://example.org/a?b=c"},
      {"empty", "", u""},
      {"a NUL inside stays one unit (modified UTF-8 would make it two bytes)",
       std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two and three bytes", "é怪奇", u"é怪奇"},
      {"beyond U+FFFF: a surrogate pair (modified UTF-8 would make it six bytes)",
       "\xF0\x9D\x92\xA6", u"\U0001D4A6"},
  };
  for (const TextRow& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(kaiki_jni::utf16FromUtf8(r.utf8), r.utf16);
    EXPECT_EQ(kaiki_jni::utf8FromUtf16(r.utf16), r.utf8);
  }
}

TEST(JniText, WhatIsNotTextBecomesTheReplacementCharacter) {
  // Each byte outside valid UTF-8 gives its own U+FFFD: the cut-off E6 80 gives two, not one for
  // the whole broken sequence. Rows are checked towards UTF-16 only, as U+FFFD no longer tells
  // which bytes it replaced.
  const TextRow rows[] = {
      {"a stray continuation byte", "a\x80z", u"a\uFFFDz"},
      {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut short at the end", "ok\xE6\x80", u"ok\uFFFD\uFFFD"},
  };
  for (const TextRow& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(kaiki_jni::utf16FromUtf8(r.utf8), r.utf16);
  }
  // A surrogate without its partner, from a Java string.
  EXPECT_EQ(kaiki_jni::utf8FromUtf16(u"a\xD835z"), "a\uFFFDz");
  // D835 and DCA6 are the halves of U+1D4A6 from the test above: 0x1D4A6 - 0x10000 = 0xD4A6, top
  // ten bits 0x35, low ten 0xA6. Apart, each becomes one U+FFFD, even at the end where no unit
  // follows.
  EXPECT_EQ(kaiki_jni::utf8FromUtf16(u"\xDCA6"), "\uFFFD");
  EXPECT_EQ(kaiki_jni::utf8FromUtf16(u"z\xD835"), "z\uFFFD");
}

TEST(JniText, ClassPathsBecomeBinaryNames) {
  EXPECT_EQ(kaiki_jni::binaryClassName("org/kaiki/game/AppActivity"), "org.kaiki.game.AppActivity");
  // Only the slash turns into a dot; the $ before a nested class stays.
  EXPECT_EQ(kaiki_jni::binaryClassName("a/Outer$Inner"), "a.Outer$Inner");
  EXPECT_EQ(kaiki_jni::binaryClassName("Host"), "Host");
}

TEST(JniText, SignaturesTheBridgeCanCall) {
  struct Row {
    const char* signature;
    std::vector<JniType> params;
    JniType result;
  };
  const Row calls[] = {
      {"(I)V", {JniType::intType}, JniType::voidType},
      {"(Ljava/lang/String;)V", {JniType::stringType}, JniType::voidType},
      {"()Z", {}, JniType::booleanType},
      {"()V", {}, JniType::voidType},
      {"(ZILjava/lang/String;)I",
       {JniType::booleanType, JniType::intType, JniType::stringType},
       JniType::intType},
      {"()Ljava/lang/String;", {}, JniType::stringType},
  };
  for (const Row& r : calls) {
    SCOPED_TRACE(r.signature);
    const auto sig = kaiki_jni::parseSignature(r.signature);
    // Fatal, since the next lines dereference sig.
    ASSERT_TRUE(sig);
    EXPECT_EQ(sig->params, r.params);
    EXPECT_EQ(sig->result, r.result);
  }
  // Malformed or unsupported: a missing parenthesis or result, J or Object as a type, void as a
  // parameter, an array, text after the result, a class name without its semicolon.
  for (const char* refused : {"", "I)V", "(I", "(I)", "(J)V", "(V)V", "(Ljava/lang/Object;)V",
                              "(I)VV", "([I)V", "(Ljava/lang/String)V"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(kaiki_jni::parseSignature(refused));
  }
}
