/*
 * Keeps the tree of nodes and hands their actions, timers and updates to the current engine's
 * director. addChild and detach make and cut the link between parent and child, and both carry the
 * running state through the whole subtree. Positions and drawn opacity are worked out on demand by
 * walking up parent_, so no cached value can go stale. Trace events pass through report, which
 * drops them while running_ is false, so the moment that flag changes decides what is traced.
 * Destruction, cleanup and reporting also work when there is no current engine.
 */
#include "engine/node.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/engine.h"

namespace engine {

namespace {
// Atomic, so nodes built on different threads still get different ids.
std::atomic<std::uint64_t> nextNodeId{1};
std::atomic<std::uint64_t> nextArrival{1};

Size visibleSizeOrDefault() {
  Engine* e = Engine::currentOrNull();
  return e ? e->director().visibleSize() : Size{720, 1280};
}
}  // namespace

Node::Node() : id_(nextNodeId++) {}

Node::~Node() {
  // The director's lists hold only weak references; drop this node's entries at once.
  if (Engine* e = Engine::currentOrNull()) {
    e->director().forget(*this);
    e->director().events().removeListenersOf(this);
  }
  // A child can outlive this node through another shared pointer, and its parent_ would then
  // dangle.
  for (auto& child : children_) child->parent_ = nullptr;
}

void Node::addChild(std::shared_ptr<Node> child, int z, int tag) {
  assert(child && "addChild: no node");
  assert(!child->parent_ && "addChild: the node already has a parent; remove it first");
  assert(child.get() != this && "addChild: a node cannot be its own child");
  child->parent_ = this;
  child->z_ = z;
  // Without a tag argument, a tag set earlier through setTag stays.
  if (tag != noTag) child->tag_ = tag;
  // Each add takes a new number, so a node removed and added again is drawn after its siblings of
  // equal z.
  child->arrival_ = nextArrival++;
  children_.push_back(child);
  // Comes last because the add event builds the node's name from parent_ and its place in
  // children_.
  if (running_) child->enterRunningTree(true);
}

std::vector<Node*> Node::childrenInDrawOrder() const {
  std::vector<Node*> sorted;
  sorted.reserve(children_.size());
  for (const auto& c : children_) sorted.push_back(c.get());
  std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
    // For example, z 0 with arrival 7 comes before z 1 with arrival 3, and at equal z arrival 3
    // comes before 7.
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  return sorted;
}

Node* Node::childByTag(int tag) const {
  for (const auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

void Node::detach(Node* child, bool cleanup) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::shared_ptr<Node> keep = *it;  // alive until the end of this call
  // Done while parent_ is still set: the remove events of the subtree need the path upwards for
  // their names.
  if (keep->running_) keep->exitRunningTree(true);
  if (cleanup) keep->cleanup();
  keep->parent_ = nullptr;
  children_.erase(std::find(children_.begin(), children_.end(), keep));
}

void Node::removeChild(Node* child, bool cleanup) { detach(child, cleanup); }

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = childByTag(tag)) detach(c, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->detach(this, cleanup);
}

// Detaches from the back, so the children still waiting keep their index, which names untagged
// nodes in the trace.
void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detach(children_.back().get(), cleanup);
}

void Node::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  report("visible", {{"on", visible}});
}

void Node::setOpacity(int opacity) {
  opacity_ = clampOpacity(opacity);
  // Reported even if the value did not change, unlike setVisible, and after clamping: 300 is
  // traced as 255.
  report("opacity", {{"value", opacity_}});
}

float Node::displayedOpacity() const {
  const float own = static_cast<float>(opacity_) / 255.0f;
  // The product stops at the first parent that does not cascade, even if one above it does.
  // Opacity 128 under a cascading parent of 128 gives about 0.25.
  if (parent_ && parent_->cascadesOpacity_) return own * parent_->displayedOpacity();
  return own;
}

Transform Node::toParent() const {
  const float ax = ignoreAnchor_ ? 0 : anchor_.x * contentSize_.width;
  const float ay = ignoreAnchor_ ? 0 : anchor_.y * contentSize_.height;
  // Shifts the origin so that the anchor lands on position_. With size 100 x 40, anchor 0.5, scale
  // 2 and position (200, 100), the translation is (100, 60), and the anchor (50, 20) maps to (200,
  // 100).
  return {scaleX_, 0, 0, scaleY_, position_.x - scaleX_ * ax, position_.y - scaleY_ * ay};
}

Transform Node::toWorld() const {
  Transform t = toParent();
  // then() applies t first and the parent's transform after it, so the walk must go from the node
  // outwards.
  for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->toParent());
  return t;
}

