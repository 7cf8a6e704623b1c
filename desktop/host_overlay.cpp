/*
 * Runs a small modal interface over the game and paints it. Pointer and key events pass through a
 * hit test or a key switch to one chosen button, which changes a host setting in place or closes
 * the layer and then calls back to the owner. Hit tests and drawing share the same rectangle
 * functions, so what is lit is also what can be clicked. An empty item list means the menu is
 * closed, and the quit question and the menu are not open together. State changes mark the picture
 * stale, and draw() records what it showed so that dirty() can also notice changes that come from
 * time or the ad module.
 */
#include "desktop/host_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/ads.h"

namespace desktop {

namespace {

constexpr float menuWidth = 600;
// Lengths here are logical points. An item leaves 40 points on each side of the 600-point menu,
// the same as panelPadding.
constexpr float itemWidth = 520;
constexpr float itemHeight = 110;
constexpr float itemGap = 24;
constexpr float panelPadding = 40;
constexpr float quitWidth = 560;
constexpr float quitHeight = 360;
// Two answers and the padding fill the quit panel as 40 + 220 + 40 + 220 + 40 = 560, so a wider
// answer needs a wider panel.
constexpr float answerWidth = 220;
constexpr float answerHeight = 110;
constexpr float noticeHeight = 72;
constexpr float noticeMaxWidth = 680;
constexpr float noticeFont = 30;
constexpr float itemFont = 40;
constexpr float titleFont = 52;
constexpr float helpFont = 26;
constexpr float helpLineHeight = 38;
constexpr float markerFont = 26;

constexpr SDL_Color white{255, 255, 255, 255};
constexpr SDL_Color darkText{40, 40, 40, 255};
constexpr SDL_Color dim{0, 0, 0, 140};
constexpr SDL_Color panel{16, 16, 20, 240};
constexpr SDL_Color border{170, 170, 170, 255};
constexpr SDL_Color button{52, 52, 60, 255};
constexpr SDL_Color buttonLit{128, 24, 24, 255};
constexpr SDL_Color noticeBack{0, 0, 0, 215};
constexpr SDL_Color bannerGrey{128, 128, 128, 255};
constexpr SDL_Color interstitialGrey{96, 96, 96, 255};
constexpr SDL_Color helpText{190, 190, 190, 255};
constexpr SDL_Color markerBack{0, 0, 0, 170};

engine::Rect centred(float width, float height) {
  return {{(HostOverlay::logicalWidth - width) / 2, (HostOverlay::logicalHeight - height) / 2},
          {width, height}};
}

engine::Point centreOf(const engine::Rect& r) {
  return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2};
}

// Logical points (y up) to renderer pixels (y down).
SDL_FRect toOutput(const engine::Rect& r, float sx, float sy) {
  // The flip starts from the top edge, because a renderer rectangle begins at its upper left. With
  // sy = 0.5, a band from y = 0 to 112 starts at pixel row (1280 - 112) * 0.5 = 584 and ends at
  // 640.
  return {r.minX() * sx, (HostOverlay::logicalHeight - r.maxY()) * sy, r.size.width * sx,
          r.size.height * sy};
}

void fill(SDL_Renderer* renderer, const engine::Rect& r, SDL_Color c, float sx, float sy) {
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  const SDL_FRect out = toOutput(r, sx, sy);
  SDL_RenderFillRectF(renderer, &out);
}

// The four bars lie inside the rectangle, so a frame never reaches past its button or panel. They
// overlap at the corners, which would show if the colour were translucent.
void frame(SDL_Renderer* renderer, const engine::Rect& r, SDL_Color c, float sx, float sy) {
  constexpr float w = 3;
  const float x = r.minX(), y = r.minY(), width = r.size.width, height = r.size.height;
  fill(renderer, {{x, y}, {width, w}}, c, sx, sy);
  fill(renderer, {{x, y + height - w}, {width, w}}, c, sx, sy);
  fill(renderer, {{x, y}, {w, height}}, c, sx, sy);
  fill(renderer, {{x + width - w, y}, {w, height}}, c, sx, sy);
}

const engine::Rect fullScreen{{0, 0}, {HostOverlay::logicalWidth, HostOverlay::logicalHeight}};

}  // namespace

