/*
 * Shows the episode list and leads from it to an episode or back to the title. init draws the
 * background, registers the key listener and starts a one-shot timer; timeDelay then adds the
 * buttons, banner and link strip. A tap goes through startEpisode, which takes down what the scene
 * put up before it jumps. The way back runs through a stored flag, cleared in init and polled by
 * update each frame.
 */
#include "scenes/scenario_select_scene.h"

#include <array>

#include "app/scene_factory.h"
#include "app/scene_jump.h"
#include "app/tt_animation.h"
#include "engine/engine.h"
#include "host/ad_calls.h"
#include "host/host_flags.h"
#include "host/host_keys.h"
#include "host/in_app_billing_jni.h"
#include "scenes/fading_background.h"
#include "scenes/link_strip.h"
#include "scenes/scene_assets.h"

namespace {

struct EpisodeButton {
  const char* picture;
  double heightFraction;  // of the visible height, for the button's centre
};

// Episode 1 at the top, 0.09 of the screen's height between buttons.
constexpr std::array<EpisodeButton, 5> episodeButtons{{
    {scene_assets::select::episodeButtons[0], 0.765},
    {scene_assets::select::episodeButtons[1], 0.675},
    {scene_assets::select::episodeButtons[2], 0.585},
    {scene_assets::select::episodeButtons[3], 0.495},
    {scene_assets::select::episodeButtons[4], 0.405},
}};

// Shared by the episode buttons and the share button.
constexpr engine::Color pressedTint{200, 200, 200, 255};

}  // namespace

std::shared_ptr<engine::Scene> ScenarioSelectScene::createScene() {
  return app::createScene<ScenarioSelectScene>();
}
std::shared_ptr<ScenarioSelectScene> ScenarioSelectScene::create() {
  return app::createLayer<ScenarioSelectScene>();
}

bool ScenarioSelectScene::init() {
  if (!Layer::init()) return false;
  InAppBillingJni::SceneChange(1);
  AdCalls::hideBanner();
  auto keys = engine::KeyListener::create();
  keys->onReleased = [this](int code) { onKeyReleased(code); };
  engine::events().addWithSceneGraphPriority(keys, this);
  // Cleared before the update is scheduled: a flag left over from earlier would send the player
  // back to the title on the first frame.
  engine::settings().setBool(host_flags::titleBack, false);
  engine::settings().flush();
  makeBackground();
  // The delay matches the background's 1.5 s fade, so the controls appear once the picture is
  // fully shown.
  scheduleOnce("timeDelay", 1.5f, [this](float dt) { timeDelay(dt); });
  scheduleUpdate();
  return true;
}

void ScenarioSelectScene::makeBackground() {
  addFadingBackground(*this, scene_assets::select::background);
}

void ScenarioSelectScene::addEpisodeButton(int episode) {
  const engine::Size size = engine::director().visibleSize();
  // Episodes count from 1 and the table from 0: episode 3 reads entry 2, at 0.585 of the height.
  // An episode outside 1 to 5 makes at() throw std::out_of_range.
  const EpisodeButton& spec = episodeButtons.at(static_cast<std::size_t>(episode - 1));
  auto button = engine::Button::createTinted(spec.picture, pressedTint,
                                             [this, episode] { startEpisode(episode); });
  button->setPosition(static_cast<float>(size.width * 0.5),
                      static_cast<float>(size.height * spec.heightFraction));
  auto menu = engine::Menu::create({button});
  // With the menu at the origin, the button's position is measured from the layer's corner.
  menu->setPosition(0, 0);
  addChild(menu, 0);
}

void ScenarioSelectScene::startEpisode(int episode) {
  InAppBillingJni::googleplusInvisible();
  // Found by tag, since the pointer from link_strip::add is not kept. The black band has no such
  // tag.
  removeChildByTag(link_strip::webViewTag, true);
  engine::events().removeAllListeners();
  SceneJump::episodeJump(episode);
}

void ScenarioSelectScene::horror01button() { addEpisodeButton(1); }
void ScenarioSelectScene::horror02button() { addEpisodeButton(2); }
void ScenarioSelectScene::horror03button() { addEpisodeButton(3); }
void ScenarioSelectScene::horror04button() { addEpisodeButton(4); }
void ScenarioSelectScene::horror05button() { addEpisodeButton(5); }

void ScenarioSelectScene::makeFacebookButton() {
  const engine::Size size = engine::director().visibleSize();
  auto button = engine::Button::createTinted(scene_assets::select::shareButton, pressedTint,
                                             [] { InAppBillingJni::facebookShare(); });
  button->setScale(0.25f);
  // This is 0.085 of the height below the fifth button and above the link strip, whose web view
  // ends at 0.206.
  button->setPosition(static_cast<float>(size.width * 0.5), static_cast<float>(size.height * 0.32));
  auto menu = engine::Menu::create({button});
  menu->setPosition(0, 0);
  addChild(menu, 0);
}

void ScenarioSelectScene::timeDelay(float) {
  horror01button();
  horror02button();
  horror03button();
  horror04button();
  horror05button();
  makeFacebookButton();
  // Paired with googleplusInvisible, which both ways out of the scene call before they jump.
  InAppBillingJni::googleplusVisible();
  AdCalls::showBanner();
  // The key listener registered at initialisation already receives every key release while
  // the web view is shown; a second one bound to the web view would make one press of the
  // back key open the exit dialog twice, so there is only the one.
  link_strip::add(*this);
}

void ScenarioSelectScene::onKeyReleased(int code) { handleHostKey(code, 1); }

void ScenarioSelectScene::update(float) {
  engine::Settings& settings = engine::settings();
  if (!settings.getBool(host_flags::titleBack, false)) return;
  // Cleared and flushed before the jump, so one command causes one return.
  settings.setBool(host_flags::titleBack, false);
  settings.flush();
  InAppBillingJni::googleplusInvisible();
  SceneJump::TitleSceneJump();
  // Ends the polling, so this scene does not ask for a second jump.
  unscheduleUpdate();
}
