#include "engine/recording_host.h"

namespace engine {

RecordingHost::RecordingHost(std::string classPath, std::map<std::string, std::string> methods)
    : classPath_(std::move(classPath)), methods_(std::move(methods)) {}

int RecordingHost::findClass(const std::string& classPath) {
  if (classPath != classPath_) return 0;
  ++openRefs_;
  return nextRef_++;
}

void RecordingHost::releaseClass(int) { --openRefs_; }

bool RecordingHost::hasStaticMethod(int, const std::string& name, const std::string& signature) {
  auto it = methods_.find(name);
  return it != methods_.end() && it->second == signature;
}

HostValue RecordingHost::callStaticMethod(int, const std::string& name,
                                          const std::string& signature,
                                          const std::vector<HostValue>& args) {
  Call call{name, signature, {}};
  for (const HostValue& a : args) call.args.push_back(hostValueText(a));
  calls_.push_back(std::move(call));
  // The return type follows the closing parenthesis of the signature.
  if (signature.ends_with(")Z")) {
    auto it = answers_.find(name);
    return it != answers_.end() && it->second;
  }
  return std::monostate{};
}

void RecordingHost::showMessageBox(const std::string& message, const std::string& title) {
  boxes_.emplace_back(message, title);
}

void RecordingHost::writeLog(const std::string& tag, const std::string& text) {
  logs_.emplace_back(tag, text);
  if (logOut_) *logOut_ << tag << ": " << text << '\n';
}

}  // namespace engine
