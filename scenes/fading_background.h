// The full-screen picture of the title and the episode list, fading in over 1.5 s.
#pragma once

#include <string>

#include "app/tt_animation.h"
#include "engine/engine.h"

inline void addFadingBackground(engine::Node& layer, const std::string& file) {
  const engine::Size size = engine::director().visibleSize();
  auto background = engine::Sprite::create(file);
  background->setPosition(size.width * 0.5f, size.height * 0.5f);
  layer.addChild(background, 0);
  background->runAction(ttAnimation::fadein(1.5f));
}
