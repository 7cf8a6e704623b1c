// single_class_host: the part every host app of ours shares: it serves one activity class with
// the static methods it is told about (name → JNI signature), hands out and counts class
// references, and records each static call with its arguments as text. The recording host and
// the desktop host derive from it and decide what a call does.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/host_bridge.h"

namespace engine {

class SingleClassHost : public HostBackend {
 public:
  struct Call {
    std::string name;
    std::string signature;
    std::vector<std::string> args;
  };

  // `methods`: name → signature of the static methods the class has.
  SingleClassHost(std::string classPath, std::map<std::string, std::string> methods)
      : classPath_(std::move(classPath)), methods_(std::move(methods)) {}

  const std::vector<Call>& calls() const { return calls_; }
  // Class references handed out and not yet released.
  int openClassRefs() const { return openRefs_; }

  int findClass(const std::string& classPath) override {
    if (classPath != classPath_) return 0;
    ++openRefs_;
    return nextRef_++;
  }
  void releaseClass(int) override { --openRefs_; }
  bool hasStaticMethod(int, const std::string& name, const std::string& signature) override {
    auto it = methods_.find(name);
    return it != methods_.end() && it->second == signature;
  }

 protected:
  void record(const std::string& name, const std::string& signature,
              const std::vector<HostValue>& args) {
    Call call{name, signature, {}};
    for (const HostValue& a : args) call.args.push_back(hostValueText(a));
    calls_.push_back(std::move(call));
  }

 private:
  std::string classPath_;
  std::map<std::string, std::string> methods_;
  std::vector<Call> calls_;
  int openRefs_ = 0;
  int nextRef_ = 1;
};

}  // namespace engine
