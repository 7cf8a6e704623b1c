/*
 * Shows the title picture, plays its music and waits for the start button. init starts the music
 * and the background fade at once and leaves the rest to a timer: timeDelay adds the button, the
 * banner and the link strip. The button's callback undoes the music and the web view, then jumps
 * to the episode list.
 */
#include "scenes/title_scene.h"

#include "app/scene_factory.h"
#include "app/scene_jump.h"
#include "app/tt_animation.h"
#include "engine/engine.h"
#include "host/ad_calls.h"
#include "host/in_app_billing_jni.h"
#include "scenes/fading_background.h"
#include "scenes/link_strip.h"
#include "scenes/scene_assets.h"

std::shared_ptr<engine::Scene> TitleScene::createScene() { return app::createScene<TitleScene>(); }
std::shared_ptr<TitleScene> TitleScene::create() { return app::createLayer<TitleScene>(); }

bool TitleScene::init() {
  if (!Layer::init()) return false;
  InAppBillingJni::SceneChange(0);
  AdCalls::showInterstitial();
  engine::AudioEngine& audio = engine::audio();
  audio.setMusicVolume(1.0f);
  audio.preloadMusic(scene_assets::title::music);
  audio.playMusic(scene_assets::title::music, true);
  makeBackGround();
  // The same 1.5 s as the background's fade, so the button cannot be pressed before the picture is
  // fully shown.
  scheduleOnce("timeDelay", 1.5f, [this](float dt) { timeDelay(dt); });
  return true;
}

void TitleScene::makeBackGround() { addFadingBackground(*this, scene_assets::title::background); }

void TitleScene::makeStartButton() {
  const engine::Size size = engine::director().visibleSize();
  auto button = engine::Button::createTinted(scene_assets::title::startButton, {200, 200, 200, 255},
                                             [this] { StageSelectSceneCallback(); });
  button->setTag(2);
  button->setPosition(static_cast<float>(size.width * 0.5),
                      static_cast<float>(size.height * 0.425));
  auto menu = engine::Menu::create({button});
  menu->setPosition(0, 0);
  addChild(menu, 0, 1);
}

void TitleScene::timeDelay(float) {
  makeStartButton();
  AdCalls::showBanner();
  link_strip::add(*this);
}

void TitleScene::StageSelectSceneCallback() {
  engine::audio().stopMusic();
  // Does not concern the black band, which is added without this tag.
  removeChildByTag(link_strip::webViewTag, true);
  SceneJump::ScenarioSelectSceneJump();
}
