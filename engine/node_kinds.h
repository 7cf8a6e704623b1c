// node_kinds: the drawable kinds of node: sprites, the drawing node (filled polygons), system
// font labels, menus with picture buttons, and the web view. Each keeps exactly what a renderer
// needs to draw it and reports its visible changes to the trace. Runs on the main loop only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/textures.h"

namespace engine {

class TouchListener;

// A picture, placed by its centre unless its anchor point says otherwise. The picture can be
// swapped in place; the content size follows the picture.
class Sprite : public Node {
 public:
  // An empty sprite when the picture is missing (the name is kept for the trace).
  static std::shared_ptr<Sprite> create(const std::string& file);
  const char* kind() const override { return "sprite"; }
  void setPicture(const std::string& file);
  void setTexture(std::shared_ptr<const Texture> texture, const std::string& file);
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  const std::string& file() const { return file_; }
  // Colour multiplied into the picture (white leaves it unchanged).
  Color tint() const { return tint_; }
  void setTint(Color c) { tint_ = c; }
  void describe(std::vector<struct TraceField>& fields) const override;

 private:
  std::shared_ptr<const Texture> texture_;
  std::string file_;
  Color tint_ = colors::white;
};

struct Polygon {
  std::vector<Point> vertices;  // node coordinates, in drawing order
  Color fill;
  float borderWidth = 0;
  Color border;
};

// Holds shapes drawn in its own coordinates; it has no content size of its own.
class DrawingNode : public Node {
 public:
  static std::shared_ptr<DrawingNode> create() { return std::make_shared<DrawingNode>(); }
  const char* kind() const override { return "drawing"; }
  void drawPolygon(std::vector<Point> vertices, Color fill, float borderWidth, Color border);
  void clear() { polygons_.clear(); }
  const std::vector<Polygon>& polygons() const { return polygons_; }

 private:
  std::vector<Polygon> polygons_;
};

enum class HorizontalAlign { left, center, right };
enum class VerticalAlign { top, center, bottom };

struct LabelStyle {
  std::string fontName;
  float fontSize = 12;
  Color color = colors::white;  // alpha unused: the label's opacity applies
  Color outlineColor = colors::black;
  int outlineWidth = 0;  // 0: no outline
  HorizontalAlign horizontal = HorizontalAlign::left;
  VerticalAlign vertical = VerticalAlign::top;
  Size dimensions;  // text box; 0 × 0 means one line as wide as its text, never wrapped
};

// Measures text for labels. The default estimates from the font size; a window backend sets
// one that asks the real font.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual Size measure(const LabelStyle& style, const std::string& text) const;
};

// Text in a system font. Without fixed dimensions the content size is the text's size.
class Label : public Node {
 public:
  static std::shared_ptr<Label> create(const std::string& text, const std::string& font, float size,
                                       Size dimensions = {},
                                       HorizontalAlign h = HorizontalAlign::left,
                                       VerticalAlign v = VerticalAlign::top);
  const char* kind() const override { return "label"; }
  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const LabelStyle& style() const { return style_; }
  void setColor(Color c);
  void enableOutline(Color c, int width);
  void setDimensions(Size s);
  void setAlignment(HorizontalAlign h, VerticalAlign v);
  // Bumped whenever text or style changes, so a renderer can keep its texture until then.
  std::uint64_t revision() const { return revision_; }
  void describe(std::vector<struct TraceField>& fields) const override;

 private:
  void restyle();
  std::string text_;
  LabelStyle style_;
  std::uint64_t revision_ = 0;
};

// A picture button inside a menu. Its size is its picture's; while pressed it shows the pressed
// picture, or its picture tinted with the pressed tint.
class Button : public Node {
 public:
  static std::shared_ptr<Button> create(const std::string& picture,
                                        const std::string& pressedPicture,
                                        std::function<void()> onPress);
  static std::shared_ptr<Button> createTinted(const std::string& picture, Color pressedTint,
                                              std::function<void()> onPress);
  const char* kind() const override { return "button"; }
  bool isPressed() const { return pressed_; }
  void setPressed(bool on);
  void activate();
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  const std::shared_ptr<const Texture>& picture() const { return picture_; }
  const std::shared_ptr<const Texture>& pressedPicture() const { return pressedPicture_; }
  const std::optional<Color>& pressedTint() const { return pressedTint_; }
  const std::string& file() const { return file_; }
  void describe(std::vector<struct TraceField>& fields) const override;

 private:
  void setPictures(const std::string& picture, const std::string& pressed);
  std::shared_ptr<const Texture> picture_;
  std::shared_ptr<const Texture> pressedPicture_;
  std::optional<Color> pressedTint_;
  std::string file_;
  std::function<void()> onPress_;
  bool pressed_ = false;
  bool enabled_ = true;
};

// Holds buttons and takes the touches on them: a press shows the pressed look, a release over
// the same button activates it. Ignores touches while it or a parent is hidden. Its buttons'
// opacity follows its own.
class Menu : public Node {
 public:
  static std::shared_ptr<Menu> create(std::vector<std::shared_ptr<Button>> buttons);
  const char* kind() const override { return "menu"; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

 private:
  Button* buttonAt(Point world) const;
  bool takesTouches() const;
  std::shared_ptr<TouchListener> listener_;
  Button* selected_ = nullptr;
  bool enabled_ = true;
};

// A web page shown in a rectangle. loadUrl() is the game's own navigation; a navigation the
// page starts itself (a followed link) first asks shouldStart, and goes ahead only if that
// returns true and the callback did not load another page meanwhile.
class WebView : public Node {
 public:
  static std::shared_ptr<WebView> create() { return std::make_shared<WebView>(); }
  const char* kind() const override { return "webview"; }
  void loadUrl(const std::string& url);
  const std::string& url() const { return url_; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }
  std::function<bool(WebView&, const std::string&)> shouldStart;
  std::function<void(WebView&, const std::string&)> didFinish;
  std::function<void(WebView&, const std::string&)> didFail;

  // Called by the web backend.
  void pageNavigates(const std::string& url);
  void pageFinished(const std::string& url);
  void pageFailed(const std::string& url);
  void describe(std::vector<struct TraceField>& fields) const override;

 private:
  std::string url_;
  std::uint64_t loads_ = 0;
  bool scalesPageToFit_ = false;
};

}  // namespace engine
