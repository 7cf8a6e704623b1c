// ScenarioSelectScene: the episode list. Five episode buttons and a share button appear 1.5 s
// after the scene, with the banner and the link strip; the host's "TitleBack" command returns
// to the title.
#pragma once

#include <memory>

#include "engine/node.h"

class ScenarioSelectScene : public engine::Layer {
 public:
  static std::shared_ptr<engine::Scene> createScene();
  static std::shared_ptr<ScenarioSelectScene> create();
  std::string className() const override { return "ScenarioSelectScene"; }
  bool init() override;
  void update(float dt) override;
  // The update only polls the host's title-back flag.
  bool updateIsIdle() const override { return true; }
  void onKeyReleased(int code);

  void makeBackground();
  void horror01button();
  void horror02button();
  void horror03button();
  void horror04button();
  void horror05button();
  void makeFacebookButton();
  void timeDelay(float dt);

 private:
  // One episode button: its picture, its height as a fraction of the screen, its episode.
  void addEpisodeButton(int episode);
  void startEpisode(int episode);
};
