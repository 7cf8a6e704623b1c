// engine: the context that owns every engine module for one run of the game (the director,
// file search, texture cache, audio, stored settings, host bridge, ad module and trace) and
// the application object. One Engine is current at a time; the game reaches the modules
// through the free functions below. Tests make a fresh Engine for each case.
#pragma once

#include <functional>
#include <memory>

#include "engine/ads.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_search.h"
#include "engine/host_bridge.h"
#include "engine/node_kinds.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "engine/trace.h"

namespace engine {

// The game's application object: launch, background and foreground, context attributes.
// The engine keeps the one instance for the whole run and deletes it when the run ends.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Called before the view exists: the rendering context's colour, depth and stencil bits.
  virtual void setContextAttributes() {}
  // Called once when the engine is ready.
  virtual bool launch() = 0;
  virtual void enterBackground() = 0;
  virtual void enterForeground() = 0;

  static Application* instance();
};

struct Backends {
  std::unique_ptr<AudioBackend> audio;  // default: silent
  std::unique_ptr<HostBackend> host;    // default: a host without any class
  std::unique_ptr<Settings> settings;   // default: in memory
  std::unique_ptr<TextMeasurer> text;   // default: estimated from the font size
};

class Engine {
 public:
  explicit Engine(Backends backends = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  // Starts the game: runs the start-up hook (which creates the application object), asks
  // it for the context attributes, then launches it.
  bool boot(const std::function<void()>& startupHook);
  void enterBackground();
  void enterForeground();

  Trace& trace() { return trace_; }
  Director& director() { return *director_; }
  FileSearch& files() { return files_; }
  TextureCache& textures() { return *textures_; }
  AudioEngine& audio() { return *audio_; }
  Settings& settings() { return *settings_; }
  HostBridge& host() { return *hostBridge_; }
  AdModule& ads() { return *ads_; }
  const TextMeasurer& textMeasurer() const { return *text_; }
  Application* application() const { return app_; }

 private:
  friend class Application;
  Trace trace_;
  FileSearch files_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<AudioEngine> audio_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<HostBackend> hostBackend_;
  std::unique_ptr<HostBridge> hostBridge_;
  std::unique_ptr<AdModule> ads_;
  std::unique_ptr<TextMeasurer> text_;
  std::unique_ptr<Director> director_;
  Application* app_ = nullptr;
};

inline Director& director() { return Engine::current().director(); }
inline EventDispatcher& events() { return Engine::current().director().events(); }
inline FileSearch& files() { return Engine::current().files(); }
inline TextureCache& textures() { return Engine::current().textures(); }
inline AudioEngine& audio() { return Engine::current().audio(); }
inline Settings& settings() { return Engine::current().settings(); }
inline HostBridge& host() { return Engine::current().host(); }
inline AdModule& ads() { return Engine::current().ads(); }
inline Trace& trace() { return Engine::current().trace(); }

}  // namespace engine
