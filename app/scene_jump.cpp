/*
 * Builds the target screen and hands it to the director. The numbered jumps go through
 * episodeJump, so the null test there covers them too.
 */
#include "app/scene_jump.h"

#include "engine/engine.h"
#include "episode/episode_classes.h"
#include "scenes/scenario_select_scene.h"
#include "scenes/title_scene.h"

void SceneJump::TitleSceneJump() { engine::director().replaceScene(TitleScene::createScene()); }

void SceneJump::ScenarioSelectSceneJump() {
  engine::director().replaceScene(ScenarioSelectScene::createScene());
}

void SceneJump::episodeJump(int episode) {
  // A null scene is not passed on, and the running scene stays.
  if (auto scene = createEpisodeScene(episode)) engine::director().replaceScene(scene);
}

void SceneJump::Horror01Jump() { episodeJump(1); }
void SceneJump::Horror02Jump() { episodeJump(2); }
void SceneJump::Horror03Jump() { episodeJump(3); }
void SceneJump::Horror04Jump() { episodeJump(4); }
void SceneJump::Horror05Jump() { episodeJump(5); }
