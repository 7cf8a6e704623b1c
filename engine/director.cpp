/*
 * Advances the game one frame at a time and keeps the lists of actions, timers and updates that
 * nodes register. Each entry is a heap object with a weak pointer to its node, the node's id and a
 * cancelled flag. Cancelling only sets the flag, so node code may stop or forget work while a pass
 * is walking the list; the pass erases flagged entries at its end. Work whose node has died is
 * dropped, and work whose node is outside the running scene waits.
 */
#include "engine/director.h"

#include <algorithm>
#include <cassert>

#include "engine/node.h"
#include "engine/trace.h"

namespace engine {

struct Director::RunningAction {
  std::weak_ptr<Node> target;
  // Identifies the node even after the weak pointer has expired, which forget() relies on.
  std::uint64_t nodeId;
  ActionPtr action;
  // Elapsed time is frame_ minus this, so nothing is summed up from frame to frame.
  std::int64_t startFrame;
  bool cancelled = false;
};

struct Director::Timer {
  std::weak_ptr<Node> owner;
  std::uint64_t nodeId;
  std::string key;
  // Kept beside dueFrame because the callback is told the time since the timer was set, which
  // exceeds the delay if the node was off screen.
  std::int64_t setFrame;
  std::int64_t dueFrame;
  // Breaks ties between timers due in the same frame: the one set first fires first.
  std::uint64_t seq;
  std::function<void(float)> fn;
  bool cancelled = false;
};

struct Director::Update {
  std::weak_ptr<Node> owner;
  std::uint64_t nodeId;
  bool cancelled = false;
};

// isKey tells which fields count; the others hold filler.
struct Director::QueuedInput {
  bool isKey;
  bool pressed;
  int code;
  TouchPhase phase;
  int id;
  Point location;
};

Director::Director(Trace& trace) : trace_(trace) {}

Director::~Director() { shutdown(); }

void Director::shutdown() {
  // Moved out first: destroying a node calls back into forget(), which must find the lists
  // in a consistent state.
  auto pending = std::move(pending_);
  auto running = std::move(running_);
  pending.reset();
  running.reset();
  // The scenes were let go first, while forget() could still mark entries in the full lists. Now
  // the members are emptied before the old entries go: if releasing a callback destroys another
  // node, forget() walks empty lists instead of ones being torn down.
  auto actions = std::move(actions_);
  auto timers = std::move(timers_);
  auto updates = std::move(updates_);
  actions_.clear();
  timers_.clear();
  updates_.clear();
  actions.clear();
  timers.clear();
  updates.clear();
  events_.removeAllListeners();
}

Size Director::visibleSize() const { return view_ ? view_->visibleSize() : Size{720, 1280}; }
Point Director::visibleOrigin() const { return view_ ? view_->visibleOrigin() : Point{}; }

// ---- scenes

void Director::makeRunning(std::shared_ptr<Scene> scene) {
  // running_ is null while the old scene exits, so exit code gets nullptr from runningScene().
  std::shared_ptr<Scene> old = std::move(running_);
  if (old) old->exitRunningTree(false);
  running_ = std::move(scene);
  const auto& kids = running_->children();
  trace_.emit("scene", {{"layer", kids.empty() ? std::string("none") : kids.front()->className()}});
  // running_ already holds the new scene, so code run on entry finds it through runningScene().
  running_->enterRunningTree(true);
  old.reset();  // the replaced scene is released here, after the switch
}

void Director::runScene(std::shared_ptr<Scene> scene) {
  assert(scene && "runScene: no scene");
  makeRunning(std::move(scene));
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
  assert(scene && "replaceScene: no scene");
  pending_ = std::move(scene);
}

void Director::switchScene() {
  if (!pending_) return;
  makeRunning(std::move(pending_));
  pending_.reset();
}

// ---- frame loop

void Director::stopFrameLoop() {
  if (!loopRunning_) return;
  loopRunning_ = false;
  trace_.emit("loop", {{"running", false}});
}

void Director::startFrameLoop() {
  if (loopRunning_) return;
  loopRunning_ = true;
  trace_.emit("loop", {{"running", true}});
}

void Director::tick() {
  ++frame_;
  // Set before step 1 so that the steps below trace under the new frame number.
  trace_.setClock(frame_, seconds());
  deliverInput();                                         // 1
  fireTimers();                                           // 2
  stepActions();                                          // 3
  runUpdates();                                           // 4
  switchScene();                                          // 5
  if (renderer_ && running_) renderer_->draw(*running_);  // 6
}

// ---- input

void Director::queueTouch(TouchPhase phase, int id, Point location) {
  input_.push_back(QueuedInput{false, false, 0, phase, id, location});
}

void Director::queueKey(bool pressed, int code) {
  input_.push_back(QueuedInput{true, pressed, code, TouchPhase::began, 0, {}});
}

void Director::deliverInput() {
  // Taking the whole queue first makes input queued by a handler wait for the next frame instead
  // of extending this loop.
  auto queued = std::move(input_);
  input_.clear();
  for (const QueuedInput& in : queued) {
    if (in.isKey) {
      trace_.emit("key", {{"phase", in.pressed ? "pressed" : "released"}, {"code", in.code}});
      events_.dispatchKey(in.pressed, in.code);
      continue;
    }
    Touch& t = touches_[in.id];
    if (in.phase == TouchPhase::began) {
      t = Touch{in.id, in.location, in.location, in.location};
    } else {
      // A touch that began at x 10, moved to 14 and then to 20 is delivered with start 10,
      // previous 14 and location 20.
      t.previousLocation = t.location;
      t.location = in.location;
    }
    trace_.emit("touch",
                {{"phase", phaseName(in.phase)}, {"x", in.location.x}, {"y", in.location.y}});
    // A copy, because the erase below destroys the entry that t refers to.
    const Touch delivered = t;
    if (in.phase == TouchPhase::ended || in.phase == TouchPhase::cancelled) touches_.erase(in.id);
    events_.dispatchTouch(in.phase, delivered);
  }
}

// ---- timers

void Director::scheduleOnce(Node& owner, std::string key, float delay,
                            std::function<void(float)> fn) {
  // A node has one live timer per key: setting the key again replaces the earlier timer and
  // restarts the delay. This must come before key is moved from.
  unschedule(owner, key);
  // At least one frame, so a zero delay set in frame 10 is due in frame 11.
  const std::int64_t frames = std::max<long>(1, framesFor(delay));
  timers_.push_back(std::make_unique<Timer>(Timer{owner.self(), owner.id(), std::move(key), frame_,
                                                  frame_ + frames, nextSeq_++, std::move(fn)}));
}

void Director::unschedule(const Node& owner, const std::string& key) {
  for (auto& t : timers_)
    if (!t->cancelled && t->nodeId == owner.id() && t->key == key) t->cancelled = true;
}

bool Director::isScheduled(const Node& owner, const std::string& key) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) {
    return !t->cancelled && t->nodeId == owner.id() && t->key == key;
  });
}

