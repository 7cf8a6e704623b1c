// The table of native methods against the Java class that declares them and against the
// game's own native methods, without a JVM: a method whose name or signature drifted from its
// Java declaration would make the library refuse to load.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/build_settings.h"
#include "jni/jni_host.h"
#include "jni/native_entries.h"

namespace {

// The words of `text` (letters, digits, underscores), in order.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      out.back() += c;
    } else if (!out.back().empty()) {
      out.emplace_back();
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// name → JNI signature of every native method declared in a Java source
// ("native RESULT NAME(TYPE name, …)").
std::map<std::string, std::string> javaNatives(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::map<std::string, std::string> types{{"void", "V"},
                                                 {"boolean", "Z"},
                                                 {"int", "I"},
                                                 {"float", "F"},
                                                 {"String", "Ljava/lang/String;"},
                                                 {"Object", "Ljava/lang/Object;"}};
  const std::string source = text.str();
  std::map<std::string, std::string> natives;
  for (auto at = source.find(" native "); at != std::string::npos;
       at = source.find(" native ", at + 1)) {
    const auto open = source.find('(', at);
    const auto close = source.find(')', open);
    const auto head = words(source.substr(at, open - at));  // native, result, name
    if (head.size() != 3 || close == std::string::npos) continue;
    std::string sig = "(";
    const auto params = words(source.substr(open + 1, close - open - 1));
    for (std::size_t i = 0; i + 1 < params.size(); i += 2) sig += types.at(params[i]);
    natives[head[2]] = sig + ")" + types.at(head[1]);
  }
  return natives;
}

const kaiki_jni::NativeClass& tableOf(const std::string& classPath) {
  for (const auto& c : kaiki_jni::nativeClasses())
    if (c.classPath == classPath) return c;
  throw std::runtime_error("no table for " + classPath);
}

}  // namespace

TEST(NativeTable, PlatformEntriesMatchTheirJavaDeclarations) {
  const auto declared = javaNatives(KAIKI_JAVA_SOURCE);
  ASSERT_GE(declared.size(), 12u) << "the Java source was not read";
  const kaiki_jni::NativeClass& platform = tableOf(kaiki_jni::platformClassPath);
  EXPECT_TRUE(platform.required);
  std::map<std::string, std::string> registered;
  for (const auto& m : platform.methods) {
    EXPECT_NE(m.function, nullptr) << m.name;
    EXPECT_TRUE(registered.emplace(m.name, m.signature).second) << "twice: " << m.name;
  }
  EXPECT_EQ(registered, declared);
  // The start-up entry takes the activity, the asset folder and the settings file.
  EXPECT_EQ(registered.at("start"), "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;)Z");
  EXPECT_EQ(registered.at("touchCancelled"), "(IFF)V");
}

TEST(NativeTable, TheHostActivitysThreeCommandsOnItsClassPath) {
  const kaiki_jni::NativeClass& host = tableOf(build_settings::hostClassPath);
  EXPECT_FALSE(host.required);  // a host that lacks one still gets the others
  std::map<std::string, std::string> registered;
  for (const auto& m : host.methods) {
    EXPECT_NE(m.function, nullptr) << m.name;
    registered[m.name] = m.signature;
  }
  EXPECT_EQ(registered, (std::map<std::string, std::string>{
                            {"logView", "()V"}, {"hiddeMessage", "()V"}, {"TitleBack", "()V"}}));
  EXPECT_EQ(kaiki_jni::nativeClasses().size(), 2u);
}
