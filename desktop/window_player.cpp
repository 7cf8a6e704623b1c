#include "desktop/window_player.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "desktop/desktop_host.h"
#include "desktop/display_check.h"
#include "desktop/fonts.h"
#include "desktop/host_overlay.h"
#include "desktop/picture_decode.h"
#include "desktop/renderer.h"
#include "desktop/sdl_audio.h"
#include "desktop/sdl_session.h"
#include "desktop/window_state.h"
#include "engine/engine.h"

namespace desktop {

namespace {

constexpr float logicalWidth = 720;
constexpr float logicalHeight = 1280;
// After a stall (a debugger, a suspended laptop) game time does not race to catch up.
constexpr std::int64_t maxCatchUpFrames = 30;
// A wheel notch pages the backlog as a drag of just over the page-turn distance would.
constexpr float wheelDrag = 101;
// The font the game's labels name.
constexpr const char* gameFont = "HirakakuProN-W6";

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
  void handleWheel(int y);
  void keyTouch(bool pressed);
  void tap(engine::Point logical);
  void hostCommand(const std::string& native);
  void toggleFullscreen();
  bool fullscreen() const;
  void setAutoRead(bool on);
  void restartReader();
  void rememberSize();
  void saveState();
  ReadingView reading() const;
  engine::Point toLogical(int x, int y) const;
  bool makeRenderer();
  void dropRenderer();
  void draw();
  void stepFrames();
  double wakeTime() const;
  void firstFrameShown();
  void say(const std::string& line);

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
  DesktopHost* host_ = nullptr;
  MixerAudio* audio_ = nullptr;
  std::unique_ptr<SceneRenderer> sceneRenderer_;
  SceneRenderer::Held peakDrawn_;  // of the scene renderers dropped so far
  std::unique_ptr<FrameClock> clock_;
  std::unique_ptr<AutoReader> reader_;
  std::filesystem::path stateFile_;
  WindowState state_;
  bool stateWarned_ = false;
  bool running_ = true;
  int exitCode_ = 0;
  bool windowOpen_ = false;  // lines of the audio wait until then, in heldLines_
  std::vector<std::string> heldLines_;
  bool shown_ = false;  // the first frame is on screen
  bool dirty_ = true;
  bool wakeNextFrame_ = false;  // a host command was written, or a touch queued
  bool touchDown_ = false;      // the game has a mouse or finger touch in progress
  bool keyTouchDown_ = false;   // the game has a touch by Space or Enter in progress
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

ReadingView Window::reading() const {
  return options_.reading ? options_.reading(*engine_) : ReadingView{};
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
    if (keyTouchDown_) return;  // one finger at a time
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

// Space and Enter: a finger on the centre of the message window, down with the key.
void Window::keyTouch(bool pressed) {
  engine::Director& director = engine_->director();
  if (!pressed) {
    if (!keyTouchDown_) return;
    keyTouchDown_ = false;
    director.queueTouch(engine::TouchPhase::ended, 0, options_.advancePoint);
    return;
  }
  if (keyTouchDown_ || touchDown_ || !reading().episode) return;
  keyTouchDown_ = true;
  director.queueTouch(engine::TouchPhase::began, 0, options_.advancePoint);
}

void Window::tap(engine::Point p) {
  engine::Director& director = engine_->director();
  director.queueTouch(engine::TouchPhase::began, 0, p);
  director.queueTouch(engine::TouchPhase::ended, 0, p);
}

// The host's command, as its menu would send it; only what the scene's menu offers.
void Window::hostCommand(const std::string& native) {
  if (!HostOverlay::offers(host_->sceneCode(), native) || !host_->callNative) return;
  host_->callNative(native);
}

void Window::handleKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  const bool pressed = key.type == SDL_KEYDOWN;
  const SDL_Keycode code = key.keysym.sym;
  if (pressed && code == SDLK_F11) {
    toggleFullscreen();
    return;
  }
  if (overlay_->handleKey(code, pressed)) {
    dirty_ = true;
    return;
  }
  switch (code) {
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      keyTouch(pressed);
      return;
    case SDLK_h:
      if (pressed) hostCommand("hiddeMessage");
      return;
    case SDLK_a:
      if (pressed) setAutoRead(!overlay_->autoRead());
      return;
    default:
      break;
  }
  int engineKey = -1;
  if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) engineKey = engine::keys::back;
  if (code == SDLK_m || code == SDLK_MENU || code == SDLK_APPLICATION)
    engineKey = engine::keys::menu;
  if (engineKey >= 0) engine_->director().queueKey(pressed, engineKey);
}

// Up goes back in the story: it opens the backlog, then shows older entries; down shows newer
// ones and, at the newest, closes it with its close button.
void Window::handleWheel(int y) {
  if (y == 0 || overlay_->isOpen() || touchDown_ || keyTouchDown_) return;
  const ReadingView r = reading();
  if (!r.episode) return;
  if (!r.backlogOpen) {
    if (y > 0) hostCommand("logView");
    return;
  }
  if (y < 0 && r.backlogAtNewest) {
    tap(r.backlogClose);
    return;
  }
  // As a finger drags: moving down shows older entries, moving up newer ones.
  engine::Director& director = engine_->director();
  const float dy = y > 0 ? -wheelDrag : wheelDrag;
  director.queueTouch(engine::TouchPhase::began, 0, pointer_);
  director.queueTouch(engine::TouchPhase::moved, 0, {pointer_.x, pointer_.y + dy});
  director.queueTouch(engine::TouchPhase::ended, 0, {pointer_.x, pointer_.y + dy});
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::toggleFullscreen() {
  rememberSize();
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  state_.fullscreen = fullscreen();
  dirty_ = true;
  saveState();
}

// The size out of fullscreen is the one kept.
void Window::rememberSize() {
  if (fullscreen()) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w >= minWindowWidth && h >= minWindowHeight && w <= maxWindowSide && h <= maxWindowSide) {
    state_.width = w;
    state_.height = h;
  }
}

void Window::saveState() {
  state_.autoRead = overlay_->autoRead();
  state_.readingSeconds = overlay_->readingSeconds();
  std::string error;
  if (!saveWindowState(stateFile_, state_, error) && !stateWarned_) {
    err_ << "kaiki: " << error << "\n";
    stateWarned_ = true;
  }
}

void Window::setAutoRead(bool on) {
  overlay_->setAutoRead(on);
  restartReader();
  dirty_ = true;
  saveState();
}

void Window::restartReader() {
  engine::Director& director = engine_->director();
  if (reader_) reader_->stop(director);
  reader_.reset();
  if (!overlay_->autoRead() || !options_.autoReader) return;
  reader_ = options_.autoReader(overlay_->readingSeconds());
  // It sees now whether the page is ready, so the reading time starts with this frame.
  if (reader_) reader_->afterFrame(director);
  wakeNextFrame_ = true;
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
          rememberSize();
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
      handleWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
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
  if (sceneRenderer_) {
    peakDrawn_.pictures = std::max(peakDrawn_.pictures, sceneRenderer_->peakHeld().pictures);
    peakDrawn_.labels = std::max(peakDrawn_.labels, sceneRenderer_->peakHeld().labels);
  }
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
        exitCode_ = 1;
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
  } else {
    SDL_RenderFlush(renderer_);
    if (whole)
      SDL_UpdateWindowSurface(window_);
    else if (!rects.empty())
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
  if (!shown_) firstFrameShown();
}

// What the first frame did not need: the font's lookup is awaited (without one there is
// nothing to read, so the window ends), the audio device is opened.
void Window::firstFrameShown() {
  shown_ = true;
  // For tools/measure-start: the moment the window first showed the game.
  if (const char* report = std::getenv("KAIKI_REPORT_START"); report && *report) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    char line[96];
    std::snprintf(line, sizeof line, "kaiki: first frame shown at %lld.%09ld\n",
                  static_cast<long long>(t.tv_sec), static_cast<long>(t.tv_nsec));
    err_ << line << std::flush;
  }
  if (!fonts_->face()) {
    err_ << "kaiki: " << fonts_->error() << "\n";
    running_ = false;
    exitCode_ = 1;
    return;
  }
#ifdef __GLIBC__
  // The lookup's thread left fontconfig's freed font list in an arena of its own.
  malloc_trim(0);
#endif
  audio_->openDevice();
}

