// Touches on the episode: a touch on the message window completes a page that is still typing
// (a skip) or, once it is complete, moves the story on by one step (an advance); while the
// backlog is open, vertical drags page through it.
#include <cmath>

#include "episode/episode_scene.h"
#include "scripts/skip_codes.h"

namespace {

// Every line timer a step may have left pending, in the order a skip cancels them.
constexpr const char* lineTimers[] = {"NextLine1",  "NextLine2",  "NextLine3", "NextLine4",
                                      "NextLine5",  "NextLine6",  "NextLine7", "NextLine34",
                                      "NextLine45", "NextLine56", "NextLine67"};

// A drag turns a backlog page each time it has covered more than this many points.
constexpr double pageTurnDistance = 100.0;

}  // namespace

bool EpisodeScene::onTouchBegan(engine::Touch& touch) {
  if (storyFinished) return false;
  if (storyStep >= traits_.stepCount) return false;
  if (messageHidden) {
    // This touch only brings the window back.
    messageHidden = false;
    viMessage();
    return false;
  }
  const engine::Point p = toNodeSpace(touch.location);
  lastTouchY = static_cast<int>(p.y);
  if (logViewOpen) return true;  // kept for paging
  if (readyToAdvance) {
    if (onMessageWindow(p)) advance();
    return true;
  }
  if (skipEnabled && onMessageWindow(p)) skip();
  return true;
}

void EpisodeScene::onTouchMoved(engine::Touch& touch) {
  if (!logViewOpen) return;
  const float y = toNodeSpace(touch.location).y;
  if (std::fabs(static_cast<double>(y) - lastTouchY) <= pageTurnDistance) return;
  if (y > static_cast<float>(lastTouchY)) {
    nextLine();  // the finger moved up: one entry newer
  } else {
    prevLine();
  }
  lastTouchY = static_cast<int>(y);
}

// The window's box counts whether or not the window is visible (a picture step hides it).
bool EpisodeScene::onMessageWindow(engine::Point p) {
  engine::Node* window = childByTag(messageWindowTag);
  return window && window->boundingBox().contains(p);
}

void EpisodeScene::advance() {
  TriangleViewInvisible();
  if (storyStep < traits_.stepCount - 1) viMessage();
  revealPos.fill(0);
  // A skip leaves one reveal tick pending; with the positions at 0 it would type the old
  // page's line again over the new one.
  endRevealChains();
  readyToAdvance = false;
  ++storyStep;
  GameStory();
}

void EpisodeScene::skip() {
  for (const char* timer : lineTimers) unschedule(timer);
  const int code = displayTogetherCode;
  if (code == scripts::bigLineCode) {
    DisplayedBigTogether(lineText[1]);
  } else if (code == scripts::delayedBackgroundCode && traits_.skipShowsDelayedBackground) {
    unschedule("bg_watiTime");
    ChangeBackGround(pendingBackground);
    completeSlotRange(1, 6);
  } else if (auto range = scripts::slotRangeOfCode(code)) {
    completeSlotRange(range->first, range->last);
  }
}
