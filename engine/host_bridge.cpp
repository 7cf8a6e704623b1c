/*
 * Passes calls between the game and the host backend, emitting a trace event before each call it
 * passes on. Towards the host, findStaticMethod gives a HostMethod that holds the class reference,
 * and call uses it while it lives. In the other direction, callNative runs a function stored by
 * registerNative, on the thread that calls it. nativesMutex_ guards only the map of those
 * functions.
 */
#include "engine/host_bridge.h"

#include "engine/trace.h"

namespace engine {

std::string hostValueText(const HostValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  return "";
}

HostMethod::HostMethod(HostMethod&& other) noexcept
    : host_(other.host_),
      classRef_(other.classRef_),
      name_(std::move(other.name_)),
      sig_(std::move(other.sig_)) {
  // Zero marks the moved-from object as owning nothing, so its destructor does not release the
  // reference a second time.
  other.classRef_ = 0;
}

HostMethod::~HostMethod() {
  if (classRef_) host_->releaseClass(classRef_);
}

std::optional<HostMethod> HostBridge::findStaticMethod(const std::string& classPath,
                                                       const std::string& name,
                                                       const std::string& signature) {
  const int classRef = backend_.findClass(classPath);
  if (classRef && backend_.hasStaticMethod(classRef, name, signature))
    return HostMethod(backend_, classRef, name, signature);
  // The class exists but lacks the method: no HostMethod will own the reference, so it is given
  // back here.
  if (classRef) backend_.releaseClass(classRef);
  trace_.emit("host", {{"method", name}, {"sig", signature}, {"found", false}});
  return std::nullopt;
}

HostValue HostBridge::call(const HostMethod& method, const std::vector<HostValue>& args) {
  std::vector<std::string> texts;
  for (const HostValue& a : args) texts.push_back(hostValueText(a));
  trace_.emit("host", {{"method", method.name()}, {"sig", method.signature()}, {"args", texts}});
  return backend_.callStaticMethod(method.classRef(), method.name(), method.signature(), args);
}

void HostBridge::showMessageBox(const std::string& message, const std::string& title) {
  trace_.emit("messagebox", {{"message", message}, {"title", title}});
  backend_.showMessageBox(message, title);
}

void HostBridge::log(const std::string& tag, const std::string& text) {
  trace_.emit("log", {{"tag", tag}, {"text", text}});
  backend_.writeLog(tag, text);
}

void HostBridge::registerNative(const std::string& name, std::function<void()> fn) {
  std::lock_guard lock(nativesMutex_);
  // Registering a name again replaces the earlier function.
  natives_[name] = std::move(fn);
}

bool HostBridge::callNative(const std::string& name) {
  std::function<void()> fn;
  {
    std::lock_guard lock(nativesMutex_);
    auto it = natives_.find(name);
    if (it == natives_.end()) return false;
    // Copied so that fn runs after the lock is dropped: fn may register natives itself, and a
    // std::mutex must not be locked twice by one thread.
    fn = it->second;
  }
  trace_.emit("native", {{"method", name}});
  fn();
  return true;
}

}  // namespace engine
