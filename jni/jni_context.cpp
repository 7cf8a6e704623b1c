/*
 * Gives the rest of the library a JNI environment and classes on whatever thread it runs. init
 * saves the VM, the loader and the loadClass method, and must succeed before env or findClass can
 * give anything. findClass then asks the saved loader, with newString making the name and
 * clearException leaving the thread fit for further JNI calls.
 */
#include "jni/jni_context.h"

#include "jni/jni_text.h"

namespace kaiki_jni {

namespace {

// Written once in JNI_OnLoad, before any call of the library can run on another thread.
JavaVM* savedVm = nullptr;
jobject savedLoader = nullptr;  // global reference
jmethodID loadClassMethod = nullptr;

// Detaches, when the thread ends, a thread this library attached.
struct Attachment {
  // Stays false on threads the JVM already knew, which must not be detached here.
  bool attached = false;
  ~Attachment() {
    if (attached && savedVm) savedVm->DetachCurrentThread();
  }
};
thread_local Attachment attachment;

}  // namespace

bool JniContext::init(JavaVM* vm, JNIEnv* env, const char* anchorClassPath) {
  LocalRef anchor(env, env->FindClass(anchorClassPath));
  if (!anchor) {
    clearException(env);
    return false;
  }
  // getClassLoader belongs to java.lang.Class and loadClass to java.lang.ClassLoader, so each
  // method is looked up on its own class.
  LocalRef classClass(env, env->FindClass("java/lang/Class"));
  LocalRef loaderClass(env, env->FindClass("java/lang/ClassLoader"));
  if (!classClass || !loaderClass) {
    clearException(env);
    return false;
  }
  const jmethodID getLoader =
      env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
  loadClassMethod =
      env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  if (!getLoader || !loadClassMethod) {
    clearException(env);
    return false;
  }
  LocalRef loader(env, env->CallObjectMethod(anchor.get(), getLoader));
  // The bootstrap loader is reported as null; there is nothing to load through then.
  if (clearException(env) || !loader) return false;
  // A local reference would die when JNI_OnLoad returns; the global one serves later calls and
  // other threads.
  savedLoader = env->NewGlobalRef(loader.get());
  savedVm = vm;
  return savedLoader != nullptr;
}

JNIEnv* JniContext::env() {
  if (!savedVm) return nullptr;
  void* env = nullptr;
  const jint state = savedVm->GetEnv(&env, JNI_VERSION_1_6);
  if (state == JNI_OK) return static_cast<JNIEnv*>(env);
  // Only a detached thread can be helped by attaching; another state, such as an unsupported
  // version, ends here.
  if (state != JNI_EDETACHED) return nullptr;
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>(attachedThreadName), nullptr};
  if (savedVm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK) return nullptr;
  attachment.attached = true;
  return static_cast<JNIEnv*>(env);
}

jclass JniContext::findClass(JNIEnv* env, std::string_view classPath) {
  if (!savedLoader) return nullptr;
  // loadClass takes the dotted name, unlike FindClass with its slashes.
  LocalRef name(env, newString(env, binaryClassName(classPath)));
  if (!name) return nullptr;
  jobject found = env->CallObjectMethod(savedLoader, loadClassMethod, name.get());
  if (clearException(env)) return nullptr;
  return static_cast<jclass>(found);
}

jstring newString(JNIEnv* env, std::string_view utf8) {
  const std::u16string units = utf16FromUtf8(utf8);
  static_assert(sizeof(jchar) == sizeof(char16_t));
  // NewString takes UTF-16 units. NewStringUTF would expect modified UTF-8, which encodes
  // characters beyond U+FFFF differently from standard UTF-8.
  jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                             static_cast<jsize>(units.size()));
  if (clearException(env)) return nullptr;
  return s;
}

std::string stringText(JNIEnv* env, jstring text) {
  if (!text) return "";
  // Counts UTF-16 units, not characters: an emoji stored as a surrogate pair counts as 2.
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  if (clearException(env)) return "";
  return utf8FromUtf16(units);
}

bool clearException(JNIEnv* env, bool describe) {
  if (!env->ExceptionCheck()) return false;
  if (describe) env->ExceptionDescribe();
  env->ExceptionClear();
  return true;
}

}  // namespace kaiki_jni
