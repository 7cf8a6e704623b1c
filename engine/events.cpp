/*
 * Keeps the listeners and works out, afresh for each event, who receives it and in which order.
 * Removal only clears a flag; the entry leaves the list at the next purge, which starts each
 * delivery. A touch belongs to the listeners that claimed it when it began, and its later phases
 * go only to them.
 */
#include "engine/events.h"

#include <algorithm>
#include <map>

#include "engine/engine.h"
#include "engine/node.h"

namespace engine {

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::began:
      return "began";
    case TouchPhase::moved:
      return "moved";
    case TouchPhase::ended:
      return "ended";
    case TouchPhase::cancelled:
      return "cancelled";
  }
  return "?";
}

// The raw pointer does not keep the node alive; the dispatch methods hold their own lock while a
// handler runs.
Node* Listener::node() const { return node_.lock().get(); }

void EventDispatcher::addWithSceneGraphPriority(std::shared_ptr<Listener> listener, Node* node) {
  if (!listener || !node || listener->registered_) return;
  listener->node_ = node->self();
  listener->registered_ = true;
  // A listener that is removed and added again gets a new number and so goes behind the others on
  // its node.
  listener->order_ = nextOrder_++;
  // A listener removed earlier stays listed until the next purge: never list it twice.
  std::erase(listeners_, listener);
  listeners_.push_back(std::move(listener));
}

void EventDispatcher::removeListener(Listener* listener) {
  if (listener) listener->registered_ = false;
}

void EventDispatcher::removeListenersOf(const Node* node) {
  for (auto& l : listeners_) {
    // An expired node compares unequal to any live one, so look at the pointer too.
    if (l->node_.expired() || l->node_.lock().get() == node) l->registered_ = false;
  }
}

void EventDispatcher::removeAllListeners() {
  for (auto& l : listeners_) l->registered_ = false;
}

std::size_t EventDispatcher::listenerCount() const {
  return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                [](const auto& l) { return l->registered_; }));
}

void EventDispatcher::purge() {
  std::erase_if(listeners_, [](const auto& l) { return !l->registered_; });
}

std::vector<std::shared_ptr<Listener>> EventDispatcher::deliveryOrder() {
  purge();
  Scene* scene = Engine::current().director().runningScene();
  std::map<const Node*, int> drawIndex;
  if (scene) {
    // Numbers the nodes in draw order: children with negative z, then the node, then the other
    // children. A node with children at z -1 and 2 gives them 0 and 2 and takes 1 itself, so
    // delivery runs from 2 down to 0.
    int next = 0;
    auto visit = [&](auto&& self, const Node* n) -> void {
      auto kids = n->childrenInDrawOrder();
      auto it = kids.begin();
      for (; it != kids.end() && (*it)->z() < 0; ++it) self(self, *it);
      drawIndex[n] = next++;
      for (; it != kids.end(); ++it) self(self, *it);
    };
    visit(visit, scene);
  }
  std::vector<std::pair<int, std::shared_ptr<Listener>>> ranked;
  for (const auto& l : listeners_) {
    Node* n = l->node();
    if (!n || !n->isRunning()) continue;
    auto it = drawIndex.find(n);
    if (it != drawIndex.end()) ranked.emplace_back(it->second, l);
  }
  // Higher draw index first; listeners on the same node keep their registration order.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second->order_ < b.second->order_;
  });
  std::vector<std::shared_ptr<Listener>> out;
  for (auto& r : ranked) out.push_back(std::move(r.second));
  return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Touch touch) {
  // The snapshot shares ownership, so a listener removed by its own handler outlives the call.
  for (const auto& base : deliveryOrder()) {
    auto* l = dynamic_cast<TouchListener*>(base.get());
    if (!l || !l->registered_) continue;  // removed while this touch was being delivered
    auto keepNode = l->node_.lock();
    if (!keepNode) continue;
    if (phase == TouchPhase::began) {
      // Without swallowing, the touch goes on and several listeners can claim it.
      if (!l->onBegan || !l->onBegan(touch)) continue;
      l->claimed_.push_back(touch.id);
      if (l->swallowsTouches) return;
      continue;
    }
    auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), touch.id);
    if (claim == l->claimed_.end()) continue;
    // Erased before the handler runs, while the iterator is still valid and so that the claim is
    // gone even if the handler starts another dispatch.
    if (phase != TouchPhase::moved) l->claimed_.erase(claim);
    const auto& handler = phase == TouchPhase::moved   ? l->onMoved
                          : phase == TouchPhase::ended ? l->onEnded
                                                       : l->onCancelled;
    if (handler) handler(touch);
    if (l->swallowsTouches) return;
  }
}

void EventDispatcher::dispatchKey(bool pressed, int code) {
  // Keys are neither claimed nor swallowed, so each registered key listener in the order is
  // offered the event.
  for (const auto& base : deliveryOrder()) {
    auto* l = dynamic_cast<KeyListener*>(base.get());
    if (!l || !l->registered_) continue;
    auto keepNode = l->node_.lock();
    if (!keepNode) continue;
    const auto& handler = pressed ? l->onPressed : l->onReleased;
    if (handler) handler(code);
  }
}

}  // namespace engine
