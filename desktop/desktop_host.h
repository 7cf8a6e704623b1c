// desktop_host: the host app of a desktop window. It serves the one activity class and the
// static methods it is given, the way the phone's host app does: the scene code is kept, the
// menu and the quit question open in the HostOverlay, links open in the desktop's browser
// through an opener program, the share text goes to the clipboard. The game's native methods
// are reached through callNative, which the window loop sets. It may call SDL (clipboard),
// POSIX process spawning and the overlay; it knows nothing of the game: class path, method
// table and share text come from the caller. Main loop thread only.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "desktop/host_overlay.h"
#include "engine/single_class_host.h"

namespace desktop {

struct DesktopHostOptions {
  // The program that opens a link, run as `opener URL` without a shell.
  std::string opener = "xdg-open";
  // Where log lines go (default: standard error).
  std::function<void(const std::string& tag, const std::string& text)> log;
  // Seconds on the clock the overlay is drawn with, for notices (default: SDL's ticks).
  std::function<double()> clock;
  // Puts text on the clipboard, true on success (default: SDL's clipboard).
  std::function<bool(const std::string& text)> setClipboard;
};

class DesktopHost : public engine::SingleClassHost {
 public:
  static constexpr double noticeSeconds = 3;

  // `methods`: name → signature of the static methods the class has. The overlay must
  // outlive the host; the host sets its onNative.
  DesktopHost(std::string classPath, std::map<std::string, std::string> methods,
              HostOverlay& overlay, std::string shareText, DesktopHostOptions options = {});
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Calls a native method of the game by name, the way the phone's host does (from a host
  // thread). Set by the window loop; the overlay's menu choices go through it.
  std::function<void(const std::string&)> callNative;

  // The code of the last SceneChange (0 until the first).
  int sceneCode() const { return sceneCode_; }
  const std::vector<std::pair<std::string, std::string>>& messageBoxes() const { return boxes_; }

  // Collects opener processes that have ended; with `wait`, waits for all of them. Returns how
  // many are still running.
  std::size_t reapOpeners(bool wait = false);
  // http:// or https:// (any case), something after it, no spaces or control characters.
  static bool isOpenableUrl(const std::string& url);

  engine::HostValue callStaticMethod(int classRef, const std::string& name,
                                     const std::string& signature,
                                     const std::vector<engine::HostValue>& args) override;
  void showMessageBox(const std::string& message, const std::string& title) override;
  void writeLog(const std::string& tag, const std::string& text) override;

 private:
  void openLink(const std::string& url);
  void share();
  void log(const std::string& text);
  double now() const;

  HostOverlay& overlay_;
  std::string shareText_;
  DesktopHostOptions options_;
  int sceneCode_ = 0;
  std::vector<std::pair<std::string, std::string>> boxes_;
  std::vector<pid_t> openers_;
};

}  // namespace desktop
