// jni_text: the plain-data side of talking to a JVM, with no JVM needed. Java strings are
// UTF-16; the engine's are UTF-8. The JNI's own "UTF" functions use a modified UTF-8 (NUL as
// two bytes, characters beyond U+FFFF as two 3-byte surrogates), so every string crosses the
// boundary as UTF-16 through these converters instead. Also: class paths to binary class
// names, and the JNI method signatures the host bridge can call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaiki_jni {

// UTF-8 to UTF-16. A byte that does not start a valid character becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);
// UTF-16 to UTF-8. A surrogate without its partner becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);

// "org/example/Host" (a JNI class path) to "org.example.Host", the name a class loader takes.
std::string binaryClassName(std::string_view classPath);

// The value kinds a host method may take and return.
enum class JniType { voidType, booleanType, intType, stringType };

struct JniSignature {
  std::vector<JniType> params;
  JniType result = JniType::voidType;
};

// The parameters and result of a method signature such as "(ILjava/lang/String;)Z", or
// nothing when it holds a type the bridge does not pass (or is not a signature at all).
std::optional<JniSignature> parseSignature(std::string_view signature);

}  // namespace kaiki_jni