std::unique_ptr<FontCache> openOverlayFont(std::string& error) {
  auto file = findJapaneseFont("sans-serif", error);
  if (!file) return nullptr;
  return std::make_unique<FontCache>(*file);
}

HostOverlay::HostOverlay(FontCache* fonts, engine::AdModule* ads) : fonts_(fonts), ads_(ads) {}

void HostOverlay::setAdModule(engine::AdModule* ads) {
  ads_ = ads;
  dirty_ = true;
}

// Holds game commands only; openMenu adds the host settings afterwards. The native strings are
// compared exactly by offers() and passed unchanged to onNative, so their spelling matters.
std::vector<HostOverlay::MenuItem> HostOverlay::itemsFor(int sceneCode) {
  if (sceneCode >= 2 && sceneCode <= 6)
    return {
        {"Backlog", "logView"}, {"Hide window", "hiddeMessage"}, {"Back to the list", "TitleBack"}};
  if (sceneCode == 1) return {{"Back to the title", "TitleBack"}};
  return {};
}

bool HostOverlay::offers(int sceneCode, const std::string& native) {
  const auto items = itemsFor(sceneCode);
  return std::ranges::any_of(items, [&](const MenuItem& i) { return i.native == native; });
}

// The number of lines feeds the layout: each one added makes menuPanel 38 points taller and moves
// the items.
const std::vector<std::string>& HostOverlay::keyHelp() {
  static const std::vector<std::string> lines{
      "Space / Enter: next page", "Wheel up: backlog   H: hide window",
      "A: auto-read   F11: fullscreen", "M: menu   Esc: back"};
  return lines;
}

// Expects one of the two real settings; whatever is not autoRead gets the reading time text.
std::string HostOverlay::labelOf(Setting setting) const {
  if (setting == Setting::autoRead) return autoRead_ ? "Auto-read: on" : "Auto-read: off";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "Reading time: %.1f s", readingSeconds_);
  return seconds;
}

void HostOverlay::openMenu(int sceneCode) {
  // The question takes input before the menu does, so a menu opened now would sit beneath it.
  if (quitAsked_) return;
  auto items = itemsFor(sceneCode);
  // A scene without a menu leaves a menu that is already open as it was.
  if (items.empty()) return;
  // Auto-read reads episodes: its settings come before the way out of one.
  if (sceneCode >= 2 && sceneCode <= 6)
    for (Setting s : {Setting::autoRead, Setting::readingTime})
      items.insert(items.end() - 1, MenuItem{labelOf(s), "", s});
  items_ = std::move(items);
  menuScene_ = sceneCode;
  selected_ = 0;
  showSelection_ = false;
  dirty_ = true;
}

// Leaves onReadingChanged alone, so the owner can set the value without being called back; only
// change() reports.
void HostOverlay::setAutoRead(bool on) {
  if (on == autoRead_) return;
  autoRead_ = on;
  // Labels are stored as finished text, so an open menu would keep showing the old state without
  // this.
  for (MenuItem& item : items_)
    if (item.setting == Setting::autoRead) item.label = labelOf(item.setting);
  dirty_ = true;
}

void HostOverlay::setReadingSeconds(double seconds) {
  // Written as a negated test so that NaN is refused along with zero and negative times.
  if (!(seconds > 0) || seconds == readingSeconds_) return;
  readingSeconds_ = seconds;
  for (MenuItem& item : items_)
    if (item.setting == Setting::readingTime) item.label = labelOf(item.setting);
  dirty_ = true;
}