void Director::fireTimers() {
  std::vector<Timer*> due;
  for (auto& t : timers_)
    if (!t->cancelled && t->dueFrame <= frame_) due.push_back(t.get());
  std::stable_sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
    return a->dueFrame != b->dueFrame ? a->dueFrame < b->dueFrame : a->seq < b->seq;
  });
  // `due` points into timers_, which only grows during the pass; erasing waits until after.
  for (Timer* t : due) {
    if (t->cancelled) continue;
    auto owner = t->owner.lock();
    if (!owner) {
      t->cancelled = true;
      continue;
    }
    if (!owner->isRunning()) continue;  // waits until its node is on screen
    // Flagged before the call so that the callback can set the same key again: unschedule() skips
    // this entry and the new timer survives the erase below.
    t->cancelled = true;
    auto fn = std::move(t->fn);
    // A timer set in frame 100 and due in 130, whose node came on screen only in 140, is passed 40
    // intervals, about 0.667 s at 1/60.
    fn(static_cast<float>((frame_ - t->setFrame) * interval_));
  }
  std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
}

// ---- actions

Action* Director::runAction(Node& target, ActionPtr action) {
  assert(action && "runAction: no action");
  auto entry = std::make_unique<RunningAction>(
      RunningAction{target.self(), target.id(), std::move(action), frame_});
  // The flag sits in a heap entry, so its address stays valid when actions_ grows. The returned
  // pointer dies with the entry, which stepActions() erases once it is cancelled.
  entry->action->bindCancelFlag(&entry->cancelled);
  Action* raw = entry->action.get();
  actions_.push_back(std::move(entry));
  return raw;
}

