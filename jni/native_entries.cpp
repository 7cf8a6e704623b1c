/*
 * Connects Java's native methods to the one game session of the process. The entry template turns
 * a C++ function into a table row, nativeClasses collects the rows, and registerNatives hands them
 * to the JVM. At run time a platform call passes through mainLoopSession, which yields the session
 * only on the thread that owns it, and then forwards to that session. The host's commands skip
 * that check and go straight to the slot. Apart from the slot, the only shared state is the last
 * surface size, guarded by its own mutex.
 */
#include "jni/native_entries.h"

#include <iostream>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "host/build_settings.h"
#include "jni/game_session.h"
#include "jni/jni_context.h"
#include "jni/jni_host.h"

namespace kaiki_jni {

namespace {

// ---- signatures from C++ types

template <typename T>
constexpr const char* descriptor() {
  if constexpr (std::is_same_v<T, void>) {
    return "V";
  } else if constexpr (std::is_same_v<T, jboolean>) {
    return "Z";
  } else if constexpr (std::is_same_v<T, jint>) {
    return "I";
  } else if constexpr (std::is_same_v<T, jfloat>) {
    return "F";
  } else if constexpr (std::is_same_v<T, jstring>) {
    return "Ljava/lang/String;";
  } else if constexpr (std::is_same_v<T, jobject>) {
    return "Ljava/lang/Object;";
  } else {
    // The condition depends on T, so it fails only when a function with a type not listed above is
    // put in the table.
    static_assert(!sizeof(T*), "a parameter type without a JNI descriptor");
  }
}

// `Self` is jclass for a static method, jobject for an instance method.
template <typename R, typename Self, typename... Args>
NativeMethod entry(const char* name, R (*fn)(JNIEnv*, Self, Args...)) {
  // The environment and Self are left out, as JNI signatures cover only the declared parameters. A
  // jobject parameter becomes plain Object, so the Java declaration of start must say Object for
  // its activity too.
  std::string sig = "(";
  ((sig += descriptor<Args>()), ...);
  sig += ")";
  sig += descriptor<R>();
  return {name, sig, reinterpret_cast<void*>(fn)};
}

// ---- the one game of the process

// Never destroyed: at process exit the JVM's threads may still call in.
SessionSlot& slot() {
  // The local static is initialised once, even when several threads make the first call together.
  static SessionSlot* s = new SessionSlot;
  return *s;
}

// The surface size last given, kept for a game started after it.
std::mutex surfaceMutex;
std::optional<std::pair<int, int>> lastSurface;

// The session of the calling thread, or nullptr: no game runs (the call does nothing), or it
// runs on another thread (the call throws IllegalStateException).
GameSession* mainLoopSession(JNIEnv* env, const char* entryName) {
  bool otherThread = false;
  GameSession* session = slot().forThisThread(&otherThread);
  if (otherThread) {
    LocalRef failure(env, env->FindClass("java/lang/IllegalStateException"));
    const std::string why = std::string("KaikiNative.") + entryName +
                            " called on a thread other than the one that started the game";
    // ThrowNew only leaves the exception pending; Java sees it when the native method returns.
    // Callers therefore do nothing more once they get nullptr.
    if (failure) env->ThrowNew(failure.get(), why.c_str());
  }
  return session;
}

// ---- platform entries (KaikiNative)

jboolean start(JNIEnv* env, jclass, jobject /*activity: the host calls are static*/, jstring assets,
               jstring settingsFile) {
  SessionOptions options;
  options.assets = stringText(env, assets);
  // A null settings file keeps the default of SessionOptions.
  if (settingsFile) options.settingsFile = stringText(env, settingsFile);
  options.warn = [](const std::string& line) { platformLog("kaiki", line); };
  std::optional<std::pair<int, int>> surface;
  {
    // Copied out so that the mutex is not held while the game starts.
    std::lock_guard lock(surfaceMutex);
    surface = lastSurface;
  }
  const auto failure = slot().start([&](std::string& error) {
    auto session = GameSession::start(std::make_unique<JniHost>(), options, error);
    // A size reported before the start would otherwise be lost, since surfaceSize had no session
    // to give it to.
    if (session && surface) session->setSurfaceSize(surface->first, surface->second);
    return session;
  });
  // Java receives only false, so the reason has to be logged here.
  if (failure) platformLog("kaiki", "the game cannot start: " + *failure);
  return failure ? JNI_FALSE : JNI_TRUE;
}

void stop(JNIEnv* env, jclass) {
  if (mainLoopSession(env, "stop")) slot().stop();
}

void surfaceSize(JNIEnv* env, jclass, jint width, jint height) {
  // An empty or negative size is dropped before it can replace the last usable one.
  if (width <= 0 || height <= 0) return;
  {
    std::lock_guard lock(surfaceMutex);
    // Saved before the session is looked up, so the size is kept even when no game runs yet.
    lastSurface = std::pair(width, height);
  }
  if (GameSession* s = mainLoopSession(env, "surfaceSize")) s->setSurfaceSize(width, height);
}

void frame(JNIEnv* env, jclass) {
  if (GameSession* s = mainLoopSession(env, "frame")) s->frame();
}

// The phase is a template argument because the Java call carries none; each phase becomes a
// function of its own with the same signature.
template <engine::TouchPhase phase>
void touch(JNIEnv* env, jclass, jint id, jfloat x, jfloat y) {
  if (GameSession* s = mainLoopSession(env, "touch")) s->touch(phase, id, x, y);
}

void keyReleased(JNIEnv* env, jclass, jint code) {
  if (GameSession* s = mainLoopSession(env, "keyReleased")) s->keyReleased(code);
}

void pause(JNIEnv* env, jclass) {
  if (GameSession* s = mainLoopSession(env, "pause")) s->pause();
}

void resume(JNIEnv* env, jclass) {
  if (GameSession* s = mainLoopSession(env, "resume")) s->resume();
}

void linkFollowed(JNIEnv* env, jclass, jstring url) {
  if (GameSession* s = mainLoopSession(env, "linkFollowed")) s->linkFollowed(stringText(env, url));
}

// ---- the host activity's native methods: the host's commands, from any thread

constexpr const char* hostCommands[] = {"logView", "hiddeMessage", "TitleBack"};

// The JVM does not tell a native function which name it was called by, so each command needs its
// own instance, with the index built in.
template <std::size_t index>
void hostCommand(JNIEnv*, jobject) {
  slot().callNative(hostCommands[index]);
}

}  // namespace

const std::vector<NativeClass>& nativeClasses() {
  using engine::TouchPhase;
  // Built on the first call and kept for the life of the process, which keeps the strings
  // registerNatives points into alive.
  static const std::vector<NativeClass> classes{
      {platformClassPath,
       true,
       {entry("start", &start), entry("stop", &stop), entry("surfaceSize", &surfaceSize),
        entry("frame", &frame), entry("touchBegan", &touch<TouchPhase::began>),
        entry("touchMoved", &touch<TouchPhase::moved>),
        entry("touchEnded", &touch<TouchPhase::ended>),
        entry("touchCancelled", &touch<TouchPhase::cancelled>), entry("keyReleased", &keyReleased),
        entry("pause", &pause), entry("resume", &resume), entry("linkFollowed", &linkFollowed)}},
      {build_settings::hostClassPath,
       false,
       {entry(hostCommands[0], &hostCommand<0>), entry(hostCommands[1], &hostCommand<1>),
        entry(hostCommands[2], &hostCommand<2>)}},
  };
  return classes;
}

bool registerNatives(JNIEnv* env) {
  bool complete = true;
  for (const NativeClass& c : nativeClasses()) {
    LocalRef cls(env, JniContext::findClass(env, c.classPath));
    if (!cls) {
      std::cerr << "kaiki: no class " << c.classPath << "; its native methods are not registered\n";
      // A missing optional class leaves the result as it was; a missing required one makes it
      // false, yet the loop goes on so that every gap is reported.
      complete = complete && !c.required;
      continue;
    }
    // One at a time, so that a method the class lacks leaves the others registered.
    for (const NativeMethod& m : c.methods) {
      const JNINativeMethod method{const_cast<char*>(m.name.c_str()),
                                   const_cast<char*>(m.signature.c_str()), m.function};
      if (env->RegisterNatives(cls.get(), &method, 1) == JNI_OK) continue;
      // A failed registration can leave a Java exception pending, which must be cleared before
      // further JNI calls.
      clearException(env);
      std::cerr << "kaiki: " << c.classPath << " has no native method " << m.name << m.signature
                << "; not registered\n";
      complete = complete && !c.required;
    }
  }
  return complete;
}

}  // namespace kaiki_jni