void HostOverlay::change(Setting setting) {
  if (setting == Setting::autoRead) {
    setAutoRead(!autoRead_);
  } else {
    // The next choice up, round to the first after the last.
    double next = readingChoices[0];
    // From 1.0 the next choice is 1.5, from 1.2 it is also 1.5, and from 5.0 nothing is larger, so
    // 0.5 stays. The small margin keeps a value a hair below a choice from stepping to that same
    // choice.
    for (double c : readingChoices)
      if (c > readingSeconds_ + 1e-9) {
        next = c;
        break;
      }
    setReadingSeconds(next);
  }
  if (onReadingChanged) onReadingChanged();
}

void HostOverlay::closeMenu() {
  if (items_.empty()) return;
  // Destroys the items, so a reference into items_ must not be used after this call.
  items_.clear();
  dirty_ = true;
}

void HostOverlay::askQuit() {
  // The menu is gone for good: answering no returns to the game, not to the menu.
  closeMenu();
  quitAsked_ = true;
  dirty_ = true;
}

void HostOverlay::notice(std::string text, double seconds, double now) {
  noticeText_ = std::move(text);
  // The end is exclusive. A 2-second notice given at 10 is gone at 12, and a time of zero or less
  // gives a notice that is already over.
  noticeEnd_ = seconds > 0 ? now + seconds : now;
  dirty_ = true;
}

std::optional<std::string> HostOverlay::noticeAt(double now) const {
  if (noticeText_.empty() || now >= noticeEnd_) return std::nullopt;
  return noticeText_;
}

void HostOverlay::setAdPlaceholders(bool on) {
  if (on == adPlaceholders_) return;
  adPlaceholders_ = on;
  dirty_ = true;
}

bool HostOverlay::bannerPlaceholderShown() const {
  return adPlaceholders_ && ads_ && ads_->bannerShown();
}

bool HostOverlay::interstitialPlaceholderShown() const {
  return adPlaceholders_ && ads_ && ads_->interstitialShown();
}

bool HostOverlay::isOpen() const {
  return menuOpen() || quitAsked_ || interstitialPlaceholderShown();
}

// ---- layout

engine::Rect HostOverlay::menuPanel() const {
  const float n = static_cast<float>(std::max<std::size_t>(items_.size(), 1));
  const float help = static_cast<float>(keyHelp().size()) * helpLineHeight + itemGap;
  return centred(menuWidth, n * itemHeight + (n - 1) * itemGap + help + 2 * panelPadding);
}

engine::Rect HostOverlay::keyHelpRect() const {
  const engine::Rect p = menuPanel();
  const float height = static_cast<float>(keyHelp().size()) * helpLineHeight;
  return {{p.minX() + panelPadding, p.minY() + panelPadding},
          {p.size.width - 2 * panelPadding, height}};
}

engine::Rect HostOverlay::autoReadMarker() const { return {{584, 1196}, {120, 56}}; }

engine::Rect HostOverlay::menuItemRect(std::size_t index) const {
  const engine::Rect p = menuPanel();
  // Items run downwards while y grows upwards. In the 902-point panel item 0 spans 941 to 1051 and
  // item 4 spans 405 to 515, which leaves the 24-point gap above the key help ending at 381.
  const float top = p.maxY() - panelPadding - static_cast<float>(index) * (itemHeight + itemGap);
  return {{(logicalWidth - itemWidth) / 2, top - itemHeight}, {itemWidth, itemHeight}};
}

engine::Rect HostOverlay::quitPanel() const { return centred(quitWidth, quitHeight); }

engine::Rect HostOverlay::yesRect() const {
  const engine::Rect p = quitPanel();
  return {{p.minX() + panelPadding, p.minY() + panelPadding}, {answerWidth, answerHeight}};
}

engine::Rect HostOverlay::noRect() const {
  const engine::Rect p = quitPanel();
  return {{p.maxX() - panelPadding - answerWidth, p.minY() + panelPadding},
          {answerWidth, answerHeight}};
}

