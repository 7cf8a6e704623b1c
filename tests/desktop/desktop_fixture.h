// Shared by the desktop tests: the SDL libraries and the Japanese font opened once per test
// binary, solid fixture pictures and colours, sprites placed in one call, and the whole game
// on the real asset pack with the real font's measurements, stepped frame by frame.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "desktop/fonts.h"
#include "desktop/renderer.h"
#include "desktop/sdl_session.h"
#include "engine/engine.h"
#include "engine/recording_host.h"
#include "episode/episode_scene.h"
#include "host/build_settings.h"
#include "host/in_app_billing_jni.h"
#include "tests/support/test_support.h"

namespace desktop_test {

struct Libraries {
  std::unique_ptr<desktop::SdlSession> session;
  std::unique_ptr<desktop::FontCache> fonts;
  std::string error;
};

// SDL, SDL2_ttf and SDL2_image for the whole binary, and the font the game's labels resolve to.
inline Libraries& libraries() {
  static Libraries libs = [] {
    Libraries l;
    l.session = desktop::SdlSession::open(desktop::SdlSession::Subsystems::none, l.error);
    if (!l.session) return l;
    if (auto file = desktop::findJapaneseFont("HirakakuProN-W6", l.error))
      l.fonts = std::make_unique<desktop::FontCache>(*file);
    return l;
  }();
  return libs;
}

// Without the font nothing here can be tested: the run stops with the reason.
inline desktop::FontCache& fonts() {
  Libraries& l = libraries();
  if (!l.fonts) {
    ADD_FAILURE() << l.error;
    std::abort();
  }
  return *l.fonts;
}

inline constexpr engine::Color red{255, 0, 0, 255};
inline constexpr engine::Color green{0, 255, 0, 255};
inline constexpr engine::Color white{255, 255, 255, 255};

inline void writeSolidPng(const std::filesystem::path& file, int w, int h, engine::Color c) {
  desktop::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  ASSERT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0) << IMG_GetError();
}

// A software renderer drawing into a surface of width × height, with a render-target texture of
// another size to switch to, as a window resized: small() then back to nullptr.
struct ResizableTarget {
  ResizableTarget(int width, int height, int smallWidth, int smallHeight)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface.get())),
        small(renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_TARGET, smallWidth, smallHeight)
                       : nullptr) {}
  ~ResizableTarget() {
    if (small) SDL_DestroyTexture(small);
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  ResizableTarget(const ResizableTarget&) = delete;
  ResizableTarget& operator=(const ResizableTarget&) = delete;
  bool ok() const { return small != nullptr; }
  void drawSmall() { SDL_SetRenderTarget(renderer, small); }
  void drawWhole() { SDL_SetRenderTarget(renderer, nullptr); }

  desktop::SurfacePtr surface;
  SDL_Renderer* renderer;
  SDL_Texture* small;
};

inline std::shared_ptr<engine::Sprite> sprite(const char* file, engine::Point at,
                                              engine::Point anchor = {0.5f, 0.5f}) {
  auto s = engine::Sprite::create(file);
  s->setAnchorPoint(anchor);
  s->setPosition(at);
  return s;
}

// The game from `first` on the real asset pack, offline, with label sizes from the real font.
struct RealGame {
  std::unique_ptr<engine::Engine> engine;

  explicit RealGame(GameApp::SceneFactory first) {
    auto host = std::make_unique<engine::RecordingHost>(build_settings::hostClassPath,
                                                        InAppBillingJni::hostMethods());
    host->setAnswer("isConnected", false);
    engine::Backends backends;
    backends.host = std::move(host);
    backends.text = std::make_unique<desktop::FontMeasurer>(fonts());
    engine = std::make_unique<engine::Engine>(std::move(backends));
    engine->files().setRoot(KAIKI_SOURCE_DIR "/assets");
    engine->boot([first] { kaikiStartup(first); });
  }
  engine::Scene& scene() { return *engine->director().runningScene(); }
  EpisodeScene* episode() {
    engine::Scene* s = engine->director().runningScene();
    return s && !s->children().empty() ? dynamic_cast<EpisodeScene*>(s->children()[0].get())
                                       : nullptr;
  }
  void runUntil(double seconds) { test_support::runUntil(*engine, seconds); }
  void tick(int frames = 1) { test_support::runFrames(*engine, frames); }
  void touch(engine::TouchPhase phase, engine::Point at) {
    engine->director().queueTouch(phase, 0, at);
  }
};

}  // namespace desktop_test
