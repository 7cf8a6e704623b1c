// native_entries: every native method the library implements, as one table registered by name
// with RegisterNatives in JNI_OnLoad (no symbol but JNI_OnLoad is exported).
//
// On our class org.kaiki.engine.KaikiNative (static methods; all must register, or the library
// refuses to load): start, stop, surfaceSize, frame, touchBegan/Moved/Ended/Cancelled,
// keyReleased, pause, resume, linkFollowed. They run on the host's main loop thread: the one
// that called start; a call from another thread while the game runs throws
// IllegalStateException, and a call while no game runs does nothing.
//
// On the host activity (the build setting's class path): logView, hiddeMessage, TitleBack,
// from any thread. A host class that lacks one of them, or is not there at load time, has that
// method left out, with a note on standard error.
//
// Each signature is derived from the C++ function's parameter types, so the table cannot
// disagree with the functions it points to.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace kaiki_jni {

struct NativeMethod {
  std::string name;
  std::string signature;  // JNI form, e.g. "(IFF)V"
  void* function;
};

struct NativeClass {
  std::string classPath;
  bool required;  // the library does not load when one of its methods does not register
  std::vector<NativeMethod> methods;
};

// The platform class first, then the host activity.
const std::vector<NativeClass>& nativeClasses();

// Registers the table; false (with a note on standard error) when a required method could not
// be registered. Needs JniContext::init first.
bool registerNatives(JNIEnv* env);

}  // namespace kaiki_jni
