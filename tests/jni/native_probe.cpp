// The test library libkaiki_jni_probe.so: the JNI host backend driven from a thread the JVM
// did not start, which nothing in the game does, so that the attachment and the class lookup
// through the saved loader are exercised in a real JVM.
#include <jni.h>

#include <iostream>
#include <thread>

#include "engine/host_bridge.h"
#include "engine/trace.h"
#include "jni/jni_context.h"
#include "jni/jni_host.h"

namespace {

// Calls the static method `name` of `classPath` `times` times, with `arg` as an int for "(I)V"
// (when it is a number) or else as a string.
jboolean callFromNativeThread(JNIEnv* env, jclass, jstring classPath, jstring name,
                              jstring signature, jstring arg, jint times) {
  const std::string path = kaiki_jni::stringText(env, classPath);
  const std::string method = kaiki_jni::stringText(env, name);
  const std::string sig = kaiki_jni::stringText(env, signature);
  const std::string text = kaiki_jni::stringText(env, arg);
  // A string where an int is wanted tries the bridge's own check of the arguments.
  const bool number = !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos;
  const engine::HostValue value =
      sig == "(I)V" && number ? engine::HostValue(std::stoi(text)) : engine::HostValue(text);
  bool ok = true;
  std::thread([&] {
    engine::Trace trace;
    kaiki_jni::JniHost host;
    engine::HostBridge bridge(host, trace);
    for (jint i = 0; i < times && ok; ++i) {
      auto m = bridge.findStaticMethod(path, method, sig);
      if (m) bridge.call(*m, {value});
      ok = m.has_value();
    }
    ok = ok && host.openClassRefs() == 0;
  }).join();
  return ok ? JNI_TRUE : JNI_FALSE;
}

void logFromNativeThread(JNIEnv* env, jclass, jstring platformClass, jstring tag, jstring text) {
  const std::string cls = kaiki_jni::stringText(env, platformClass);
  const std::string t = kaiki_jni::stringText(env, tag);
  const std::string line = kaiki_jni::stringText(env, text);
  std::thread([&] { kaiki_jni::JniHost(cls).writeLog(t, line); }).join();
  std::cerr.flush();
}

}  // namespace

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  JNIEnv* jni = static_cast<JNIEnv*>(env);
  constexpr const char* probeClass = "org/kaiki/test/NativeProbe";
  if (!kaiki_jni::JniContext::init(vm, jni, probeClass)) return JNI_ERR;
  const JNINativeMethod methods[] = {
      {const_cast<char*>("callFromNativeThread"),
       const_cast<char*>(
           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)Z"),
       reinterpret_cast<void*>(&callFromNativeThread)},
      {const_cast<char*>("logFromNativeThread"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&logFromNativeThread)},
  };
  kaiki_jni::LocalRef cls(jni, kaiki_jni::JniContext::findClass(jni, probeClass));
  if (!cls || jni->RegisterNatives(cls.get(), methods, 2) != JNI_OK) return JNI_ERR;
  return JNI_VERSION_1_6;
}
