// jni_host: the host bridge's backend in a JVM. A class is found by its class path through the
// class loader saved at load time and held as a global reference until the bridge releases it;
// a static method is looked up by name and JNI signature and called with ints, booleans and
// strings. Each call deletes the local references it made. A lookup that fails clears the
// Java exception it raised and reports nothing found; an exception thrown by a host method is
// printed and cleared, so the game goes on as if the call had returned. Usable from any
// thread: a thread the JVM did not start is attached first.
//
// The platform log and the message box go to static methods of our own Java class
// (platformClassPath): log(String tag, String text) and messageBox(String message, String
// title). When that class or method is missing, the line goes to standard error.
#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/host_bridge.h"

namespace kaiki_jni {

// Our Java class: the platform entries the host calls, and where the log and message box go.
inline constexpr const char* platformClassPath = "org/kaiki/engine/KaikiNative";

class JniHost : public engine::HostBackend {
 public:
  explicit JniHost(std::string platformClass = platformClassPath)
      : platformClass_(std::move(platformClass)) {}
  ~JniHost() override;

  int findClass(const std::string& classPath) override;
  void releaseClass(int classRef) override;
  bool hasStaticMethod(int classRef, const std::string& name,
                       const std::string& signature) override;
  engine::HostValue callStaticMethod(int classRef, const std::string& name,
                                     const std::string& signature,
                                     const std::vector<engine::HostValue>& args) override;
  void showMessageBox(const std::string& message, const std::string& title) override;
  void writeLog(const std::string& tag, const std::string& text) override;

  // Class references handed out and not yet released.
  std::size_t openClassRefs() const;

 private:
  jclass classOf(int classRef) const;
  // Calls a static (String, String) method of the platform class; false if it has none.
  bool callPlatform(const char* name, const std::string& first, const std::string& second);

  std::string platformClass_;
  mutable std::mutex mutex_;  // the bridge may be used from the host's threads too
  std::map<int, jclass> classes_;
  int nextRef_ = 1;
};

// Writes a line to the platform log of a library-level notice (not the game's): through the
// platform class when it can, else to standard error.
void platformLog(const std::string& tag, const std::string& text);

}  // namespace kaiki_jni
