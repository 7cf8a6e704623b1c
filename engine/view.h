// view: the surface the game is drawn on. It maps the logical design area onto the window's
// pixels by a resolution policy and reports the visible size and origin the game lays itself
// out in. The context attributes are the colour, depth and stencil bits the renderer asks for.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace engine {

enum class ResolutionPolicy {
  exactFit = 0,     // stretch each axis on its own; the whole design area is visible
  noBorder = 1,     // keep the aspect ratio, fill the window, crop the overflow
  showAll = 2,      // keep the aspect ratio, show everything, bars at the sides
  fixedHeight = 3,  // keep the design height; the width follows the window
  fixedWidth = 4,   // keep the design width; the height follows the window
};

struct ContextAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
  friend bool operator==(const ContextAttributes&, const ContextAttributes&) = default;
};

class View {
 public:
  explicit View(std::string name, Size frameSize = {720, 1280})
      : name_(std::move(name)), frame_(frameSize), design_(frameSize) {}

  const std::string& name() const { return name_; }
  // The window's size in pixels.
  Size frameSize() const { return frame_; }
  void setFrameSize(Size s) { frame_ = s; }

  void setDesignResolution(Size design, ResolutionPolicy policy);
  Size designSize() const { return design_; }
  ResolutionPolicy policy() const { return policy_; }

  // The part of the design area that can be seen, in logical points.
  Size visibleSize() const;
  Point visibleOrigin() const;
  // Window pixels per logical point on each axis.
  float scaleX() const;
  float scaleY() const;
  // A window pixel (origin top left, y down) to logical points (origin lower left, y up).
  Point toLogical(Point windowPixel) const;

  static void setContextAttributes(ContextAttributes attrs) { attributes() = attrs; }
  static ContextAttributes contextAttributes() { return attributes(); }

 private:
  static ContextAttributes& attributes();
  // Pixels per point and the design area's offset in the window, for the current policy.
  void layout(float& sx, float& sy, Size& design) const;
  std::string name_;
  Size frame_;
  Size design_;
  ResolutionPolicy policy_ = ResolutionPolicy::exactFit;
};

}  // namespace engine
