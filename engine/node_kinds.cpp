/*
 * Gives each drawable node its content size and turns touches into button presses. A picture name
 * goes through the engine's texture cache, and the texture's size becomes the node's; a label's
 * size comes from its box or a text measurer, worked out again by restyle() when it changes. A
 * menu registers one touch listener whose callbacks share selected_, the button now held down, and
 * drive setPressed() and activate(). Loading pictures and creating menus go through
 * Engine::current(), while a label can be sized without an engine.
 */
#include "engine/node_kinds.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/events.h"

namespace engine {

// ---- Sprite

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
  auto sprite = std::make_shared<Sprite>();
  sprite->setPicture(file);
  return sprite;
}

void Sprite::setPicture(const std::string& file) {
  setTexture(Engine::current().textures().load(file), file);
}

// A null texture gives a zero size, but the file name is still kept and reported, so the trace
// shows which picture was wanted.
void Sprite::setTexture(std::shared_ptr<const Texture> texture, const std::string& file) {
  texture_ = std::move(texture);
  file_ = file;
  setContentSize(
      texture_ ? Size{static_cast<float>(texture_->width), static_cast<float>(texture_->height)}
               : Size{});
  report("picture", {{"file", file_}});
}

void Sprite::describe(std::vector<TraceField>& fields) const {
  Node::describe(fields);
  fields.emplace_back("file", file_);
}

// ---- DrawingNode

void DrawingNode::drawPolygon(std::vector<Point> vertices, Color fill, float borderWidth,
                              Color border) {
  polygons_.push_back(Polygon{std::move(vertices), fill, borderWidth, border});
}

// ---- Label

Size TextMeasurer::measure(const LabelStyle& style, const std::string& text) const {
  // Without a font: full-width characters (3 or 4 bytes) one em wide, others half an em.
  float line = 0, widest = 0;
  int lines = 1;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the UTF-8 length: 0x41 is 1 byte, 0xC3 is 2, 0xE3 is 3. Only text[i] is
    // read, so a character cut off at the end just ends the loop.
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
    } else {
      line += style.fontSize * (n >= 3 ? 1.0f : 0.5f);
    }
    i += n;
  }
  widest = std::max(widest, line);
  if (text.empty()) return {0, 0};
  // At font size 20 with outline 2, one full-width and one ASCII character give 30 + 4 = 34 wide
  // and 25 + 4 = 29 high.
  return {widest + 2.0f * style.outlineWidth,
          style.fontSize * 1.25f * lines + 2.0f * style.outlineWidth};
}

// Fills the fields directly and calls restyle() once, so a new label starts at revision 1 and
// sends no "text" report.
std::shared_ptr<Label> Label::create(const std::string& text, const std::string& font, float size,
                                     Size dimensions, HorizontalAlign h, VerticalAlign v) {
  auto label = std::make_shared<Label>();
  label->text_ = text;
  label->style_.fontName = font;
  label->style_.fontSize = size;
  label->style_.dimensions = dimensions;
  label->style_.horizontal = h;
  label->style_.vertical = v;
  label->restyle();
  return label;
}

void Label::setText(const std::string& text) {
  // The same text again must not bump revision_, or a renderer would rebuild its texture for
  // nothing.
  if (text == text_) return;
  text_ = text;
  restyle();
  report("text", {{"text", text_}});
}

void Label::setColor(Color c) {
  style_.color = c;
  restyle();
}

void Label::enableOutline(Color c, int width) {
  style_.outlineColor = c;
  style_.outlineWidth = width;
  restyle();
}

void Label::setDimensions(Size s) {
  style_.dimensions = s;
  restyle();
}

void Label::setAlignment(HorizontalAlign h, VerticalAlign v) {
  style_.horizontal = h;
  style_.vertical = v;
  restyle();
}

void Label::restyle() {
  ++revision_;
  // Both sides must be positive for the box to count: 200 × 0 still goes to the measurer.
  if (style_.dimensions.width > 0 && style_.dimensions.height > 0) {
    setContentSize(style_.dimensions);
  } else if (Engine* e = Engine::currentOrNull()) {
    setContentSize(e->textMeasurer().measure(style_, text_));
  } else {
    setContentSize(TextMeasurer{}.measure(style_, text_));
  }
}

void Label::describe(std::vector<TraceField>& fields) const {
  Node::describe(fields);
  if (!text_.empty()) fields.emplace_back("text", text_);
}

// ---- Button

std::shared_ptr<Button> Button::create(const std::string& picture,
                                       const std::string& pressedPicture,
                                       std::function<void()> onPress) {
  auto button = std::make_shared<Button>();
  button->setPictures(picture, pressedPicture);
  button->onPress_ = std::move(onPress);
  return button;
}

std::shared_ptr<Button> Button::createTinted(const std::string& picture, Color pressedTint,
                                             std::function<void()> onPress) {
  auto button = std::make_shared<Button>();
  button->setPictures(picture, "");
  button->pressedTint_ = pressedTint;
  button->onPress_ = std::move(onPress);
  return button;
}

