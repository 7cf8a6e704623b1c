// The library's one exported symbol: the JVM calls it when KaikiNative loads the library.
#include <jni.h>

#include <iostream>

#include "jni/jni_context.h"
#include "jni/jni_host.h"
#include "jni/native_entries.h"

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  JNIEnv* jni = static_cast<JNIEnv*>(env);
  if (!kaiki_jni::JniContext::init(vm, jni, kaiki_jni::platformClassPath)) {
    std::cerr << "kaiki: the library must be loaded by " << kaiki_jni::platformClassPath << "\n";
    return JNI_ERR;
  }
  return kaiki_jni::registerNatives(jni) ? JNI_VERSION_1_6 : JNI_ERR;
}