void Window::say(const std::string& line) {
  if (windowOpen_)
    err_ << "kaiki: " << line << "\n";
  else
    heldLines_.push_back(line);
}

void Window::stepFrames() {
  engine::Director& director = engine_->director();
  if (!director.frameLoopRunning()) return;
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
    // The player is in the host's menu or answering it: the reader waits.
    if (reader_ && !overlay_->isOpen()) reader_->afterFrame(director);
  }
}

// When the loop must run next: the next frame at which something can change, a notice's end,
// the audio device's next check; +inf when only an event can change anything.
double Window::wakeTime() const {
  engine::Director& director = engine_->director();
  const double now = secondsNow();
  double wake = std::numeric_limits<double>::infinity();
  if (director.frameLoopRunning()) {
    const std::int64_t next = director.frame() + 1;
    std::int64_t due = wakeNextFrame_ ? next : director.nextDueFrame();
    if (reader_ && !overlay_->isOpen()) {
      const std::int64_t read = reader_->dueFrame(director);
      if (read >= 0) due = due < 0 ? std::max(read, next) : std::min(due, std::max(read, next));
    }
    if (due >= 0) wake = clock_->timeOf(due);
  }
  wake = std::min(wake, overlay_->nextChange(now));
  return std::min(wake, audio_->nextUpdate(now));
}

