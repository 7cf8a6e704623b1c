/*
 * Carries out the engine's host calls through JNI. findClass gives the engine a number for a class
 * and keeps a global reference under it in classes_, guarded by mutex_; later calls turn the
 * number back into the class until releaseClass drops it. callStaticMethod parses the signature,
 * converts the arguments with toJValues and calls through callWith. Message boxes and log lines
 * take a shorter path, callStrings, which needs no stored class and falls back to standard error.
 */
#include "jni/jni_host.h"

#include <iostream>

#include "jni/jni_context.h"
#include "jni/jni_text.h"

namespace kaiki_jni {

namespace {

// The Java strings made for one call's arguments, deleted after the call.
struct StringArgs {
  JNIEnv* env;
  std::vector<jstring> refs;
  ~StringArgs() {
    for (jstring s : refs) env->DeleteLocalRef(s);
  }
};

// The argument values as the JNI takes them, or false when they do not fit the parameters.
bool toJValues(JNIEnv* env, const JniSignature& sig, const std::vector<engine::HostValue>& args,
               std::vector<jvalue>& out, StringArgs& strings) {
  // Checked first, so the loop can index the parameters and arguments together.
  if (args.size() != sig.params.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    jvalue v{};
    const engine::HostValue& a = args[i];
    switch (sig.params[i]) {
      case JniType::intType:
        // Types must match exactly: for "(I)V" an int passes, while a bool or a string is refused
        // and no call is made.
        if (!std::holds_alternative<int>(a)) return false;
        v.i = std::get<int>(a);
        break;
      case JniType::booleanType:
        if (!std::holds_alternative<bool>(a)) return false;
        v.z = std::get<bool>(a) ? JNI_TRUE : JNI_FALSE;
        break;
      case JniType::stringType:
        if (!std::holds_alternative<std::string>(a)) return false;
        v.l = newString(env, std::get<std::string>(a));
        // Null means the Java string could not be made. Strings made for earlier arguments are
        // already in refs, so the caller's StringArgs still deletes them.
        if (!v.l) return false;
        strings.refs.push_back(static_cast<jstring>(v.l));
        break;
      case JniType::voidType:
        // void is a result type only, never a parameter.
        return false;
    }
    out.push_back(v);
  }
  return true;
}

engine::HostValue callWith(JNIEnv* env, jclass cls, jmethodID method, JniType result,
                           const jvalue* args) {
  switch (result) {
    case JniType::booleanType: {
      const jboolean b = env->CallStaticBooleanMethodA(cls, method, args);
      // After a Java exception the returned value means nothing, so it is dropped for an empty
      // one. The exception is printed and cleared, since most JNI calls are not allowed while one
      // is pending.
      if (clearException(env, true)) return std::monostate{};
      return b == JNI_TRUE;
    }
    case JniType::intType: {
      const jint i = env->CallStaticIntMethodA(cls, method, args);
      if (clearException(env, true)) return std::monostate{};
      return static_cast<int>(i);
    }
    case JniType::stringType: {
      // Owned before the exception check, so every way out releases the reference; a null string
      // comes back as "".
      LocalRef s(env, static_cast<jstring>(env->CallStaticObjectMethodA(cls, method, args)));
      if (clearException(env, true)) return std::monostate{};
      return stringText(env, s.get());
    }
    case JniType::voidType:
      env->CallStaticVoidMethodA(cls, method, args);
      clearException(env, true);
      return std::monostate{};
  }
  return std::monostate{};
}

// Calls the static method `name`, taking two strings, of the class at `classPath`; false when
// there is no such class or method.
bool callStrings(const std::string& classPath, const char* name, const std::string& first,
                 const std::string& second) {
  JNIEnv* env = JniContext::env();
  if (!env) return false;
  LocalRef cls(env, JniContext::findClass(env, classPath));
  if (!cls) return false;
  const jmethodID method =
      env->GetStaticMethodID(cls.get(), name, "(Ljava/lang/String;Ljava/lang/String;)V");
  if (!method) {
    clearException(env);
    return false;
  }
  // Declared before the call and destroyed after it, so both strings live as long as Java uses
  // them.
  StringArgs strings{env, {newString(env, first), newString(env, second)}};
  const jvalue args[2] = {{.l = strings.refs[0]}, {.l = strings.refs[1]}};
  // An exception thrown by the Java method is printed and cleared here, and the result is still
  // true: false tells the caller only that the method was not reached.
  callWith(env, cls.get(), method, JniType::voidType, args);
  return true;
}

}  // namespace

JniHost::~JniHost() {
  JNIEnv* env = JniContext::env();
  std::lock_guard lock(mutex_);
  // Releases the classes that were never given back through releaseClass; without an environment
  // there is no way to delete them.
  if (env)
    for (const auto& [ref, cls] : classes_) env->DeleteGlobalRef(cls);
}

int JniHost::findClass(const std::string& classPath) {
  JNIEnv* env = JniContext::env();
  // 0 is the answer for each failure: no environment, no such class, or no global reference.
  if (!env) return 0;
  LocalRef local(env, JniContext::findClass(env, classPath));
  if (!local) return 0;
  // Global, so the reference stays good whichever thread or native frame uses it.
  const jclass global = static_cast<jclass>(env->NewGlobalRef(local.get()));
  if (!global) return 0;
  std::lock_guard lock(mutex_);
  // Numbers only count up and are not reused after a release, so an old number does not come to
  // mean a newer class.
  const int ref = nextRef_++;
  classes_[ref] = global;
  return ref;
}

void JniHost::releaseClass(int classRef) {
  jclass cls = nullptr;
  {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(classRef);
    if (it == classes_.end()) return;
    cls = it->second;
    // Taken out under the lock, so of two releases of the same number only one deletes the
    // reference; the other finds nothing and returns.
    classes_.erase(it);
  }
  if (JNIEnv* env = JniContext::env()) env->DeleteGlobalRef(cls);
}

jclass JniHost::classOf(int classRef) const {
  std::lock_guard lock(mutex_);
  auto it = classes_.find(classRef);
  // The reference stays owned by the map and is good only until releaseClass is called for this
  // number.
  return it == classes_.end() ? nullptr : it->second;
}

std::size_t JniHost::openClassRefs() const {
  std::lock_guard lock(mutex_);
  return classes_.size();
}

bool JniHost::hasStaticMethod(int classRef, const std::string& name, const std::string& signature) {
  JNIEnv* env = JniContext::env();
  const jclass cls = classOf(classRef);
  if (!env || !cls) return false;
  if (env->GetStaticMethodID(cls, name.c_str(), signature.c_str())) return true;
  // It must be cleared even though the answer is a plain false, or it would surface in the next
  // JNI call.
  clearException(env);  // NoSuchMethodError: the host has no such method
  return false;
}

engine::HostValue JniHost::callStaticMethod(int classRef, const std::string& name,
                                            const std::string& signature,
                                            const std::vector<engine::HostValue>& args) {
  JNIEnv* env = JniContext::env();
  const jclass cls = classOf(classRef);
  if (!env || !cls) return std::monostate{};
  const auto sig = parseSignature(signature);
  std::vector<jvalue> values;
  // Lives to the end of the function, because values holds the same references without owning
  // them.
  StringArgs strings{env, {}};
  if (!sig || !toJValues(env, *sig, args, values, strings)) {
    platformLog("kaiki", "host method " + name + signature +
                             " not called: its arguments do not fit the signature");
    return std::monostate{};
  }
  // Looked up again on each call, as no method ids are kept between hasStaticMethod and here.
  const jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
  if (!method) {
    clearException(env);
    return std::monostate{};
  }
  return callWith(env, cls, method, sig->result, values.data());
}

void JniHost::showMessageBox(const std::string& message, const std::string& title) {
  if (!callStrings(platformClass_, "messageBox", message, title))
    std::cerr << "kaiki: no host to show the message box \"" << message << "\" (" << title << ")\n";
}

void JniHost::writeLog(const std::string& tag, const std::string& text) {
  if (!callStrings(platformClass_, "log", tag, text)) std::cerr << tag << ": " << text << '\n';
}

// Uses a temporary host, since writing a log line needs no class numbers from an existing one.
void platformLog(const std::string& tag, const std::string& text) { JniHost().writeLog(tag, text); }

}  // namespace kaiki_jni