engine::Rect HostOverlay::noticeRect(double now) const {
  const auto text = noticeAt(now);
  if (!text) return {};
  float width = 0;
  int w = 0, h = 0;
  // Measured at the unscaled size, so the width comes out in logical points whatever the output
  // scale is.
  if (TTF_Font* font = fonts_ ? fonts_->font(noticeFont) : nullptr;
      font && TTF_SizeUTF8(font, text->c_str(), &w, &h) == 0) {
    width = static_cast<float>(w);
  } else {
    // Without a measurement the width is guessed at 18 points a byte: 20 bytes give 360, or 408
    // with the margin. Multi-byte characters count once for each byte, so such text gets a wider
    // guess.
    width = static_cast<float>(text->size()) * noticeFont * 0.6f;
  }
  width = std::min(width + 48, noticeMaxWidth);
  // Sits 24 points above the banner's band, whether or not a banner is shown.
  return {{(logicalWidth - width) / 2, bannerHeight + 24}, {width, noticeHeight}};
}

// ---- input

HostOverlay::Hit HostOverlay::hitTest(engine::Point p) const {
  // The order follows what is drawn on top: the question, then the menu, then the interstitial
  // placeholder.
  if (quitAsked_) {
    if (yesRect().contains(p)) return {Target::yes};
    if (noRect().contains(p)) return {Target::no};
    return {quitPanel().contains(p) ? Target::inside : Target::outside};
  }
  if (menuOpen()) {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (menuItemRect(i).contains(p)) return {Target::item, i};
    // The gaps between items and the key help count as inside, so a click there neither chooses
    // nor closes.
    return {menuPanel().contains(p) ? Target::inside : Target::outside};
  }
  if (interstitialPlaceholderShown()) return {Target::interstitial};
  return {};
}

bool HostOverlay::handlePointer(engine::Point logical, bool pressed) {
  if (pressed) {
    if (!isOpen()) return false;
    pointerHeld_ = true;
    // Must come before the menu closes below, since the hit test depends on which layer is open.
    pressedOn_ = hitTest(logical);
    // A press outside the menu closes it at once; its release is still taken.
    if (pressedOn_.target == Target::outside && menuOpen()) closeMenu();
    dirty_ = true;
    return true;
  }
  // This release belongs to a press the overlay did not take, for example one made before the menu
  // opened. It is swallowed while something is open, but it triggers nothing.
  if (!pointerHeld_) return isOpen();
  pointerHeld_ = false;
  const Hit released = hitTest(logical);
  const Hit pressedOn = pressedOn_;
  // The press is finished before an action runs, so a callback finds no button still held.
  pressedOn_ = {};
  dirty_ = true;
  // A button acts when the press and the release are both on it.
  if (released.target != pressedOn.target || released.item != pressedOn.item) return true;
  switch (released.target) {
    case Target::item:
      choose(released.item);
      break;
    case Target::yes:
      answer(true);
      break;
    case Target::no:
      answer(false);
      break;
    case Target::interstitial:
      dismissInterstitial();
      break;
    default:
      break;
  }
  return true;
}

bool HostOverlay::handleKey(SDL_Keycode key, bool pressed) {
  // The erase comes first so that it runs even while the overlay is open. A key whose press closed
  // the menu is still in the set, so its release is taken here and does not reach the game alone.
  if (!pressed) return keysHeld_.erase(key) > 0 || isOpen();
  if (!isOpen()) return false;
  // Recorded before keyDown, which may close the overlay and leave the release with no other claim
  // to be taken.
  keysHeld_.insert(key);
  keyDown(key);
  return true;
}

bool HostOverlay::isMenuKey(SDL_Keycode key) const {
  return std::ranges::find(keys_.menu, key) != keys_.menu.end();
}

