// GameStory: runs the step record `storyStep` of the episode's script. Everything a record asks
// for happens within the call, in the fixed order of scripts/script_step.h; what finishes the
// step later is left behind as line timers, delayed cues and action sequences.
#include <type_traits>

#include "app/tt_animation.h"
#include "engine/trace.h"
#include "episode/episode_scene.h"
#include "host/ad_calls.h"
#include "scripts/step_builders.h"

using scripts::BacklogMode;
using scripts::ScriptStep;

void EpisodeScene::GameStory() {
  if (!script_ || storyStep < 0 || storyStep >= static_cast<int>(script_->steps.size())) return;
  engine::trace().emit("step", {{"episode", traits_.episode}, {"step", storyStep}});
  runStep(script_->steps[static_cast<std::size_t>(storyStep)]);
}

void EpisodeScene::runStep(const ScriptStep& step) {
  const auto* timed = std::get_if<scripts::TimedPage>(&step.special);
  const bool countsEntry =
      step.backlogMode == BacklogMode::newEntry || step.backlogMode == BacklogMode::advanceOnly;
  if (countsEntry && !(timed && timed->countLate)) ++logCount;
  if (step.clearLines) fontAllClean();
  applyWindowChange(step.windowChange);
  // Before this step's own sounds, so that they, and a cue set now, survive.
  if (step.stopEffects) Se_Stop();
  applyMusicChange(step.musicChange);
  if (!step.background.empty()) ChangeBackGround(step.background);
  if (!step.delayedBackground.file.empty())
    bg_setTime(step.delayedBackground.delay, step.delayedBackground.file);
  if (!step.effect.empty()) Se_Play(step.effect);
  if (!step.delayedEffect.file.empty())
    se_setTime(step.delayedEffect.delay, step.delayedEffect.file);
  if (timed) {
    runTimedPage(step, *timed);  // its entry, code and page come with the second picture
    return;
  }
  writeBacklog(step);
  if (step.displayTogetherCode) displayTogetherCode = *step.displayTogetherCode;
  startPage(step);
  runSpecial(step);
}

void EpisodeScene::applyWindowChange(scripts::WindowChange change) {
  switch (change) {
    case scripts::WindowChange::none:
      break;
    case scripts::WindowChange::firstShow:
      AdCalls::showBanner();
      messagelayerVisible();
      break;
    case scripts::WindowChange::showPanel:
      messagelayerVisible();
      break;
    case scripts::WindowChange::hidePanel:
      messagelayerInvisible();
      break;
    case scripts::WindowChange::showAll:
      viMessage();
      break;
    case scripts::WindowChange::hideAll:
      hiddenMessage();
      break;
  }
}

void EpisodeScene::applyMusicChange(const scripts::MusicChange& change) {
  using Kind = scripts::MusicChange::Kind;
  if (change.kind == Kind::play) {
    engine::audio().playMusic(change.file, change.loop);
    if (change.fadeOut) musicFadeOut = true;
  } else if (change.kind == Kind::stop) {
    engine::audio().stopMusic();
  }
}

void EpisodeScene::writeBacklog(const ScriptStep& step) {
  if (step.backlogMode != BacklogMode::same && step.backlogMode != BacklogMode::newEntry) return;
  // A script whose entries run past the pre-filled backlog is refused by `kaiki check`; at run
  // time such an entry is dropped rather than written out of range.
  if (logCount < 0 || logCount >= static_cast<int>(logEntries.size())) return;
  logEntries[static_cast<std::size_t>(logCount)] = step.backlogText;
}

void EpisodeScene::startPage(const ScriptStep& step) {
  if (step.lines.empty()) return;
  if (step.pageKind == scripts::PageKind::bigLine) {
    startLine(bigLineSlot, step.lines.front(), true);
    return;
  }
  if (step.pageKind != scripts::PageKind::lines) return;
  const int first = step.startSlot;
  const int count = static_cast<int>(step.lines.size());
  if (first < 1 || first > slotCount) return;
  // The first line starts at once; the page's last line is the one that shows the triangle.
  startLine(first, step.lines.front(), count == 1);
  for (int i = 1; i < count && first + i <= slotCount; ++i) {
    const int slot = first + i;
    queuedLine[static_cast<std::size_t>(slot)] = step.lines[static_cast<std::size_t>(i)];
    const float start = static_cast<std::size_t>(i) < step.lineStarts.size()
                            ? step.lineStarts[static_cast<std::size_t>(i)]
                            : scripts::standardLineSpacing * static_cast<float>(i);
    scheduleQueuedLine(slot, i == count - 1, start);
  }
}

void EpisodeScene::runSpecial(const ScriptStep& step) {
  std::visit(
      [this](const auto& special) {
        using Kind = std::decay_t<decltype(special)>;
        if constexpr (std::is_same_v<Kind, scripts::Opening>) {
          runOpening(special);
        } else if constexpr (std::is_same_v<Kind, scripts::TimedPicture>) {
          // The picture stays for 2 s with the window hidden; then the story moves on by itself.
          skipEnabled = false;
          runAction(engine::sequence(ttAnimation::delayTime(2.0f), engine::call([this] {
                                       skipEnabled = true;
                                       ++storyStep;
                                       viMessage();
                                       GameStory();
                                     })));
        } else if constexpr (std::is_same_v<Kind, scripts::PictureSequence>) {
          drawPictures();
        } else if constexpr (std::is_same_v<Kind, scripts::DelayedEffectStop>) {
          runAction(engine::sequence(ttAnimation::delayTime(special.delay),
                                     engine::call([this] { Se_Stop(); })));
        } else if constexpr (std::is_same_v<Kind, scripts::Closing>) {
          runClosing(special);
        }
        // TimedPage runs before the page (runStep); monostate is a step without a special.
      },
      step.special);
}

void EpisodeScene::runOpening(const scripts::Opening& opening) {
  const engine::Size size = engine::director().visibleSize();
  auto title = engine::Sprite::create(opening.titlePicture);
  title->setPosition(size.width * 0.5f, size.height * 0.5f);
  addChild(title, 1);
  title->runAction(engine::sequence(ttAnimation::fadeout(5.0f), ttAnimation::delayTime(1.0f),
                                    engine::call([this] {
                                      ++storyStep;
                                      GameStory();
                                    }),
                                    engine::removeSelf()));
}

void EpisodeScene::runTimedPage(const ScriptStep& step, const scripts::TimedPage& timed) {
  // The first part at once, as for the picture sequence: touches are ignored from the frame the
  // step starts in.
  skipEnabled = false;
  ChangeBackGround(timed.firstPicture);
  hiddenMessage();
  runAction(engine::sequence(ttAnimation::delayTime(1.0f), engine::call([this, &step, &timed] {
                               skipEnabled = true;
                               ChangeBackGround(timed.secondPicture);
                               viMessage();
                               if (timed.countLate) ++logCount;
                               writeBacklog(step);
                               if (step.displayTogetherCode)
                                 displayTogetherCode = *step.displayTogetherCode;
                               startPage(step);
                             })));
}

void EpisodeScene::runClosing(const scripts::Closing& closing) {
  if (closing.removeTriangle) removeChildByTag(triangleLayerTag);
  if (closing.lockTouches) storyFinished = true;
  if (closing.delay > 0) {
    runAction(engine::sequence(ttAnimation::delayTime(closing.delay),
                               engine::call([this] { GameEnd(); })));
  } else {
    GameEnd();
  }
}
