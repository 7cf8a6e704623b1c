// events: one-by-one touch listeners and key listeners bound to scene nodes, delivered in
// scene-graph priority (the node drawn on top first). The director queues raw input and calls
// dispatch during step 1 of its frame. Listeners may be added or removed while an event is
// being delivered: delivery works on a snapshot and skips listeners removed meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;

// The engine's key codes.
namespace keys {
inline constexpr int back = 6;
inline constexpr int menu = 18;
inline constexpr int enter = 35;
inline constexpr int space = 59;
}  // namespace keys

struct Touch {
  int id = 0;
  Point location;       // logical points, origin lower left
  Point startLocation;  // where the touch began
  Point previousLocation;
};

enum class TouchPhase { began, moved, ended, cancelled };
const char* phaseName(TouchPhase phase);

class Listener {
 public:
  virtual ~Listener() = default;
  bool isRegistered() const { return registered_; }
  Node* node() const;

 private:
  friend class EventDispatcher;
  std::weak_ptr<Node> node_;
  bool registered_ = false;
  std::uint64_t order_ = 0;  // registration order, tie-break within one node
};

class TouchListener : public Listener {
 public:
  static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }
  std::function<bool(Touch&)> onBegan;  // true claims the touch
  std::function<void(Touch&)> onMoved;
  std::function<void(Touch&)> onEnded;
  std::function<void(Touch&)> onCancelled;
  bool swallowsTouches = false;  // a claimed touch is not offered to listeners below

 private:
  friend class EventDispatcher;
  std::vector<int> claimed_;
};

class KeyListener : public Listener {
 public:
  static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
  std::function<void(int code)> onPressed;
  std::function<void(int code)> onReleased;
};

class EventDispatcher {
 public:
  // Binds the listener to `node`: it receives events only while the node is in the running
  // scene, in the order of the nodes on screen, topmost first.
  void addWithSceneGraphPriority(std::shared_ptr<Listener> listener, Node* node);
  void removeListener(Listener* listener);
  void removeListenersOf(const Node* node);
  void removeAllListeners();
  std::size_t listenerCount() const;

  void dispatchTouch(TouchPhase phase, Touch touch);
  void dispatchKey(bool pressed, int code);

 private:
  // Registered listeners whose node is in the running scene, topmost node first.
  std::vector<std::shared_ptr<Listener>> deliveryOrder();
  void purge();

  std::vector<std::shared_ptr<Listener>> listeners_;
  std::uint64_t nextOrder_ = 1;
};

}  // namespace engine
