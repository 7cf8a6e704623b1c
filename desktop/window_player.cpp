#include "desktop/window_player.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "desktop/desktop_host.h"
#include "desktop/fonts.h"
#include "desktop/host_overlay.h"
#include "desktop/renderer.h"
#include "desktop/sdl_audio.h"
#include "desktop/sdl_session.h"
#include "engine/engine.h"

namespace desktop {

namespace {

constexpr float logicalWidth = 720;
constexpr float logicalHeight = 1280;
// After a stall (a debugger, a suspended laptop) game time does not race to catch up.
constexpr std::int64_t maxCatchUpFrames = 30;
// A wheel notch pages the backlog as a drag of just over the page-turn distance would.
constexpr float wheelDrag = 101;

double secondsNow() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

// Game frames on the wall clock; the clock stands still while the frame loop is stopped.
class FrameClock {
 public:
  explicit FrameClock(double interval) : interval_(interval), origin_(secondsNow()) {}
  // The frame that is due at `now`.
  std::int64_t frameAt(double now) const {
    return static_cast<std::int64_t>(std::floor((now - origin_) / interval_ + 1e-9));
  }
  double timeOf(std::int64_t frame) const {
    return origin_ + static_cast<double>(frame) * interval_;
  }
  // Restarts the clock so that `frame` is due now (after the background, or a stall).
  void resume(std::int64_t frame, double now) {
    origin_ = now - static_cast<double>(frame) * interval_;
  }

 private:
  double interval_;
  double origin_;
};

class Window {
 public:
  Window(const WindowOptions& options, std::ostream& err) : options_(options), err_(err) {}
  int run();

 private:
  void handle(const SDL_Event& e);
  void handlePointer(engine::Point logical, bool pressed, bool moved);
  void handleKey(const SDL_KeyboardEvent& key);
  engine::Point toLogical(int x, int y) const;
  bool makeRenderer();
  void dropRenderer();
  void draw();

  const WindowOptions& options_;
  std::ostream& err_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's own pixels, drawn by renderer_; or nullptr
  bool newSurface_ = false;         // the window was resized: its surface is gone
  bool redrawAll_ = true;           // what the window shows is not what was drawn last
  FontCache* fonts_ = nullptr;
  engine::Engine* engine_ = nullptr;
  HostOverlay* overlay_ = nullptr;
  std::unique_ptr<SceneRenderer> sceneRenderer_;
  std::unique_ptr<FrameClock> clock_;
  bool running_ = true;
  bool dirty_ = true;
  bool wakeNextFrame_ = false;  // a host command was written to the settings
  bool touchDown_ = false;      // the game has a touch in progress
  bool overlayPress_ = false;   // the press in progress went to the overlay
  engine::Point pointer_;
};

// Events come in window coordinates, which on a high-density screen are not the surface's
// pixels: they are mapped by the window's size, drawing by the surface's.
engine::Point Window::toLogical(int x, int y) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(x) * logicalWidth / static_cast<float>(std::max(w, 1)),
          static_cast<float>(h - y) * logicalHeight / static_cast<float>(std::max(h, 1))};
}

void Window::handlePointer(engine::Point p, bool pressed, bool moved) {
  engine::Director& director = engine_->director();
  pointer_ = p;
  if (moved) {
    if (touchDown_) director.queueTouch(engine::TouchPhase::moved, 0, p);
    return;
  }
  if (pressed) {
    overlayPress_ = overlay_->handlePointer(p, true);
    if (overlayPress_) {
      dirty_ = true;
      return;
    }
    touchDown_ = true;
    director.queueTouch(engine::TouchPhase::began, 0, p);
    return;
  }
  if (overlayPress_ || !touchDown_) {
    overlay_->handlePointer(p, false);
    overlayPress_ = false;
    dirty_ = true;
    return;
  }
  touchDown_ = false;
  director.queueTouch(engine::TouchPhase::ended, 0, p);
}

void Window::handleKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  const bool pressed = key.type == SDL_KEYDOWN;
  const SDL_Keycode code = key.keysym.sym;
  if (pressed && code == SDLK_F11) {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
    return;
  }
  if (overlay_->handleKey(code, pressed)) {
    dirty_ = true;
    return;
  }
  int engineKey = -1;
  if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) engineKey = engine::keys::back;
  if (code == SDLK_m || code == SDLK_MENU || code == SDLK_APPLICATION)
    engineKey = engine::keys::menu;
  if (engineKey >= 0) engine_->director().queueKey(pressed, engineKey);
}