bool HostOverlay::isBackKey(SDL_Keycode key) const {
  return std::ranges::find(keys_.back, key) != keys_.back.end();
}

void HostOverlay::keyDown(SDL_Keycode key) {
  const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  if (quitAsked_) {
    if (key == SDLK_y || enter)
      answer(true);
    else if (key == SDLK_n || isBackKey(key))
      answer(false);
    return;
  }
  if (menuOpen()) {
    if (isMenuKey(key) || isBackKey(key)) {
      closeMenu();
    } else if (key == SDLK_UP || key == SDLK_DOWN) {
      const std::size_t n = items_.size();
      // The first arrow press only reveals item 0. After that the choice wraps: Up from 0 among 5
      // items gives (0 + 4) % 5 = 4. Adding n - 1 instead of subtracting 1 keeps the unsigned
      // index from underflowing.
      selected_ = showSelection_ ? (selected_ + (key == SDLK_UP ? n - 1 : 1)) % n : 0;
      showSelection_ = true;
      dirty_ = true;
    } else if (enter || key == SDLK_SPACE) {
      // Works before an arrow was used too, and then picks the first item although it is not lit.
      choose(selected_);
    }
    return;
  }
  if (interstitialPlaceholderShown() && (isBackKey(key) || enter || key == SDLK_SPACE))
    dismissInterstitial();
}

void HostOverlay::choose(std::size_t index) {
  // at() throws on an index past the end, so callers pass one that fits the current items_.
  const MenuItem& item = items_.at(index);
  if (item.setting != Setting::none) {
    change(item.setting);
    return;
  }
  // Copied because closeMenu destroys the item it belongs to. Closing first also lets the callback
  // open another menu or the quit question without having it closed again.
  const std::string native = item.native;
  closeMenu();
  if (onNative) onNative(native);
}

void HostOverlay::answer(bool yes) {
  // Cleared before onQuit, so the callback sees the question as already answered.
  quitAsked_ = false;
  dirty_ = true;
  if (yes && onQuit) onQuit();
}

void HostOverlay::dismissInterstitial() {
  if (ads_) ads_->dismissInterstitial();
  dirty_ = true;
}

// ---- drawing

double HostOverlay::nextChange(double now) const {
  // Only the notice ends by the clock; other changes have to be found by asking dirty().
  return noticeAt(now) ? noticeEnd_ : std::numeric_limits<double>::infinity();
}

bool HostOverlay::dirty(double now) const {
  // The ad module can show or hide an ad, and a notice can run out, without a call to the overlay.
  // Comparing with what was last drawn catches both.
  return dirty_ || drewNotice_ != noticeAt(now).has_value() ||
         drewBanner_ != bannerPlaceholderShown() ||
         drewInterstitial_ != interstitialPlaceholderShown() || drewMarker_ != autoRead_;
}

void HostOverlay::drawText(SDL_Renderer* renderer, const std::string& text, float points,
                           engine::Point centre, SDL_Color colour, float sx, float sy) {
  if (!fonts_ || text.empty()) return;
  // The font is opened at output size and the texture drawn at its own pixel size, so text is not
  // stretched: 40 points at sy = 0.5 use a size 20 font. Only sy sets the size; sx just moves the
  // centre.
  TTF_Font* font = fonts_->font(points * sy);
  if (!font) return;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
  if (!surface) return;
  if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface)) {
    const float w = static_cast<float>(surface->w), h = static_cast<float>(surface->h);
    const SDL_FRect out{centre.x * sx - w / 2, (logicalHeight - centre.y) * sy - h / 2, w, h};
    SDL_RenderCopyF(renderer, texture, nullptr, &out);
    SDL_DestroyTexture(texture);
  }
  // Freed even when no texture could be made from it.
  SDL_FreeSurface(surface);
}