// For tools/measure-memory: the process's peak and what the window held of each kind at its
// most, when KAIKI_REPORT_MEMORY is set.
void reportMemory(std::ostream& err, const SceneRenderer::Held& drawn, std::size_t sounds) {
  const char* report = std::getenv("KAIKI_REPORT_MEMORY");
  if (!report || !*report) return;
  long peakKb = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) peakKb = std::atol(line.c_str() + 6);
  const auto mb = [](double bytes) { return bytes / (1024.0 * 1024.0); };
  char text[256];
  std::snprintf(text, sizeof text,
                "kaiki: memory at its peak: %.1f MB resident; held at most: pictures %.1f MB, "
                "label texts %.1f MB, decoded sounds %.1f MB\n",
                static_cast<double>(peakKb) / 1024.0, mb(static_cast<double>(drawn.pictures)),
                mb(static_cast<double>(drawn.labels)), mb(static_cast<double>(sounds)));
  err << text;
}

int Window::run() {
#ifdef __GLIBC__
  // Pictures and sounds are large and come and go with their scenes: each gets pages of its
  // own that go back to the system when it is freed, instead of a heap that only grows.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  XDisplayCheck display;
  if (display.refused() && options_.refuseVideoDriver)
    if (auto why = options_.refuseVideoDriver("")) {
      err_ << "kaiki: " << *why << "\n";
      return 1;
    }
  // Fontconfig reads its whole font list (tens of milliseconds on a full system): it does so
  // beside SDL's start, and the first frame, which draws no text, does not wait for it.
  const std::shared_future<FontLookup> lookup =
      std::async(std::launch::async, lookUpJapaneseFont, std::string(gameFont)).share();

  stateFile_ = windowStateFile(options_.settingsFile.value_or(engine::Settings::defaultFile()));
  std::string warning;
  state_ = loadWindowState(stateFile_, warning);
  if (!warning.empty()) err_ << "kaiki: " << warning << "\n";
  if (options_.size) {
    state_.width = options_.size->width;
    state_.height = options_.size->height;
  }
  if (options_.fullscreen) state_.fullscreen = *options_.fullscreen;

  // SDL's video start (tens of milliseconds of round trips to the display) comes after the
  // game has booted, with the first frame's pictures decoding beside it.
  std::string error;
  auto session = SdlSession::open(SdlSession::Subsystems::none, error);
  if (!session) {
    err_ << "kaiki: " << error << "\n";
    return 1;
  }
  // Closed before the session ends the font library.
  FontCache fonts(lookup);
  fonts_ = &fonts;

  HostOverlay overlay(&fonts, nullptr);
  overlay_ = &overlay;
  overlay.setAdPlaceholders(options_.showAdPlaceholders);
  overlay.onQuit = [this] { running_ = false; };
  overlay.setReadingSeconds(state_.readingSeconds);
  overlay.setAutoRead(state_.autoRead);
  overlay.onReadingChanged = [this] {
    restartReader();
    dirty_ = true;
    saveState();
  };

  engine::Backends backends;
  // The device opens once the first frame is up, or when the first scene plays something.
  auto audio = MixerAudio::create([this](const std::string& line) { say(line); }, error);
  audio_ = audio.get();
  backends.audio = std::move(audio);
  auto host = std::make_unique<DesktopHost>(options_.hostClassPath, options_.hostMethods, overlay,
                                            options_.shareText);
  host_ = host.get();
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
  host_->callNative = [this](const std::string& name) {
    std::thread hostThread([this, name] { engine_->host().callNative(name); });
    hostThread.join();
    wakeNextFrame_ = true;
  };

  if (!engine.boot(options_.startup)) {
    err_ << "kaiki: the game did not launch\n";
    return 1;
  }
  engine::Director& director = engine.director();

  // At the window's size in pixels as asked for (a high-density screen has more: then these
  // are not the sizes drawn, and the draw decodes its own).
  std::vector<std::pair<SceneRenderer::PictureRequest, std::future<DecodedPicture>>> ahead;
  if (const engine::Scene* scene = director.runningScene())
    for (auto& request :
         SceneRenderer::picturesToDecode(*scene, fonts, state_.width, state_.height))
      ahead.emplace_back(request, std::async(std::launch::async, decodePicture, request.file,
                                             request.width, request.height));

  auto video = SdlSession::open(SdlSession::Subsystems::video, error);
  if (!video) {
    err_ << "kaiki: " << error << "\n";
    return 1;
  }
  if (options_.refuseVideoDriver) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (auto why = options_.refuseVideoDriver(driver ? driver : "")) {
      err_ << "kaiki: " << *why << "\n";
      return 1;
    }
  }
  // The window's surface as plain memory: no GPU context (and none of its threads) behind it.
  // A non-empty setting in the environment is left to the user.
  if (const char* env = SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION"); !env || !*env)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (state_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("kaiki", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, state_.width,
                             state_.height, flags);
  if (!window_) {
    err_ << "kaiki: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  display.close();  // SDL has its own connection now
  // What the game's start had to say about its sound, now that there is a window to play in.
  windowOpen_ = true;
  for (const std::string& line : heldLines_) say(line);
  heldLines_.clear();
  if (!makeRenderer()) {
    SDL_DestroyWindow(window_);
    return 1;
  }
  for (auto& [request, decoding] : ahead) sceneRenderer_->expect(request, std::move(decoding));
  ahead.clear();
  clock_ = std::make_unique<FrameClock>(director.frameInterval());
  restartReader();

  while (running_) {
    // Sleep until the next frame at which something can change, or an event.
    SDL_Event event;
    bool got = false;
    if (!dirty_) {
      const double wake = wakeTime();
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

    stepFrames();
    audio_->update(secondsNow());
    host_->reapOpeners();
    if (overlay.dirty(secondsNow())) dirty_ = true;
    if (dirty_) draw();
  }
  if (reader_) reader_->stop(director);
  rememberSize();
  saveState();
  host_->reapOpeners();
  dropRenderer();
  reportMemory(err_, peakDrawn_, audio_->peakEffectBytes());
  SDL_DestroyWindow(window_);
  return exitCode_;
}

}  // namespace

int runWindow(const WindowOptions& options, std::ostream& err) {
  Window window(options, err);
  return window.run();
}

}  // namespace desktop
