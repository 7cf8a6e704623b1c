// recording_host: the headless host app. It serves one activity class with the static methods
// it is told about, records every call, message box and log line it receives, and answers
// nothing else: a void method does nothing, a boolean one returns its preset answer. Tests and
// the headless runner inspect what it recorded.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/single_class_host.h"

namespace engine {

class RecordingHost : public SingleClassHost {
 public:
  using SingleClassHost::SingleClassHost;

  // What a method returning a boolean answers (default false).
  void setAnswer(const std::string& name, bool answer) { answers_[name] = answer; }
  // Where log lines are echoed (none by default).
  void echoLogTo(std::ostream* out) { logOut_ = out; }

  const std::vector<std::pair<std::string, std::string>>& messageBoxes() const { return boxes_; }
  const std::vector<std::pair<std::string, std::string>>& logLines() const { return logs_; }

  HostValue callStaticMethod(int classRef, const std::string& name, const std::string& signature,
                             const std::vector<HostValue>& args) override;
  void showMessageBox(const std::string& message, const std::string& title) override;
  void writeLog(const std::string& tag, const std::string& text) override;

 private:
  std::map<std::string, bool> answers_;
  std::vector<std::pair<std::string, std::string>> boxes_;
  std::vector<std::pair<std::string, std::string>> logs_;
  std::ostream* logOut_ = nullptr;
};

}  // namespace engine
