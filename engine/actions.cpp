/*
 * Moves actions forward by the number of frames since each one started. A timed action begins
 * once, updates by its fraction of the total and then finishes; Sequence and RepeatForever turn
 * their own count into a local one for the child they are running and hand it their cancel flag.
 * Progress lives in the action objects, so a further run needs a clone, which starts afresh.
 */
#include "engine/actions.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/node.h"

namespace engine {

// Without a current engine it counts at 60 frames per second: 0.04 s is 2.4 intervals, hence 3
// frames.
long framesFor(float seconds) {
  if (seconds <= 0) return 0;
  Engine* e = Engine::currentOrNull();
  const double interval = e ? e->director().frameInterval() : 1.0 / 60.0;
  // A small tolerance so that 0.05 s at 60 frames per second is 3 frames, not 4.
  return static_cast<long>(std::ceil(static_cast<double>(seconds) / interval - 1e-4));
}

bool TimedAction::advance(Node& target, long elapsed) {
  if (!begun_) {
    begun_ = true;
    begin(target);
  }
  const long total = frames();
  // Tested before the division below, so a total of 0 finishes at once and never divides. Since
  // begin has already run, finish can rely on it even when the first call is also the last.
  if (elapsed >= total) {
    finish(target);
    return true;
  }
  update(target, static_cast<float>(elapsed) / static_cast<float>(total));
  return false;
}

void FadeTo::begin(Node& target) { from_ = target.opacity(); }

void FadeTo::update(Node& target, float progress) {
  // Going from 200 to 0, a progress of 0.25 gives 150.
  target.setOpacityQuietly(static_cast<int>(std::lround(from_ + (to_ - from_) * progress)));
}

void FadeTo::finish(Node& target) { target.setOpacity(to_); }

void FadeIn::begin(Node& target) {
  target.setOpacityQuietly(0);
  from_ = 0;
}

bool Blink::advance(Node& target, long elapsed) {
  if (!begunBlink_) {
    begunBlink_ = true;
    startVisible_ = target.isVisible();
  }
  const long total = frames();
  if (elapsed >= total) {
    target.setVisible(startVisible_);
    return true;
  }
  target.setVisible(shownAt(elapsed));
  return false;
}

// Each period: hidden for its first half, shown for its second.
bool Blink::shownAt(long elapsed) const {
  // With 60 frames and 3 times the period is 20: frames 0 to 9 are hidden, 10 to 19 shown, and
  // frame 25 is 5 into its period, so hidden.
  const double period = static_cast<double>(frames()) / times_;
  const double into = std::fmod(static_cast<double>(elapsed), period);
  return into >= period / 2;
}

long Blink::nextChange(long elapsed) const {
  const long total = frames();
  const bool now = shownAt(elapsed);
  // In that example, 3 gives 10, and 55 finds no further flip and gives the end, 60.
  for (long f = elapsed + 1; f < total; ++f)
    if (shownAt(f) != now) return f;
  return std::max(elapsed + 1, total);
}

void Blink::stop(Node& target) {
  // Before the first advance startVisible_ is only its initial true, and restoring it could show a
  // hidden node.
  if (begunBlink_) target.setVisible(startVisible_);
}

bool InstantAction::advance(Node& target, long) {
  if (!done_) {
    done_ = true;
    run(target);
  }
  return true;
}

void RemoveSelf::run(Node& target) { target.removeFromParent(true); }

void SetVisible::run(Node& target) { target.setVisible(on_); }

ActionPtr Sequence::clone() const {
  std::vector<ActionPtr> copies;
  for (const ActionPtr& a : steps_) copies.push_back(a->clone());
  return std::make_unique<Sequence>(std::move(copies));
}

long Sequence::frames() const {
  long total = 0;
  for (const ActionPtr& a : steps_) {
    const long f = a->frames();
    // The marker is -1, so adding it would shorten the total instead of making it endless.
    if (f == forever) return forever;
    total += f;
  }
  return total;
}

bool Sequence::advance(Node& target, long elapsed) {
  while (current_ < steps_.size()) {
    Action& step = *steps_[current_];
    step.bindCancelFlag(cancelFlag());
    if (!step.advance(target, elapsed - currentStart_)) return false;
    if (isCancelled()) return true;  // a callback stopped this sequence
    // The next step starts at this one's nominal end, not at the current frame, so late frames
    // carry over: after a wait of 3 frames, an elapsed of 5 gives the next step 2. An endless step
    // returns true only when cancelled, so its -1 never gets here.
    currentStart_ += step.frames();
    ++current_;
  }
  return true;
}

long Sequence::nextChange(long elapsed) const {
  if (current_ >= steps_.size()) return elapsed + 1;
  return currentStart_ + steps_[current_]->nextChange(elapsed - currentStart_);
}

void Sequence::stop(Node& target) {
  if (current_ < steps_.size()) steps_[current_]->stop(target);
}

bool RepeatForever::advance(Node& target, long elapsed) {
  // At least 1, so that an inner action of no length runs once per frame; with 0 the loop below
  // would never end.
  const long period = inner_->frames() > 0 ? inner_->frames() : 1;
  if (!cycle_) cycle_ = inner_->clone();
  for (;;) {
    const long local = elapsed - cycleStart_;
    if (local < 0) return false;
    cycle_->bindCancelFlag(cancelFlag());
    if (!cycle_->advance(target, local)) return false;
    if (isCancelled()) return true;
    cycleStart_ += period;
    // The finished cycle keeps its ended state, so each round runs a new copy of inner_, which
    // itself is never advanced.
    cycle_ = inner_->clone();
  }
}

long RepeatForever::nextChange(long elapsed) const {
  if (!cycle_) return elapsed + 1;
  return cycleStart_ + cycle_->nextChange(elapsed - cycleStart_);
}

void RepeatForever::stop(Node& target) {
  if (cycle_) cycle_->stop(target);
}

}  // namespace engine