// The size comes from the normal picture alone, so the area buttonAt() tests does not change while
// the pressed picture shows.
void Button::setPictures(const std::string& picture, const std::string& pressed) {
  TextureCache& cache = Engine::current().textures();
  file_ = picture;
  picture_ = cache.load(picture);
  if (!pressed.empty()) pressedPicture_ = cache.load(pressed);
  setContentSize(
      picture_ ? Size{static_cast<float>(picture_->width), static_cast<float>(picture_->height)}
               : Size{});
}

void Button::setPressed(bool on) {
  if (pressed_ == on) return;
  pressed_ = on;
  report("button", {{"pressed", on}});
}

void Button::activate() {
  if (!enabled_) return;
  report("button", {{"activated", true}});
  // The callback may release the menu holding this button: keep it alive until it returns.
  auto keep = self();
  auto fn = onPress_;
  if (fn) fn();
}

void Button::describe(std::vector<TraceField>& fields) const {
  Node::describe(fields);
  fields.emplace_back("file", file_);
}

// ---- Menu

std::shared_ptr<Menu> Menu::create(std::vector<std::shared_ptr<Button>> buttons) {
  auto menu = std::make_shared<Menu>();
  menu->setIgnoresAnchorForPosition(true);
  menu->setContentSize(Engine::current().director().visibleSize());
  menu->setCascadesOpacity(true);
  for (auto& b : buttons) menu->addChild(b);

  // The menu owns the listener and the listener owns these callbacks, so a shared pointer here
  // would be a cycle that keeps the menu alive for good.
  std::weak_ptr<Menu> weak = menu;
  // The pressed button may have left the menu since the press.
  auto selection = [](Menu& m) -> Button* {
    // selected_ is a raw pointer that may outlive its button, so it is only compared by address
    // here and cleared if no child matches.
    const auto& kids = m.children();
    if (std::none_of(kids.begin(), kids.end(),
                     [&](const auto& c) { return c.get() == m.selected_; }))
      m.selected_ = nullptr;
    return m.selected_;
  };
  auto listener = TouchListener::create();
  listener->swallowsTouches = true;
  listener->onBegan = [weak](Touch& t) {
    auto m = weak.lock();
    if (!m || !m->takesTouches()) return false;
    m->selected_ = m->buttonAt(t.location);
    if (!m->selected_) return false;
    m->selected_->setPressed(true);
    return true;
  };
  listener->onMoved = [weak, selection](Touch& t) {
    auto m = weak.lock();
    if (!m) return;
    // Sliding from button A to B releases A and presses B; off both, selected_ becomes null, and
    // sliding back onto a button presses it again.
    Button* was = selection(*m);
    Button* now = m->buttonAt(t.location);
    if (now == was) return;
    if (was) was->setPressed(false);
    m->selected_ = now;
    if (now) now->setPressed(true);
  };
  listener->onEnded = [weak, selection](Touch& t) {
    auto m = weak.lock();
    if (!m || !selection(*m)) return;
    Button* b = m->selected_;
    // Cleared before activate(), whose callback may come back into this menu or drop it.
    m->selected_ = nullptr;
    b->setPressed(false);
    // buttonAt() is asked again, so a button hidden or disabled since the press is released
    // without being activated.
    if (m->buttonAt(t.location) == b) b->activate();
  };
  listener->onCancelled = [weak, selection](Touch&) {
    auto m = weak.lock();
    if (!m || !selection(*m)) return;
    m->selected_->setPressed(false);
    m->selected_ = nullptr;
  };
  menu->listener_ = listener;
  Engine::current().director().events().addWithSceneGraphPriority(listener, menu.get());
  return menu;
}

bool Menu::takesTouches() const {
  if (!enabled_) return false;
  for (const Node* n = this; n; n = n->parent())
    if (!n->isVisible()) return false;
  return true;
}

Button* Menu::buttonAt(Point world) const {
  // Topmost button first.
  auto order = childrenInDrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* b = dynamic_cast<Button*>(*it);
    // A hidden or disabled button is passed over, so one beneath it can still take the touch.
    if (!b || !b->isVisible() || !b->isEnabled()) continue;
    const Point local = b->toNodeSpace(world);
    if (Rect{{0, 0}, b->contentSize()}.contains(local)) return b;
  }
  return nullptr;
}

// ---- WebView

void WebView::loadUrl(const std::string& url) {
  url_ = url;
  ++loads_;
  report("webview", {{"url", url}});
}

// Compares a load count, not the URL, so a callback that loads the same page again is noticed too:
// with loads_ at 3, its loadUrl() makes 4 and the page's own navigation is dropped.
void WebView::pageNavigates(const std::string& url) {
  const std::uint64_t before = loads_;
  // The callback may release this view, and loads_ is read after it returns.
  auto keep = self();
  const bool allowed = shouldStart ? shouldStart(*this, url) : true;
  if (allowed && loads_ == before) loadUrl(url);
}

void WebView::pageFinished(const std::string& url) {
  if (didFinish) didFinish(*this, url);
}

void WebView::pageFailed(const std::string& url) {
  if (didFail) didFail(*this, url);
}

void WebView::describe(std::vector<TraceField>& fields) const {
  Node::describe(fields);
  if (!url_.empty()) fields.emplace_back("url", url_);
}

}  // namespace engine
