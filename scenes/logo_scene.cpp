/*
 * Runs the opening screen as two timed fades and then moves on to the title. init builds both
 * pictures and starts their actions; the last step of the black picture's sequence calls
 * endOfLogo.
 */
#include "scenes/logo_scene.h"

#include "app/scene_factory.h"
#include "app/scene_jump.h"
#include "app/tt_animation.h"
#include "engine/engine.h"
#include "host/ad_calls.h"
#include "scenes/scene_assets.h"

std::shared_ptr<engine::Scene> LogoScene::createScene() { return app::createScene<LogoScene>(); }
std::shared_ptr<LogoScene> LogoScene::create() { return app::createLayer<LogoScene>(); }

bool LogoScene::init() {
  if (!Layer::init()) return false;
  AdCalls::createAll();

  const engine::Size size = engine::director().visibleSize();
  const engine::Point centre{size.width * 0.5f, size.height * 0.5f};
  auto black = engine::Sprite::create(scene_assets::logo::black);
  black->setPosition(centre);
  // Added before the logo so that the logo is drawn over it.
  addChild(black);
  auto logo = engine::Sprite::create(scene_assets::logo::logo);
  logo->setPosition(centre);
  addChild(logo);

  logo->runAction(ttAnimation::fadeout(2.5f));
  // The delay equals the logo's fade, so the black picture starts to fade just as the logo is
  // gone: 2.5 s + 2.5 s.
  black->runAction(engine::sequence(ttAnimation::delayTime(2.5f), ttAnimation::fadeout(2.5f),
                                    engine::call([this] { endOfLogo(); })));
  return true;
}

void LogoScene::endOfLogo() {
  engine::events().removeAllListeners();
  SceneJump::TitleSceneJump();
}
