// SceneJump: every switch between screens. Each builds its target and has the director replace
// the running scene with it at the end of the frame, without a transition.
#pragma once

class SceneJump {
 public:
  static void TitleSceneJump();
  static void ScenarioSelectSceneJump();
  static void Horror01Jump();
  static void Horror02Jump();
  static void Horror03Jump();
  static void Horror04Jump();
  static void Horror05Jump();
  // Episode 1 … 5.
  static void episodeJump(int episode);
};
