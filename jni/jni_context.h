// jni_context: the JVM the library was loaded into, and the class loader of the class that
// loaded it, saved once in JNI_OnLoad. Classes are always found through that loader: FindClass
// on a thread the JVM did not start sees only the system class loader, which does not know
// the app's classes. A thread the JVM did not start is attached on its first call (as a daemon,
// so it never holds up the JVM's exit) and detached when it ends. Knows nothing of the engine.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace kaiki_jni {

class JniContext {
 public:
  // From JNI_OnLoad: saves `vm` and the class loader of `anchorClassPath`, a class of the
  // library's own loader (FindClass in JNI_OnLoad sees that loader). False, with the
  // exception cleared, when the class cannot be found.
  static bool init(JavaVM* vm, JNIEnv* env, const char* anchorClassPath);

  // This thread's environment, attaching a thread the JVM did not start; nullptr before init
  // or when the JVM refuses to attach it.
  static JNIEnv* env();

  // A local reference to the class at `classPath` ("org/example/Host"), loaded by the saved
  // loader, or nullptr, with the pending exception cleared, when there is no such class.
  static jclass findClass(JNIEnv* env, std::string_view classPath);

  // The name a thread the library attaches carries in the JVM.
  static constexpr const char* attachedThreadName = "kaiki-native";
};

// A Java string with the text of `utf8` (a local reference; nullptr if the JVM is out of
// memory, the exception cleared).
jstring newString(JNIEnv* env, std::string_view utf8);
// The text of a Java string as UTF-8; "" for null.
std::string stringText(JNIEnv* env, jstring text);

// Clears a pending exception; true if there was one. With `describe`, prints it first (the
// JVM's own report on standard error).
bool clearException(JNIEnv* env, bool describe = false);

// Deletes a local reference when it goes out of scope: every reference a call makes is
// released after that call, so a long native loop (or an attached thread, which has no Java
// frame to pop) never piles them up.
template <typename T>
class LocalRef {
 public:
  LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  JNIEnv* env_;
  T ref_;
};

}  // namespace kaiki_jni
