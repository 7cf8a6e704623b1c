// GameEnd: the closing picture sequence of an episode, then the way back to the episode list.
// What differs between the episodes is their row's Ending: pictures created in order, each with
// its wait, sound, fade and whether the episode is left when it is done.
#include "app/tt_animation.h"
#include "episode/episode_scene.h"

void EpisodeScene::GameEnd() {
  const Ending& ending = traits_.ending;
  if (!ending.sound.empty()) {
    if (ending.soundIsListed) {
      Se_Play(ending.sound);
    } else {
      engine::audio().playEffect(ending.sound, false, 1.0f, 0.0f, 1.0f);
    }
  }
  if (!ending.background.empty()) ChangeBackGround(ending.background);

  const engine::Size size = engine::director().visibleSize();
  for (const EndingTrack& track : ending.tracks) {
    engine::Node* target = nullptr;
    if (track.picture.empty()) {
      target = childByTag(backgroundTag);
    } else {
      auto picture = engine::Sprite::create(track.picture);
      picture->setPosition(size.width * 0.5f, size.height * 0.5f);
      addChild(picture, track.z);
      target = picture.get();
    }
    if (!target) continue;
    std::vector<engine::ActionPtr> steps;
    steps.push_back(ttAnimation::delayTime(track.wait));
    if (!track.sound.empty())
      steps.push_back(engine::call([this, sound = track.sound] { Se_Play(sound); }));
    steps.push_back(ttAnimation::fadeout(track.fade));
    if (track.waitAfter > 0) steps.push_back(ttAnimation::delayTime(track.waitAfter));
    if (track.leaves)
      steps.push_back(
          engine::call([this, release = ending.releasesSounds] { leaveForEpisodeList(release); }));
    target->runAction(std::make_unique<engine::Sequence>(std::move(steps)));
  }
}
