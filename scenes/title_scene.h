// TitleScene: the title picture with its music and a start button that leads to the episode
// list; the banner and the link strip appear 1.5 s after the scene.
#pragma once

#include <memory>

#include "engine/node.h"

class TitleScene : public engine::Layer {
 public:
  static std::shared_ptr<engine::Scene> createScene();
  static std::shared_ptr<TitleScene> create();
  std::string className() const override { return "TitleScene"; }
  bool init() override;

  void makeBackGround();
  void makeStartButton();
  void timeDelay(float dt);
  void StageSelectSceneCallback();
};
