// A fresh engine with an asset folder, a running scene holding one layer, and the trace kept
// for assertions: the smallest setup in which nodes report, step and receive input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "tests/support/test_support.h"

namespace engine_test {

struct Stage {
  test_support::TempDir dir;
  engine::Engine e;
  test_support::TraceLog log{e.trace()};
  std::shared_ptr<engine::Scene> scene = engine::Scene::create();
  std::shared_ptr<engine::Layer> layer = std::make_shared<engine::Layer>();

  explicit Stage(engine::Backends backends = {}) : e(std::move(backends)) {
    e.files().setRoot(dir.path());
    e.files().setSearchPaths({"A", "B"});
    scene->addChild(layer);
    e.director().runScene(scene);
    log.clear();
  }

  engine::Director& director() { return e.director(); }
  std::int64_t frame() { return e.director().frame(); }
  void tick(int frames = 1) { test_support::runFrames(e, frames); }
  // Steps until the director has stepped frame `n`.
  void tickTo(std::int64_t n) {
    while (frame() < n) tick();
  }

  // Adds `node` to the layer and hands it back with its own type.
  template <class N>
  std::shared_ptr<N> add(std::shared_ptr<N> node, int z = 0, int tag = engine::Node::noTag) {
    layer->addChild(node, z, tag);
    return node;
  }
  void picture(const std::string& name, int w, int h) {
    test_support::writePng(dir.path() / "A" / name, w, h);
  }
};

}  // namespace engine_test