void Window::handle(const SDL_Event& e) {
  engine::Director& director = engine_->director();
  switch (e.type) {
    case SDL_QUIT:
      running_ = false;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          if (director.frameLoopRunning()) engine_->enterBackground();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          if (!director.frameLoopRunning()) {
            engine_->enterForeground();
            clock_->resume(director.frame(), secondsNow());
          }
          dirty_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          newSurface_ = true;
          dirty_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          redrawAll_ = true;
          dirty_ = true;
          break;
        default:
          dirty_ = true;  // moved between screens, shown
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a finger, delivered as one below
      if (e.button.button == SDL_BUTTON_LEFT) {
        handlePointer(toLogical(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN, false);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        director.queueKey(e.type == SDL_MOUSEBUTTONDOWN, engine::keys::menu);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (e.motion.state & SDL_BUTTON_LMASK)
        handlePointer(toLogical(e.motion.x, e.motion.y), true, true);
      else
        pointer_ = toLogical(e.motion.x, e.motion.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const engine::Point p{e.tfinger.x * logicalWidth, (1.0f - e.tfinger.y) * logicalHeight};
      handlePointer(p, e.type != SDL_FINGERUP, e.type == SDL_FINGERMOTION);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.y != 0 && !overlay_->isOpen() && !touchDown_ && options_.backlogOpen &&
          options_.backlogOpen(*engine_)) {
        // Wheel up shows newer entries, as a finger moving up does.
        const float dy = e.wheel.y > 0 ? wheelDrag : -wheelDrag;
        director.queueTouch(engine::TouchPhase::began, 0, pointer_);
        director.queueTouch(engine::TouchPhase::moved, 0, {pointer_.x, pointer_.y + dy});
        director.queueTouch(engine::TouchPhase::ended, 0, {pointer_.x, pointer_.y + dy});
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(e.key);
      break;
    default:
      break;
  }
}

void Window::dropRenderer() {
  sceneRenderer_.reset();  // its textures belong to the SDL renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

// The software renderer on the window's surface, so that a frame in which little changed is
// drawn and shown only where it changed; a renderer of the window if there is no surface.
bool Window::makeRenderer() {
  const bool onSurface = surface_ || !renderer_;
  dropRenderer();
  if (onSurface) {
    // The surface is made again after a resize; the old one is freed then.
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) surface_ = nullptr;
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    err_ << "kaiki: cannot draw in the window: " << SDL_GetError() << "\n";
    return false;
  }
  sceneRenderer_ = std::make_unique<SceneRenderer>(renderer_, *fonts_);
  newSurface_ = false;
  redrawAll_ = true;
  return true;
}

void Window::draw() {
  dirty_ = false;
  if (surface_) {
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    if (newSurface_ || pw != surface_->w || ph != surface_->h) {
      if (!makeRenderer()) {
        running_ = false;
        return;
      }
    }
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const float sx = static_cast<float>(w) / logicalWidth, sy = static_cast<float>(h) / logicalHeight;
  const double now = secondsNow();
  const engine::Scene* scene = engine_->director().runningScene();
  // A window renderer keeps no pixels between frames; the overlay, when it changes or covers
  // the game, is drawn whole (it is rare).
  const bool whole =
      redrawAll_ || !surface_ || !scene || overlay_->dirty(now) || overlay_->isOpen();
  std::vector<SDL_Rect> rects;
  if (whole) {
    if (scene) {
      sceneRenderer_->draw(*scene);
    } else {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      sceneRenderer_->invalidate();
    }
    overlay_->draw(renderer_, sx, sy, now);
  } else {
    rects = sceneRenderer_->drawChanges(*scene);
    // The overlay's picture is unchanged: drawn again where the scene was.
    for (const SDL_Rect& r : rects) {
      SDL_RenderSetClipRect(renderer_, &r);
      overlay_->draw(renderer_, sx, sy, now);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  redrawAll_ = false;
  if (!surface_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
  if (whole)
    SDL_UpdateWindowSurface(window_);
  else if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

int Window::run() {
  std::string error;
  auto session = SdlSession::open(SdlSession::Subsystems::video, error);
  if (!session) {
    err_ << "kaiki: " << error << "\n";
    return 1;
  }
  auto fontFile = findJapaneseFont("HirakakuProN-W6", error);
  if (!fontFile) {
    err_ << "kaiki: " << error << "\n";
    return 1;
  }
  FontCache fonts(*fontFile);
  fonts_ = &fonts;

  // The window's surface as plain memory: no GPU context (and none of its threads) behind it.
  // A non-empty setting in the environment is left to the user.
  if (const char* env = SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION"); !env || !*env)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("kaiki", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) {
    err_ << "kaiki: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  if (!makeRenderer()) {
    SDL_DestroyWindow(window_);
    return 1;
  }

  HostOverlay overlay(&fonts, nullptr);
  overlay_ = &overlay;
  overlay.setAdPlaceholders(options_.showAdPlaceholders);
  overlay.onQuit = [this] { running_ = false; };

  engine::Backends backends;
  std::string audioError;
  backends.audio = MixerAudio::open(
      [this](const std::string& line) { err_ << "kaiki: " << line << "\n"; }, audioError);
  if (!backends.audio) err_ << "kaiki: no sound: " << audioError << "\n";
  auto host = std::make_unique<DesktopHost>(options_.hostClassPath, options_.hostMethods, overlay,
                                            options_.shareText);
  DesktopHost* desktopHost = host.get();
  backends.host = std::move(host);
  backends.settings = std::make_unique<engine::Settings>(
      options_.settingsFile.value_or(engine::Settings::defaultFile()), nullptr,
      [this](const std::string& warning) { err_ << warning << "\n"; });
  backends.text = std::make_unique<FontMeasurer>(fonts);
  engine::Engine engine(std::move(backends));
  engine_ = &engine;
  overlay.setAdModule(&engine.ads());
  std::ofstream traceFile;
  if (options_.traceFile) {
    traceFile.open(*options_.traceFile, std::ios::binary | std::ios::trunc);
    if (traceFile) engine.trace().writeJsonLines(traceFile);
  }
  engine.files().setRoot(options_.assets);

  // As the phone's host does: a native method is called from the host's own thread.
  desktopHost->callNative = [this](const std::string& name) {
    std::thread hostThread([this, name] { engine_->host().callNative(name); });
    hostThread.join();
    wakeNextFrame_ = true;
  };

  if (!engine.boot(options_.startup)) {
    err_ << "kaiki: the game did not launch\n";
    return 1;
  }
  engine::Director& director = engine.director();
  clock_ = std::make_unique<FrameClock>(director.frameInterval());

  while (running_) {
    // Sleep until the next frame at which something can change, or an event.
    double wake = std::numeric_limits<double>::infinity();
    if (director.frameLoopRunning()) {
      std::int64_t due = director.nextDueFrame();
      if (wakeNextFrame_) due = director.frame() + 1;
      if (due >= 0) wake = clock_->timeOf(due);
    }
    wake = std::min(wake, overlay.nextChange(secondsNow()));
    SDL_Event event;
    bool got = false;
    if (!dirty_) {
      if (std::isinf(wake)) {
        got = SDL_WaitEvent(&event) == 1;
      } else {
        const double ms = std::ceil((wake - secondsNow()) * 1000.0);
        got = ms <= 0 ? SDL_PollEvent(&event) == 1
                      : SDL_WaitEventTimeout(&event, static_cast<int>(std::min(ms, 1e6))) == 1;
      }
    }
    if (got) handle(event);
    while (running_ && SDL_PollEvent(&event)) handle(event);
    if (!running_) break;

    if (director.frameLoopRunning()) {
      const double now = secondsNow();
      std::int64_t target = clock_->frameAt(now);
      if (target - director.frame() > maxCatchUpFrames) {
        clock_->resume(director.frame() + 1, now);
        target = director.frame() + 1;
      }
      while (director.frame() < target && director.frameLoopRunning()) {
        director.tick();
        dirty_ = true;
        wakeNextFrame_ = false;
      }
    }
    desktopHost->reapOpeners();
    if (overlay.dirty(secondsNow())) dirty_ = true;
    if (dirty_) draw();
  }
  desktopHost->reapOpeners();
  dropRenderer();
  SDL_DestroyWindow(window_);
  return 0;
}

}  // namespace

int runWindow(const WindowOptions& options, std::ostream& err) {
  Window window(options, err);
  return window.run();
}

}  // namespace desktop
