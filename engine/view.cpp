/*
 * Works out how the design area is scaled and placed in the window. layout() computes the scales
 * and the effective design size from frame_, design_ and policy_ on each call and stores nothing,
 * so a changed frame size or policy takes effect at the next query.
 */
#include "engine/view.h"

#include <algorithm>

namespace engine {

ContextAttributes& View::attributes() {
  static ContextAttributes attrs;
  return attrs;
}

void View::setDesignResolution(Size design, ResolutionPolicy policy) {
  design_ = design;
  policy_ = policy;
}

void View::layout(float& sx, float& sy, Size& design) const {
  design = design_;
  sx = design_.width > 0 ? frame_.width / design_.width : 1;
  sy = design_.height > 0 ? frame_.height / design_.height : 1;
  // For a 720x1280 frame and a 640x960 design the scales start at 1.125 and 1.333. noBorder takes
  // 1.333 for both axes and showAll 1.125; fixedHeight uses 1.333 and makes the design 540 wide.
  switch (policy_) {
    case ResolutionPolicy::exactFit:
      break;
    case ResolutionPolicy::noBorder:
      sx = sy = std::max(sx, sy);
      break;
    case ResolutionPolicy::showAll:
      sx = sy = std::min(sx, sy);
      break;
    case ResolutionPolicy::fixedHeight:
      sx = sy;
      design.width = frame_.width / sx;
      break;
    case ResolutionPolicy::fixedWidth:
      sy = sx;
      design.height = frame_.height / sy;
      break;
  }
}

Size View::visibleSize() const {
  float sx, sy;
  Size design;
  layout(sx, sy, design);
  // Only noBorder crops: in that example 720 / 1.333 = 540 of the 640 points show, and
  // visibleOrigin() gives x = 50.
  if (policy_ == ResolutionPolicy::noBorder)
    return {std::min(design.width, frame_.width / sx), std::min(design.height, frame_.height / sy)};
  return design;
}

Point View::visibleOrigin() const {
  float sx, sy;
  Size design;
  layout(sx, sy, design);
  const Size visible = visibleSize();
  return {(design.width - visible.width) / 2, (design.height - visible.height) / 2};
}

float View::scaleX() const {
  float sx, sy;
  Size design;
  layout(sx, sy, design);
  return sx;
}

float View::scaleY() const {
  float sx, sy;
  Size design;
  layout(sx, sy, design);
  return sy;
}

Point View::toLogical(Point windowPixel) const {
  float sx, sy;
  Size design;
  layout(sx, sy, design);
  // The design area is centred in the window.
  const float offsetX = (frame_.width - design.width * sx) / 2;
  // With showAll in the same example this is (1280 - 960 * 1.125) / 2 = 100, so pixel row 100 maps
  // to y = 960. Under noBorder an offset can be negative.
  const float offsetY = (frame_.height - design.height * sy) / 2;
  const float x = (windowPixel.x - offsetX) / sx;
  const float yDown = (windowPixel.y - offsetY) / sy;
  return {x, design.height - yDown};
}

}  // namespace engine
