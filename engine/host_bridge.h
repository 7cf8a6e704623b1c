// host_bridge: the way to the host app. Static methods of the host activity are looked up by
// class path, name and JNI-style signature and called with plain values; the host's calls
// into the game (native methods) are registered here by name and may come from any thread.
// The platform message box and the platform log go to the host too. Every call is reported to
// the trace. The backend is the host itself: a recorder in headless runs, the desktop host app
// in a window.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Trace;

using HostValue = std::variant<std::monostate, bool, int, std::string>;
std::string hostValueText(const HostValue& value);

class HostBackend {
 public:
  virtual ~HostBackend() = default;
  // A reference to the class at `classPath`, or 0 when there is no such class.
  virtual int findClass(const std::string& classPath) = 0;
  virtual void releaseClass(int classRef) = 0;
  virtual bool hasStaticMethod(int classRef, const std::string& name,
                               const std::string& signature) = 0;
  virtual HostValue callStaticMethod(int classRef, const std::string& name,
                                     const std::string& signature,
                                     const std::vector<HostValue>& args) = 0;
  virtual void showMessageBox(const std::string& message, const std::string& title) = 0;
  virtual void writeLog(const std::string& tag, const std::string& text) = 0;
};

// A static method found on a host class; the class reference is released with it.
class HostMethod {
 public:
  HostMethod(HostBackend& host, int classRef, std::string name, std::string signature)
      : host_(&host), classRef_(classRef), name_(std::move(name)), sig_(std::move(signature)) {}
  HostMethod(HostMethod&& other) noexcept;
  HostMethod& operator=(HostMethod&&) = delete;
  HostMethod(const HostMethod&) = delete;
  ~HostMethod();
  const std::string& name() const { return name_; }
  const std::string& signature() const { return sig_; }
  int classRef() const { return classRef_; }

 private:
  HostBackend* host_;
  int classRef_;
  std::string name_;
  std::string sig_;
};

class HostBridge {
 public:
  HostBridge(HostBackend& backend, Trace& trace) : backend_(backend), trace_(trace) {}

  // Nothing (and a "host" event with found: false) when the class or method is missing.
  std::optional<HostMethod> findStaticMethod(const std::string& classPath, const std::string& name,
                                             const std::string& signature);
  HostValue call(const HostMethod& method, const std::vector<HostValue>& args = {});

  void showMessageBox(const std::string& message, const std::string& title);
  void log(const std::string& tag, const std::string& text);

  // Native methods the host may call, from any thread.
  void registerNative(const std::string& name, std::function<void()> fn);
  // False when no native method has that name.
  bool callNative(const std::string& name);

  HostBackend& backend() { return backend_; }

 private:
  HostBackend& backend_;
  Trace& trace_;
  std::mutex nativesMutex_;
  std::map<std::string, std::function<void()>> natives_;
};

}  // namespace engine
