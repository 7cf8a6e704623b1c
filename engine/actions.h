// actions: timed changes run on a node (fade, wait, blink), instant ones (call, remove, show,
// hide) and their combinations (sequence, repeat forever). Time is counted in whole frames:
// an action started in frame k is brought to k + n frames in frame k + n, so every timed
// action ends on a frame at or after its nominal duration. The director steps them in step 3
// of its frame; an action started during that step runs its instant prefix in the same step.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;

// Whole frames for a duration at the director's frame interval, rounded up.
long framesFor(float seconds);

class Action {
 public:
  virtual ~Action() = default;
  virtual std::unique_ptr<Action> clone() const = 0;

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // Frames from start to end; 0 for instant actions, forever for repeating ones.
  static constexpr long forever = -1;
  virtual long frames() const = 0;

  // Brings the action to `elapsed` frames after its start; true once it has ended.
  virtual bool advance(Node& target, long elapsed) = 0;
  // Called when the action is removed before it ended.
  virtual void stop(Node&) {}
  // The first number of frames after the start, greater than `elapsed`, at which advancing
  // may change what is seen or end the action: until then stepping it changes nothing, so an
  // idle window may sleep. Conservative by default: the next frame.
  virtual long nextChange(long elapsed) const { return elapsed + 1; }

  // Set by the runner: true once the action has been stopped from outside.
  void bindCancelFlag(const bool* cancelled) { cancelled_ = cancelled; }
  bool isCancelled() const { return cancelled_ && *cancelled_; }
  const bool* cancelFlag() const { return cancelled_; }

 private:
  int tag_ = -1;
  const bool* cancelled_ = nullptr;
};

using ActionPtr = std::unique_ptr<Action>;

// A change spread over a duration; subclasses say what a progress between 0 and 1 means.
class TimedAction : public Action {
 public:
  explicit TimedAction(float seconds) : seconds_(seconds) {}
  long frames() const override { return framesFor(seconds_); }
  bool advance(Node& target, long elapsed) override;
  float seconds() const { return seconds_; }

 protected:
  virtual void begin(Node&) {}
  virtual void update(Node&, float /*progress*/) {}
  virtual void finish(Node& target) { update(target, 1.0f); }

 private:
  float seconds_;
  bool begun_ = false;
};

class Wait : public TimedAction {
 public:
  using TimedAction::TimedAction;
  ActionPtr clone() const override { return std::make_unique<Wait>(seconds()); }
  long nextChange(long elapsed) const override { return std::max(elapsed + 1, frames()); }
};

// Opacity from its value at the start to `target`.
class FadeTo : public TimedAction {
 public:
  FadeTo(float seconds, int target) : TimedAction(seconds), to_(target) {}
  ActionPtr clone() const override { return std::make_unique<FadeTo>(seconds(), to_); }

 protected:
  void begin(Node& target) override;
  void update(Node& target, float progress) override;
  void finish(Node& target) override;
  int from_ = 0;
  int to_;
};

// From fully transparent to fully opaque.
class FadeIn : public FadeTo {
 public:
  explicit FadeIn(float seconds) : FadeTo(seconds, 255) {}
  ActionPtr clone() const override { return std::make_unique<FadeIn>(seconds()); }

 protected:
  void begin(Node& target) override;
};

// From the current opacity to fully transparent.
class FadeOut : public FadeTo {
 public:
  explicit FadeOut(float seconds) : FadeTo(seconds, 0) {}
  ActionPtr clone() const override { return std::make_unique<FadeOut>(seconds()); }
};

// Hides and shows the node `times` times over the duration: each period starts hidden and
// shows the node for its second half. The node's visibility at the start is restored at the end.
class Blink : public TimedAction {
 public:
  Blink(float seconds, int times) : TimedAction(seconds), times_(times < 1 ? 1 : times) {}
  ActionPtr clone() const override { return std::make_unique<Blink>(seconds(), times_); }
  bool advance(Node& target, long elapsed) override;
  void stop(Node& target) override;
  long nextChange(long elapsed) const override;

 private:
  bool shownAt(long elapsed) const;
  int times_;
  bool startVisible_ = true;
  bool begunBlink_ = false;
};

class InstantAction : public Action {
 public:
  long frames() const override { return 0; }
  bool advance(Node& target, long elapsed) override;

 protected:
  virtual void run(Node& target) = 0;

 private:
  bool done_ = false;
};

class Call : public InstantAction {
 public:
  explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
  ActionPtr clone() const override { return std::make_unique<Call>(fn_); }

 protected:
  void run(Node&) override {
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
};

// Removes the node from its parent, with cleanup.
class RemoveSelf : public InstantAction {
 public:
  ActionPtr clone() const override { return std::make_unique<RemoveSelf>(); }

 protected:
  void run(Node& target) override;
};

class SetVisible : public InstantAction {
 public:
  explicit SetVisible(bool on) : on_(on) {}
  ActionPtr clone() const override { return std::make_unique<SetVisible>(on_); }

 protected:
  void run(Node& target) override;

 private:
  bool on_;
};

class Sequence : public Action {
 public:
  explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {}
  ActionPtr clone() const override;
  long frames() const override;
  bool advance(Node& target, long elapsed) override;
  void stop(Node& target) override;
  long nextChange(long elapsed) const override;

 private:
  std::vector<ActionPtr> steps_;
  std::size_t current_ = 0;
  long currentStart_ = 0;
};

class RepeatForever : public Action {
 public:
  explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
  ActionPtr clone() const override { return std::make_unique<RepeatForever>(inner_->clone()); }
  long frames() const override { return forever; }
  bool advance(Node& target, long elapsed) override;
  void stop(Node& target) override;
  long nextChange(long elapsed) const override;

 private:
  ActionPtr inner_;
  ActionPtr cycle_;
  long cycleStart_ = 0;
};

// Builders, so that sequences read as a list.
template <class... A>
ActionPtr sequence(A&&... steps) {
  std::vector<ActionPtr> list;
  (list.push_back(std::forward<A>(steps)), ...);
  return std::make_unique<Sequence>(std::move(list));
}
inline ActionPtr wait(float seconds) { return std::make_unique<Wait>(seconds); }
inline ActionPtr call(std::function<void()> fn) { return std::make_unique<Call>(std::move(fn)); }
inline ActionPtr fadeTo(float seconds, int opacity) {
  return std::make_unique<FadeTo>(seconds, opacity);
}
inline ActionPtr fadeIn(float seconds) { return std::make_unique<FadeIn>(seconds); }
inline ActionPtr fadeOut(float seconds) { return std::make_unique<FadeOut>(seconds); }
inline ActionPtr blink(float seconds, int times) { return std::make_unique<Blink>(seconds, times); }
inline ActionPtr repeatForever(ActionPtr inner) {
  return std::make_unique<RepeatForever>(std::move(inner));
}
inline ActionPtr removeSelf() { return std::make_unique<RemoveSelf>(); }

}  // namespace engine
