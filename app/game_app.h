// GameApp: the application object. Launch fixes the logical screen (720 × 1280, stretched to
// the window), the frame rate and the asset search paths, and runs the logo scene; going to the
// background stops the frame loop and pauses the music.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

class GameApp : public engine::Application {
 public:
  using SceneFactory = std::function<std::shared_ptr<engine::Scene>()>;
  // `firstScene` replaces the logo scene as the first scene (a run started at a later screen).
  explicit GameApp(SceneFactory firstScene = {}) : firstScene_(std::move(firstScene)) {}
  ~GameApp() override = default;
  bool launch() override;
  void enterBackground() override;
  void enterForeground() override;
  void setContextAttributes() override;

  // The asset folders, searched in this order.
  static const std::vector<std::string>& searchPaths();
  static constexpr float designWidth = 720;
  static constexpr float designHeight = 1280;

 private:
  SceneFactory firstScene_;
};

// The start-up hook the platform calls once when the library starts: one log line, and the
// application object.
void kaikiStartup(GameApp::SceneFactory firstScene = {});