Action* Node::runAction(ActionPtr action) {
  return Engine::current().director().runAction(*this, std::move(action));
}
void Node::stopAllActions() { Engine::current().director().stopActions(*this, 0, true); }
void Node::stopActionByTag(int tag) { Engine::current().director().stopActions(*this, tag, false); }
Action* Node::actionByTag(int tag) const {
  return Engine::current().director().actionByTag(*this, tag);
}
std::size_t Node::runningActionCount() const {
  return Engine::current().director().actionCount(*this);
}

void Node::scheduleOnce(std::string key, float delay, std::function<void(float)> fn) {
  Engine::current().director().scheduleOnce(*this, std::move(key), delay, std::move(fn));
}
void Node::unschedule(const std::string& key) {
  Engine::current().director().unschedule(*this, key);
}
bool Node::isScheduled(const std::string& key) const {
  return Engine::current().director().isScheduled(*this, key);
}
void Node::scheduleUpdate() { Engine::current().director().scheduleUpdate(*this); }
void Node::unscheduleUpdate() { Engine::current().director().unscheduleUpdate(*this); }

void Node::cleanup() {
  if (Engine* e = Engine::currentOrNull()) {
    e->director().forget(*this);
    e->director().events().removeListenersOf(this);
  }
  // Goes down the whole subtree whether or not it is running, so a detached branch can be cleaned
  // too.
  for (auto& child : children_) child->cleanup();
}

std::string Node::traceName() const {
  // The top of a screen (the scene's own child, usually the game's layer) is named by its
  // class; everything below it by the path of tags under it.
  if (!parent_) return className();
  if (!parent_->parent_) return className();
  std::vector<std::string> parts;
  // Climbs from the node and stops below the scene's own child, which is left out of the path. The
  // parts are therefore collected leaf first and joined in reverse.
  for (const Node* n = this; n->parent_ && n->parent_->parent_; n = n->parent_) {
    if (n->tag_ != noTag) {
      parts.push_back(std::to_string(n->tag_));
    } else {
      const auto& siblings = n->parent_->children_;
      const auto at = std::find_if(siblings.begin(), siblings.end(),
                                   [n](const auto& c) { return c.get() == n; });
      // The index counts tagged siblings too, and it drops by one when an earlier sibling is
      // removed.
      parts.push_back(std::string(n->kind()) + "#" + std::to_string(at - siblings.begin()));
    }
  }
  std::string name;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!name.empty()) name += '/';
    name += *it;
  }
  return name;
}

void Node::describe(std::vector<TraceField>& fields) const {
  // Only the unusual state is written; an add event without this field means the node was visible.
  if (!visible_) fields.emplace_back("visible", false);
}

void Node::report(const char* event, std::vector<TraceField> fields) const {
  if (!running_) return;
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  fields.insert(fields.begin(), TraceField("node", traceName()));
  e->trace().emit(event, std::move(fields));
}

void Node::enterRunningTree(bool reportAdds) {
  // Set before the report below, which would otherwise drop the add event.
  running_ = true;
  if (reportAdds) {
    std::vector<TraceField> fields{{"kind", kind()}, {"z", z_}};
    describe(fields);
    report("add", std::move(fields));
  }
  // Copy: a node entering the tree must not see its siblings list change under it.
  auto kids = children_;
  for (auto& c : kids) c->enterRunningTree(reportAdds);
}

void Node::exitRunningTree(bool reportRemoves) {
  // The copy also keeps each child alive until the loop has finished with it.
  auto kids = children_;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) (*it)->exitRunningTree(reportRemoves);
  if (reportRemoves) report("remove", {{"kind", kind()}});
  // Cleared only after the node's own remove event, since report is silent once this is false.
  running_ = false;
}

Scene::Scene() {
  // The default anchor is the centre, so without this the position would place the middle of the
  // scene instead of its corner.
  setIgnoresAnchorForPosition(true);
  setContentSize(visibleSizeOrDefault());
}

Layer::Layer() {
  setIgnoresAnchorForPosition(true);
  setContentSize(visibleSizeOrDefault());
}

ColorLayer::ColorLayer(Color color, Size size) : color_(color) {
  // Replaces the visible size that the Layer constructor has already set.
  setContentSize(size);
  setOpacityQuietly(color.a);
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color color) {
  return std::make_shared<ColorLayer>(color, visibleSizeOrDefault());
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color color, Size size) {
  return std::make_shared<ColorLayer>(color, size);
}

void ColorLayer::describe(std::vector<TraceField>& fields) const {
  Node::describe(fields);
  // The current value, which may have moved away from the alpha kept in color_ since construction.
  fields.emplace_back("opacity", opacity());
}

}  // namespace engine
