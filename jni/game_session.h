// game_session: one run of the game as a host app drives it through the library, with no JVM
// in sight: the engine with the host backend it is given, the asset folders, the stored
// settings, and the platform entries (surface size, one frame, touches, keys, pause and
// resume, a link followed in the link strip). Everything but callNative runs on the thread
// that started the session (the host's main loop thread); callNative, the host's command, may
// come from any thread.
//
// Time is virtual: each frame() is one step of the game's frame interval (1/60 s), whatever
// the wall clock says; the host paces the calls. While paused, frame() does nothing.
//
// SessionSlot holds the one session of the process, so that the host's threads can reach it
// while the main loop thread starts and stops it.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>

#include "engine/engine.h"

namespace kaiki_jni {

struct SessionOptions {
  std::filesystem::path assets;                       // the folder holding the asset folders
  std::optional<std::filesystem::path> settingsFile;  // stored settings; in memory without one
  std::function<void(const std::string&)> warn;       // one line per settings failure
};

class GameSession {
 public:
  // Starts the game: the start-up hook's log line, the application object, the first scene.
  // Nothing, with the reason in `error`, when the asset folder or the settings file cannot be
  // used or the game does not launch.
  static std::unique_ptr<GameSession> start(std::unique_ptr<engine::HostBackend> host,
                                            const SessionOptions& options, std::string& error);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The surface the game is drawn on, in pixels; touches are given in its pixels.
  void setSurfaceSize(int width, int height);
  // One step of game time (the frame interval), unless paused.
  void frame();
  // A touch at (x, y) in surface pixels, origin top left, y down.
  void touch(engine::TouchPhase phase, int id, float x, float y);
  // A key released, with the engine's key code (6 back, 18 menu).
  void keyReleased(int code);
  void pause();
  void resume();
  // The link strip's web page asks to follow `url`; nothing when no strip page is shown.
  void linkFollowed(const std::string& url);
  // One of the game's native methods, by name; false when there is none. Any thread.
  bool callNative(const std::string& name);

  engine::Engine& engine() { return *engine_; }

 private:
  explicit GameSession(std::unique_ptr<engine::Engine> engine) : engine_(std::move(engine)) {}
  std::unique_ptr<engine::Engine> engine_;
};

class SessionSlot {
 public:
  using Maker = std::function<std::unique_ptr<GameSession>(std::string& error)>;
  // Makes a session with `make` and keeps it as the running one, owned by the calling thread.
  // The reason, when there is none: one runs already, another start or stop is under way
  // (a host call made while the game starts cannot start it again), or `make` failed.
  std::optional<std::string> start(const Maker& make);
  // Ends the running session, if any, after a native call in progress has returned.
  void stop();
  // The running session if the calling thread started it, else nullptr. `otherThread` is set
  // when a session runs but belongs to another thread.
  GameSession* forThisThread(bool* otherThread = nullptr) const;
  // The host's command on the running session, from any thread; false when none runs or the
  // game has no such native method.
  bool callNative(const std::string& name);

 private:
  std::atomic<bool> busy_{false};  // a start or stop is under way
  mutable std::shared_mutex mutex_;
  std::unique_ptr<GameSession> session_;
  std::thread::id owner_;
};

}  // namespace kaiki_jni
