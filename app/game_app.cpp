/*
 * Sets up the engine's director for the game and follows the platform's pauses. kaikiStartup
 * leaves one application object with the engine; launch() then readies the view, the search
 * folders and the design resolution before the first scene is built and run.
 */
#include "app/game_app.h"

#include "host/native_methods.h"
#include "scenes/logo_scene.h"

const std::vector<std::string>& GameApp::searchPaths() {
  static const std::vector<std::string> paths{"GameTop",  "h01warauotoko", "h02hizumukoe",
                                              "h03chika", "h04uba",        "h05tsukuie",
                                              "logo",     "Scenarios"};
  return paths;
}

void GameApp::setContextAttributes() { engine::View::setContextAttributes({8, 8, 8, 8, 24, 8}); }

bool GameApp::launch() {
  engine::Director& director = engine::director();
  // A view that is already there is kept; either way the design resolution below has a view to act
  // on.
  if (!director.view()) director.setView(std::make_unique<engine::View>("My Game"));
  engine::files().setSearchPaths(searchPaths());
  director.view()->setDesignResolution({designWidth, designHeight},
                                       engine::ResolutionPolicy::exactFit);
  director.setStatisticsShown(false);
  director.setFrameInterval(1.0 / 60.0);
  // Calling an empty std::function throws, so the factory is tested before it is called.
  director.runScene(firstScene_ ? firstScene_() : LogoScene::createScene());
  return true;
}

void GameApp::enterBackground() {
  engine::director().stopFrameLoop();
  engine::audio().pauseMusic();
}

void GameApp::enterForeground() {
  engine::director().startFrameLoop();
  engine::audio().resumeMusic();
}

void kaikiStartup(GameApp::SceneFactory firstScene) {
  engine::host().log("main", "kaiki: native core started");
  registerNativeMethods();
  new GameApp(std::move(firstScene));  // held and deleted by the engine
}
