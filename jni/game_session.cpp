/*
 * Starts one game and passes platform events to it. GameSession::start checks its inputs, builds
 * the engine around the host backend and boots it; after that the entries hand sizes, touches and
 * keys to the engine. SessionSlot uses two guards: busy_ turns away overlapping starts and stops,
 * while mutex_ lets native calls share the session and makes replacing it wait for them.
 */
#include "jni/game_session.h"

#include <mutex>
#include <system_error>

#include "app/game_app.h"
#include "scenes/link_strip.h"

namespace kaiki_jni {

std::unique_ptr<GameSession> GameSession::start(std::unique_ptr<engine::HostBackend> host,
                                                const SessionOptions& options, std::string& error) {
  // With an error code given, is_directory reports a failure as false and does not throw.
  std::error_code ec;
  if (!std::filesystem::is_directory(options.assets, ec)) {
    error = "no asset folder at " + options.assets.string();
    return nullptr;
  }
  engine::Backends backends;
  backends.host = std::move(host);
  if (options.settingsFile) {
    if (auto why = engine::Settings::unusableFile(*options.settingsFile)) {
      error = "settings file " + options.settingsFile->string() + ": " + *why;
      return nullptr;
    }
    // Calling an empty std::function throws, so a missing warn becomes one that does nothing.
    auto warn = options.warn ? options.warn : [](const std::string&) {};
    backends.settings = std::make_unique<engine::Settings>(*options.settingsFile, nullptr, warn);
  }
  // The constructor is private, which std::make_unique could not reach.
  std::unique_ptr<GameSession> session(
      new GameSession(std::make_unique<engine::Engine>(std::move(backends))));
  // Set before boot, so the first scene already has the asset folder to load from.
  session->engine_->files().setRoot(options.assets);
  if (!session->engine_->boot([] { kaikiStartup(); })) {
    error = "the game did not launch";
    return nullptr;
  }
  return session;
}

GameSession::~GameSession() = default;

void GameSession::setSurfaceSize(int width, int height) {
  engine::View* view = engine_->director().view();
  if (view && width > 0 && height > 0)
    view->setFrameSize({static_cast<float>(width), static_cast<float>(height)});
}

void GameSession::frame() {
  engine::Director& director = engine_->director();
  if (director.frameLoopRunning()) director.tick();
}

void GameSession::touch(engine::TouchPhase phase, int id, float x, float y) {
  engine::Director& director = engine_->director();
  if (engine::View* view = director.view()) director.queueTouch(phase, id, view->toLogical({x, y}));
}

void GameSession::keyReleased(int code) { engine_->director().queueKey(false, code); }

void GameSession::pause() { engine_->enterBackground(); }

void GameSession::resume() { engine_->enterForeground(); }

void GameSession::linkFollowed(const std::string& url) {
  engine::Scene* scene = engine_->director().runningScene();
  if (!scene || scene->children().empty()) return;
  // Looks only in the scene's first child; a missing or different node casts to null and is
  // ignored.
  engine::Node* strip = scene->children().front()->childByTag(link_strip::webViewTag);
  if (auto* web = dynamic_cast<engine::WebView*>(strip)) web->pageNavigates(url);
}

bool GameSession::callNative(const std::string& name) { return engine_->host().callNative(name); }

std::optional<std::string> SessionSlot::start(const Maker& make) {
  // exchange returns the old value: true means another start or stop holds the flag, and only the
  // call that found false may clear it.
  if (busy_.exchange(true)) return "the game is being started or stopped";
  {
    std::shared_lock lock(mutex_);
    if (session_) {
      busy_ = false;
      return "the game runs already";
    }
  }
  // Made without the lock: the start-up calls into the host, which may send a command back.
  std::string error;
  std::unique_ptr<GameSession> session = make(error);
  const bool started = session != nullptr;
  if (started) {
    std::unique_lock lock(mutex_);
    session_ = std::move(session);
    owner_ = std::this_thread::get_id();
  }
  busy_ = false;
  if (!started) return error.empty() ? "the game did not start" : error;
  return std::nullopt;
}

void SessionSlot::stop() {
  // A stop that meets a start or stop under way is dropped, not queued.
  if (busy_.exchange(true)) return;
  std::unique_ptr<GameSession> ending;
  {
    // The exclusive lock waits until running native calls have let go of their shared one.
    std::unique_lock lock(mutex_);
    ending = std::move(session_);
    owner_ = {};
  }
  ending.reset();  // outside the lock, for the same reason as the start
  busy_ = false;
}

GameSession* SessionSlot::forThisThread(bool* otherThread) const {
  std::shared_lock lock(mutex_);
  const bool mine = session_ && owner_ == std::this_thread::get_id();
  if (otherThread) *otherThread = session_ && !mine;
  return mine ? session_.get() : nullptr;
}

bool SessionSlot::callNative(const std::string& name) {
  // Held for the whole call, so stop cannot take the session away meanwhile.
  std::shared_lock lock(mutex_);
  return session_ && session_->callNative(name);
}

}  // namespace kaiki_jni
