// Backgrounds, episode 3's picture sequence and the sound cues of the episode scene. A delayed
// picture or sound keeps its name in a member and fires from a one-shot timer named after the
// operation it calls, so a later start replaces a pending one and a skip can cancel it.
#include "app/tt_animation.h"
#include "episode/episode_scene.h"

void EpisodeScene::ChangeBackGround(std::string name) {
  auto* background = dynamic_cast<engine::Sprite*>(childByTag(backgroundTag));
  if (!background) return;
  background->setTexture(engine::textures().load(name), name);
}

void EpisodeScene::bg_setTime(float delay, std::string name) {
  pendingBackground = std::move(name);
  scheduleOnce("bg_watiTime", delay, [this](float dt) { bg_watiTime(dt); });
}

void EpisodeScene::bg_watiTime(float) { ChangeBackGround(pendingBackground); }

void EpisodeScene::Se_Play(std::string name) {
  playingEffects.push_back(engine::audio().playEffect(name, false, 1.0f, 0.0f, 1.0f));
}

void EpisodeScene::se_setTime(float delay, std::string name) {
  pendingSoundEffect = std::move(name);
  scheduleOnce("se_watiTime", delay, [this](float dt) { se_watiTime(dt); });
}

void EpisodeScene::se_watiTime(float) { Se_Play(pendingSoundEffect); }

void EpisodeScene::Se_Stop() {
  unschedule("se_watiTime");
  // Ids of effects that have ended are passed too; stopping them does nothing.
  for (unsigned id : playingEffects) engine::audio().stopEffect(id);
}

void EpisodeScene::drawPictures() {
  // At once, not in the sequence's first action: a second touch in the frame that started this
  // step would otherwise still find skipping on and complete the page that was left.
  hiddenMessage();
  skipEnabled = false;
  ChangeBackGround(corridorPictures[0]);
  runAction(engine::sequence(
      ttAnimation::delayTime(2.0f), engine::call([this] { ChangeBackGround(corridorPictures[1]); }),
      ttAnimation::delayTime(2.0f), engine::call([this] { ChangeBackGround(corridorPictures[2]); }),
      ttAnimation::delayTime(2.0f), engine::call([this] {
        ChangeBackGround(corridorPictures[3]);
        viMessage();
        skipEnabled = true;
        ++storyStep;
        GameStory();
      })));
}

void EpisodeScene::SoundRelease() {
  for (const std::string& effect : traits_.released) engine::audio().unloadEffect(effect);
}
