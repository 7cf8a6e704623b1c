// director: the main loop. It owns the running scene, the view, the action runner, the timers,
// the per-frame updates, the input queue and the event dispatcher, and steps one frame in
// tick(), always in this order:
//   1. deliver queued input events
//   2. fire the one-shot timers that are due, earliest first (only those pending when the pass
//      began; a timer set during the pass waits for a later frame)
//   3. step the running actions (an action started during this step runs its instant prefix
//      in the same step)
//   4. run the per-frame updates
//   5. perform a requested scene switch and release the replaced scene
//   6. draw
// Game time counts whole frames; seconds are frames × frame interval. The headless runner and
// the window call the same tick; only the window backend looks at the wall clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/events.h"
#include "engine/view.h"

namespace engine {

class Node;
class Scene;
class Trace;

// Draws the running scene; the headless backend has none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void draw(const Scene& scene) = 0;
};

class Director {
 public:
  explicit Director(Trace& trace);
  ~Director();
  // Releases the scenes, actions, timers and listeners; used when the engine ends.
  void shutdown();

  // ---- view
  View* view() const { return view_.get(); }
  void setView(std::unique_ptr<View> view) { view_ = std::move(view); }
  // A window backend may preset the window size the next created view starts with.
  Size visibleSize() const;
  Point visibleOrigin() const;

  bool statisticsShown() const { return showStats_; }
  void setStatisticsShown(bool on) { showStats_ = on; }
  double frameInterval() const { return interval_; }
  void setFrameInterval(double seconds) { interval_ = seconds > 0 ? seconds : interval_; }
  bool depthTest() const { return depthTest_; }
  void setDepthTest(bool on) { depthTest_ = on; }

  // ---- scenes
  // Makes `scene` the running scene at once (the first scene of the process).
  void runScene(std::shared_ptr<Scene> scene);
  // Switches to `scene` at step 5 of this frame; the later of two requests wins. The replaced
  // scene is released after the switch, so code after this call still runs on it.
  void replaceScene(std::shared_ptr<Scene> scene);
  Scene* runningScene() const { return running_.get(); }
  bool hasPendingScene() const { return pending_ != nullptr; }

  // ---- frame loop
  void stopFrameLoop();
  void startFrameLoop();
  bool frameLoopRunning() const { return loopRunning_; }
  std::int64_t frame() const { return frame_; }
  double seconds() const { return static_cast<double>(frame_) * interval_; }
  void tick();
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }

  // ---- input (queued, delivered in step 1 of the next frame)
  void queueTouch(TouchPhase phase, int id, Point location);
  void queueKey(bool pressed, int code);
  EventDispatcher& events() { return events_; }

  // ---- used by nodes
  Action* runAction(Node& target, ActionPtr action);
  void stopActions(const Node& target, int tag, bool all);
  Action* actionByTag(const Node& target, int tag) const;
  std::size_t actionCount(const Node& target) const;
  void scheduleOnce(Node& owner, std::string key, float delay, std::function<void(float)> fn);
  void unschedule(const Node& owner, const std::string& key);
  bool isScheduled(const Node& owner, const std::string& key) const;
  void scheduleUpdate(Node& owner);
  void unscheduleUpdate(const Node& owner);
  // Ends everything the node owns here (not its children).
  void forget(const Node& node);

  // Earliest frame at which something is due (a timer or an action step), for a window
  // backend that sleeps while nothing changes. -1 when nothing is pending at all.
  std::int64_t nextDueFrame() const;
  bool hasRunningActions() const;

 private:
  struct RunningAction;
  struct Timer;
  struct Update;
  struct QueuedInput;
  void deliverInput();
  void fireTimers();
  void stepActions();
  void runUpdates();
  void switchScene();
  void makeRunning(std::shared_ptr<Scene> scene);

  Trace& trace_;
  std::unique_ptr<View> view_;
  bool showStats_ = false;
  double interval_ = 1.0 / 60.0;
  bool depthTest_ = true;
  bool loopRunning_ = true;
  std::int64_t frame_ = 0;
  std::shared_ptr<Scene> running_;
  std::shared_ptr<Scene> pending_;
  Renderer* renderer_ = nullptr;
  EventDispatcher events_;
  std::vector<std::unique_ptr<RunningAction>> actions_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Update>> updates_;
  std::vector<QueuedInput> input_;
  std::map<int, Touch> touches_;
  std::uint64_t nextSeq_ = 1;
};

}  // namespace engine
