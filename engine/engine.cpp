/*
 * Builds the modules of one run, publishes the engine through a single global pointer and takes it
 * all down again. The application object registers itself with the current engine when
 * constructed, so an engine must exist first. boot() relies on that: it runs the hook, then looks
 * for the application the hook should have left behind.
 */
#include "engine/engine.h"

#include <cassert>

#include "engine/recording_host.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}

Application::Application() {
  Engine& e = Engine::current();
  assert(!e.app_ && "only one application object may exist");
  e.app_ = this;
}

Application::~Application() {
  // Clears the engine's pointer, so an application destroyed early is not deleted again by
  // ~Engine.
  if (Engine* e = Engine::currentOrNull(); e && e->app_ == this) e->app_ = nullptr;
}

Application* Application::instance() {
  Engine* e = Engine::currentOrNull();
  return e ? e->application() : nullptr;
}

Engine::Engine(Backends backends) {
  assert(!currentEngine && "one engine at a time");
  // Published before any module is built, so that constructors can already reach
  // Engine::current().
  currentEngine = this;
  textures_ = std::make_unique<TextureCache>(files_, trace_);
  audio_ = std::make_unique<AudioEngine>(files_, trace_, std::move(backends.audio));
  settings_ =
      backends.settings ? std::move(backends.settings) : std::make_unique<Settings>(&trace_);
  settings_->attachTrace(&trace_);
  hostBackend_ = backends.host
                     ? std::move(backends.host)
                     : std::make_unique<RecordingHost>("", std::map<std::string, std::string>{});
  hostBridge_ = std::make_unique<HostBridge>(*hostBackend_, trace_);
  ads_ = std::make_unique<AdModule>(trace_);
  text_ = backends.text ? std::move(backends.text) : std::make_unique<TextMeasurer>();
  director_ = std::make_unique<Director>(trace_);
}

Engine::~Engine() {
  // Scenes first, while every module they may call on is still there.
  director_->shutdown();
  // currentEngine is still set here because ~Application looks the engine up.
  delete app_;
  app_ = nullptr;
  currentEngine = nullptr;
}

Engine& Engine::current() {
  assert(currentEngine && "no engine is running");
  return *currentEngine;
}

Engine* Engine::currentOrNull() { return currentEngine; }

bool Engine::boot(const std::function<void()>& startupHook) {
  startupHook();
  if (!app_) return false;
  app_->setContextAttributes();
  return app_->launch();
}

void Engine::enterBackground() {
  if (app_) app_->enterBackground();
}

void Engine::enterForeground() {
  if (app_) app_->enterForeground();
}

}  // namespace engine
