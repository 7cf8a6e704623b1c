// host_overlay: the desktop host app's own interface, drawn over the game: the host menu (the
// game's commands, the host's auto-read settings and the keys), the quit question, short
// notices, the auto-read marker and the ad placeholders. It keeps its state in logical points
// (720 × 1280, origin lower left, y up) and draws with an SDL renderer at the caller's scale.
// It may call SDL and SDL_ttf (through FontCache) and the engine's ad module; it never reads a
// clock (the caller passes the time) and knows nothing of the game: menu choices leave through
// onNative, the quit answer through onQuit. Main loop thread only.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "desktop/fonts.h"
#include "engine/geometry.h"

namespace engine {
class AdModule;
}

namespace desktop {

// The font the overlay's text is drawn in: the installed Japanese sans-serif font, or nothing
// and `error` says what to install.
std::unique_ptr<FontCache> openOverlayFont(std::string& error);

// Which keys the window maps to the phone's menu and back keys; the overlay closes on them.
struct OverlayKeys {
  std::vector<SDL_Keycode> menu{SDLK_m, SDLK_MENU, SDLK_APPLICATION};
  std::vector<SDL_Keycode> back{SDLK_ESCAPE, SDLK_AC_BACK};
};

class HostOverlay {
 public:
  static constexpr float logicalWidth = 720;
  static constexpr float logicalHeight = 1280;
  static constexpr float bannerHeight = 112;

  // A host setting a menu item changes in place (the menu stays open).
  enum class Setting { none, autoRead, readingTime };
  struct MenuItem {
    std::string label;
    std::string native;               // the game's native method the item calls, or empty
    Setting setting = Setting::none;  // or the host setting it changes
  };

  // Reading times the menu steps through, in seconds.
  static constexpr double readingChoices[] = {0.5, 1.0, 1.5, 2.0, 3.0, 5.0};
  static constexpr double defaultReadingSeconds = 1.0;

  // `fonts` and `ads` may be null: no text is drawn / no ad placeholders. Both must stay
  // alive while the overlay draws or takes input.
  explicit HostOverlay(FontCache* fonts = nullptr, engine::AdModule* ads = nullptr);

  // Called with the native method's name when a menu item is chosen (after the menu closed).
  std::function<void(const std::string&)> onNative;
  // Called when the quit question is answered yes.
  std::function<void()> onQuit;

  void setKeys(OverlayKeys keys) { keys_ = std::move(keys); }
  // The engine's ad module, once the engine exists (null: no ad placeholders).
  void setAdModule(engine::AdModule* ads);

  // The menu of the scene with that code: 2–6 an episode (with the auto-read settings), 1 the
  // episode list; any other code opens nothing. Ignored while the quit question is open.
  void openMenu(int sceneCode);
  void closeMenu();
  bool menuOpen() const { return !items_.empty(); }
  // The scene code the open menu belongs to, or nothing.
  std::optional<int> menuScene() const {
    return menuOpen() ? std::optional(menuScene_) : std::nullopt;
  }
  const std::vector<MenuItem>& menuItems() const { return items_; }
  // The game's commands a scene code's menu has (empty: no menu).
  static std::vector<MenuItem> itemsFor(int sceneCode);
  // Whether the menu of that scene code offers the native method (the window's keys call
  // only what the menu offers).
  static bool offers(int sceneCode, const std::string& native);
  // The key help the menu shows under its items.
  static const std::vector<std::string>& keyHelp();

  // Auto-read: the window advances a typed page by itself after the reading time; a small
  // marker shows while it is on. onReadingChanged is called when the menu changes either.
  void setAutoRead(bool on);
  bool autoRead() const { return autoRead_; }
  void setReadingSeconds(double seconds);
  double readingSeconds() const { return readingSeconds_; }
  std::function<void()> onReadingChanged;

  // Opens the quit question; it replaces an open menu.
  void askQuit();
  bool quitAsked() const { return quitAsked_; }

  // Shows `text` at the bottom from `now` until `now + seconds`; replaces the current notice.
  void notice(std::string text, double seconds, double now);
  // The notice shown at `now`, if any.
  std::optional<std::string> noticeAt(double now) const;

  // When on, the ad module's banner and interstitial are drawn as grey placeholders, and the
  // interstitial placeholder takes all input until it is clicked away.
  void setAdPlaceholders(bool on);
  bool adPlaceholders() const { return adPlaceholders_; }
  bool interstitialPlaceholderShown() const;

  // A mouse button went down (pressed) or up at a logical point. True when the overlay took
  // it: every press and release while a menu, the question or the interstitial placeholder is
  // open, and the release that ends a press it took.
  bool handlePointer(engine::Point logical, bool pressed);
  // A key went down (pressed) or up; true when the overlay took it, on the same terms. Key
  // repeats should not be passed in.
  bool handleKey(SDL_Keycode key, bool pressed);
  // True while the overlay takes all input.
  bool isOpen() const;

  // When the picture changes by itself next (a notice ends), or +inf.
  double nextChange(double now) const;
  // Whether the picture at `now` differs from the one last drawn.
  bool dirty(double now) const;

  // Draws over whatever the renderer holds; renderer coordinates are output pixels, with
  // scaleX = outputWidth / 720 and scaleY = outputHeight / 1280. Clears the dirty state.
  void draw(SDL_Renderer* renderer, float scaleX, float scaleY, double now);

  // Layout in logical points, for hit tests and tests.
  engine::Rect menuPanel() const;
  engine::Rect menuItemRect(std::size_t index) const;
  engine::Rect quitPanel() const;
  engine::Rect yesRect() const;
  engine::Rect noRect() const;
  engine::Rect noticeRect(double now) const;
  engine::Rect keyHelpRect() const;
  engine::Rect autoReadMarker() const;

 private:
  enum class Target { none, item, yes, no, inside, outside, interstitial };
  struct Hit {
    Target target = Target::none;
    std::size_t item = 0;
  };
  Hit hitTest(engine::Point p) const;
  void choose(std::size_t index);
  void change(Setting setting);
  std::string labelOf(Setting setting) const;
  void answer(bool yes);
  void dismissInterstitial();
  bool isMenuKey(SDL_Keycode key) const;
  bool isBackKey(SDL_Keycode key) const;
  void keyDown(SDL_Keycode key);
  bool bannerPlaceholderShown() const;
  void drawText(SDL_Renderer* renderer, const std::string& text, float points, engine::Point centre,
                SDL_Color colour, float sx, float sy);
  void drawButton(SDL_Renderer* renderer, const engine::Rect& r, const std::string& label, bool lit,
                  float sx, float sy);

  FontCache* fonts_;
  engine::AdModule* ads_;
  OverlayKeys keys_;
  std::vector<MenuItem> items_;
  int menuScene_ = 0;
  std::size_t selected_ = 0;    // the item Enter chooses
  bool showSelection_ = false;  // lit once the arrow keys were used
  bool quitAsked_ = false;
  std::string noticeText_;
  double noticeEnd_ = 0;
  bool adPlaceholders_ = false;
  bool autoRead_ = false;
  double readingSeconds_ = defaultReadingSeconds;

  // A press the overlay took, so that its release is taken too.
  bool pointerHeld_ = false;
  Hit pressedOn_;
  std::set<SDL_Keycode> keysHeld_;

  // What the last draw showed, to tell when the picture is stale.
  bool dirty_ = true;
  bool drewNotice_ = false;
  bool drewBanner_ = false;
  bool drewInterstitial_ = false;
  bool drewMarker_ = false;
};

}  // namespace desktop