// Ignores tag when all is set. Entries are flagged and left in the list, so an action that stops
// itself from inside advance() is not destroyed while it runs.
void Director::stopActions(const Node& target, int tag, bool all) {
  for (auto& a : actions_) {
    if (a->cancelled || a->nodeId != target.id()) continue;
    if (!all && a->action->tag() != tag) continue;
    a->cancelled = true;
    if (auto n = a->target.lock()) a->action->stop(*n);
  }
}

Action* Director::actionByTag(const Node& target, int tag) const {
  for (const auto& a : actions_)
    if (!a->cancelled && a->nodeId == target.id() && a->action->tag() == tag)
      return a->action.get();
  return nullptr;
}

std::size_t Director::actionCount(const Node& target) const {
  return static_cast<std::size_t>(
      std::count_if(actions_.begin(), actions_.end(),
                    [&](const auto& a) { return !a->cancelled && a->nodeId == target.id(); }));
}

void Director::stepActions() {
  // By index: actions started during the pass are appended and step in the same pass.
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    RunningAction* a = actions_[i].get();
    if (a->cancelled) continue;
    auto target = a->target.lock();  // keeps the node alive while its action runs
    if (!target) {
      a->cancelled = true;
      continue;
    }
    // startFrame stays put while the node is off screen, so those frames count as elapsed when
    // stepping resumes.
    if (!target->isRunning()) continue;
    // For a node on screen, an action started in steps 1 to 3 is first advanced in the same frame
    // with 0 elapsed, and one started in step 4 in the next frame with 1.
    if (a->action->advance(*target, frame_ - a->startFrame)) a->cancelled = true;
  }
  std::erase_if(actions_, [](const auto& a) { return a->cancelled; });
}

bool Director::hasRunningActions() const {
  return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return !a->cancelled; });
}

// ---- updates

void Director::scheduleUpdate(Node& owner) {
  // A second request for the same node changes nothing. A flagged entry does not count, so
  // unscheduling and scheduling again adds a fresh one.
  for (auto& u : updates_)
    if (!u->cancelled && u->nodeId == owner.id()) return;
  updates_.push_back(std::make_unique<Update>(Update{owner.self(), owner.id()}));
}

void Director::unscheduleUpdate(const Node& owner) {
  for (auto& u : updates_)
    if (u->nodeId == owner.id()) u->cancelled = true;
}

void Director::runUpdates() {
  const std::size_t count = updates_.size();  // updates scheduled now start next frame
  for (std::size_t i = 0; i < count; ++i) {
    Update* u = updates_[i].get();
    if (u->cancelled) continue;
    auto owner = u->owner.lock();
    if (!owner) {
      u->cancelled = true;
      continue;
    }
    if (owner->isRunning()) owner->update(static_cast<float>(interval_));
  }
  std::erase_if(updates_, [](const auto& u) { return u->cancelled; });
}

// Matches by id, since weak pointers to a node under destruction no longer lock. Unlike
// stopActions(), it does not call stop() on the actions.
void Director::forget(const Node& node) {
  for (auto& a : actions_)
    if (a->nodeId == node.id()) a->cancelled = true;
  for (auto& t : timers_)
    if (t->nodeId == node.id()) t->cancelled = true;
  for (auto& u : updates_)
    if (u->nodeId == node.id()) u->cancelled = true;
}

std::int64_t Director::nextDueFrame() const {
  std::int64_t next = -1;
  auto consider = [&next](std::int64_t frame) {
    if (next < 0 || frame < next) next = frame;
  };
  for (const auto& t : timers_)
    if (!t->cancelled) consider(t->dueFrame);
  for (const auto& a : actions_) {
    if (a->cancelled) continue;
    auto target = a->target.lock();
    if (!target || !target->isRunning()) continue;  // steps only once it is in the scene
    const long elapsed = static_cast<long>(frame_ - a->startFrame);
    // With frame_ 10, startFrame 4 and nextChange(6) returning 9, the action is due in frame 13. A
    // result of 5 would give frame 9, already past, and is raised to 11.
    consider(std::max(frame_ + 1, a->startFrame + a->action->nextChange(elapsed)));
  }
  for (const auto& u : updates_) {
    if (u->cancelled) continue;
    auto owner = u->owner.lock();
    if (owner && owner->isRunning() && !owner->updateIsIdle()) consider(frame_ + 1);
  }
  if (!input_.empty() || pending_) consider(frame_ + 1);
  return next;
}

}  // namespace engine
