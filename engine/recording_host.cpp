/*
 * Records each static call, message box and log line in arrival order and answers boolean methods
 * from a preset table.
 */
#include "engine/recording_host.h"

namespace engine {

HostValue RecordingHost::callStaticMethod(int, const std::string& name,
                                          const std::string& signature,
                                          const std::vector<HostValue>& args) {
  record(name, signature, args);
  // The return type follows the closing parenthesis of the signature.
  if (signature.ends_with(")Z")) {
    auto it = answers_.find(name);
    return it != answers_.end() && it->second;
  }
  // A void signature such as "()V", like any other that does not end in ")Z", gets the empty
  // value.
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
