// The two static factories every screen class has: a layer factory (construct, initialise,
// nothing if initialisation fails) and a scene factory (an empty scene holding the layer).
#pragma once

#include <memory>

#include "engine/node.h"

namespace app {

template <class LayerT, class... Args>
std::shared_ptr<LayerT> createLayer(Args&&... args) {
  auto layer = std::make_shared<LayerT>(std::forward<Args>(args)...);
  if (!layer->init()) return nullptr;
  return layer;
}

// A scene whose layer failed to initialise stays empty rather than leaving no scene at all.
template <class LayerT, class... Args>
std::shared_ptr<engine::Scene> createScene(Args&&... args) {
  auto scene = engine::Scene::create();
  if (auto layer = createLayer<LayerT>(std::forward<Args>(args)...)) scene->addChild(layer);
  return scene;
}

}  // namespace app