void HostOverlay::drawButton(SDL_Renderer* renderer, const engine::Rect& r,
                             const std::string& label, bool lit, float sx, float sy) {
  fill(renderer, r, lit ? buttonLit : button, sx, sy);
  frame(renderer, r, border, sx, sy);
  drawText(renderer, label, itemFont, centreOf(r), white, sx, sy);
}

void HostOverlay::draw(SDL_Renderer* renderer, float sx, float sy, double now) {
  // The caller's blend mode and colour are saved here and put back at the end, so drawing the
  // overlay does not alter how the caller draws next.
  SDL_BlendMode oldMode = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawBlendMode(renderer, &oldMode);
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  // The dimming, the panels, the notice and the marker background have an alpha below 255 and
  // would cover the game completely without blending.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

  // The drew flags are set from the same values that decide the drawing, so dirty() compares
  // against what is really on screen.
  drewBanner_ = bannerPlaceholderShown();
  if (drewBanner_) {
    const engine::Rect band{{0, 0}, {logicalWidth, bannerHeight}};
    fill(renderer, band, bannerGrey, sx, sy);
    drawText(renderer, "ad", itemFont, centreOf(band), darkText, sx, sy);
  }
  drewInterstitial_ = interstitialPlaceholderShown();
  if (drewInterstitial_) {
    fill(renderer, fullScreen, interstitialGrey, sx, sy);
    drawText(renderer, "ad", 96, centreOf(fullScreen), darkText, sx, sy);
    drawText(renderer, "Click to close", noticeFont, {logicalWidth / 2, 520}, white, sx, sy);
  }
  drewMarker_ = autoRead_;
  if (drewMarker_) {
    const engine::Rect marker = autoReadMarker();
    fill(renderer, marker, markerBack, sx, sy);
    frame(renderer, marker, border, sx, sy);
    drawText(renderer, "AUTO", markerFont, centreOf(marker), white, sx, sy);
  }
  const bool held = pointerHeld_;
  if (menuOpen()) {
    fill(renderer, fullScreen, dim, sx, sy);
    const engine::Rect p = menuPanel();
    fill(renderer, p, panel, sx, sy);
    frame(renderer, p, border, sx, sy);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // While the pointer is held only the pressed button is lit, even after the pointer has slid
      // off it; the keyboard choice shows again on release.
      const bool lit = (held && pressedOn_.target == Target::item && pressedOn_.item == i) ||
                       (!held && showSelection_ && selected_ == i);
      drawButton(renderer, menuItemRect(i), items_[i].label, lit, sx, sy);
    }
    const engine::Rect help = keyHelpRect();
    for (std::size_t i = 0; i < keyHelp().size(); ++i) {
      const float y = help.maxY() - (static_cast<float>(i) + 0.5f) * helpLineHeight;
      drawText(renderer, keyHelp()[i], helpFont, {logicalWidth / 2, y}, helpText, sx, sy);
    }
  }
  if (quitAsked_) {
    fill(renderer, fullScreen, dim, sx, sy);
    const engine::Rect p = quitPanel();
    fill(renderer, p, panel, sx, sy);
    frame(renderer, p, border, sx, sy);
    drawText(renderer, "Quit?", titleFont, {logicalWidth / 2, p.maxY() - 90}, white, sx, sy);
    drawButton(renderer, yesRect(), "Yes", held && pressedOn_.target == Target::yes, sx, sy);
    drawButton(renderer, noRect(), "No", held && pressedOn_.target == Target::no, sx, sy);
  }
  // Drawn last, so a notice stays readable over the menu, the question and the placeholders.
  const auto text = noticeAt(now);
  drewNotice_ = text.has_value();
  if (text) {
    const engine::Rect box = noticeRect(now);
    fill(renderer, box, noticeBack, sx, sy);
    drawText(renderer, *text, noticeFont, centreOf(box), white, sx, sy);
  }

  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  SDL_SetRenderDrawBlendMode(renderer, oldMode);
  dirty_ = false;
}

}  // namespace desktop
