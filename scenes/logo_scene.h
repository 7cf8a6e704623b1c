// LogoScene: the first screen. The logo fades out over a black picture, the black picture
// fades out after it, and after 5 s the title follows. The ad banner and interstitial are
// created here, once per process.
#pragma once

#include <memory>

#include "engine/node.h"

class LogoScene : public engine::Layer {
 public:
  static std::shared_ptr<engine::Scene> createScene();
  static std::shared_ptr<LogoScene> create();
  std::string className() const override { return "LogoScene"; }
  bool init() override;

 private:
  void endOfLogo();
};
