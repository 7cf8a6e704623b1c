// node: the scene graph. A node owns its children (shared ownership, so the tree and the
// director's lists can keep a node alive while one of its callbacks runs), draws them in
// z-order with insertion order as tie-break, and carries the geometry a renderer needs:
// position, anchor point, content size, scale, visibility and opacity. Actions, one-shot
// timers, per-frame updates and listeners belong to a node and end with it; the director
// runs them. Nodes report their visible changes to the trace while they are in the running
// scene. Lifecycle order: entering the running tree goes parent first, leaving children first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/geometry.h"

namespace engine {

class Scene;

class Node : public std::enable_shared_from_this<Node> {
 public:
  static constexpr int noTag = -1;

  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::shared_ptr<Node> create() { return std::make_shared<Node>(); }

  // The engine kind, as the trace names it ("sprite", "label", ...).
  virtual const char* kind() const { return "node"; }
  // The class name, for game classes derived from a layer.
  virtual std::string className() const { return kind(); }

  // ---- tree
  void addChild(std::shared_ptr<Node> child, int z = 0, int tag = noTag);
  Node* parent() const { return parent_; }
  // In insertion order.
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  // Sorted by z, then insertion order: the order in which they are drawn.
  std::vector<Node*> childrenInDrawOrder() const;
  // The first child with the tag, or nullptr.
  Node* childByTag(int tag) const;
  // Removes the child; with cleanup its actions, timers, updates and listeners end too.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  int z() const { return z_; }
  void setZ(int z) { z_ = z; }
  std::uint64_t arrival() const { return arrival_; }
  // Unique for the life of the process; identifies the node in the director's lists.
  std::uint64_t id() const { return id_; }
  // True while the node is part of the running scene's tree.
  bool isRunning() const { return running_; }
  std::shared_ptr<Node> self() { return shared_from_this(); }

  // ---- look
  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  // 0 transparent … 255 opaque.
  int opacity() const { return opacity_; }
  void setOpacity(int opacity);
  // Used by running fades: changes the value without reporting it.
  void setOpacityQuietly(int opacity) { opacity_ = clampOpacity(opacity); }
  // Whether the children's drawn opacity is multiplied by this node's (off by default).
  bool cascadesOpacity() const { return cascadesOpacity_; }
  void setCascadesOpacity(bool on) { cascadesOpacity_ = on; }
  // Opacity as drawn, 0 … 1, after cascading from the parents that cascade.
  float displayedOpacity() const;

  // ---- geometry (logical points, parent's coordinates)
  Point position() const { return position_; }
  void setPosition(Point p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  // Fractions of the content size; the point of the node placed at its position.
  Point anchorPoint() const { return anchor_; }
  void setAnchorPoint(Point a) { anchor_ = a; }
  // Layers and scenes are placed by their lower-left corner whatever their anchor point.
  bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
  void setIgnoresAnchorForPosition(bool on) { ignoreAnchor_ = on; }
  Size contentSize() const { return contentSize_; }
  virtual void setContentSize(Size s) { contentSize_ = s; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }

  // Node coordinates to the parent's.
  Transform toParent() const;
  // Node coordinates to the scene's (world) coordinates.
  Transform toWorld() const;
  Point toNodeSpace(Point world) const { return toWorld().inverse().apply(world); }
  Point toWorldSpace(Point local) const { return toWorld().apply(local); }
  // The content rectangle in the parent's coordinates.
  Rect boundingBox() const { return toParent().apply(Rect{{0, 0}, contentSize_}); }

  // ---- actions (stepped by the director while the node is running)
  Action* runAction(ActionPtr action);
  void stopAllActions();
  void stopActionByTag(int tag);
  Action* actionByTag(int tag) const;
  std::size_t runningActionCount() const;

  // ---- timers
  // A one-shot call after `delay` seconds, keyed by `key` (the member operation it calls):
  // at most one is pending per key, and scheduling a pending key replaces it.
  void scheduleOnce(std::string key, float delay, std::function<void(float)> fn);
  // Cancels a pending call; cancelling one that is not pending does nothing.
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  // update(dt) once per frame, in step 4 of the frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}
  // Whether this frame's update would change nothing unless the stored settings change (it
  // only polls them). An idle window then sleeps through such updates and wakes on a setting.
  virtual bool updateIsIdle() const { return false; }

  // Ends this node's actions, timers, update and listeners, and its children's.
  void cleanup();

  // ---- trace
  // The node's name in the trace: tag path from the scene's layer ("20/19"); untagged nodes
  // by kind and index among the parent's children ("sprite#3").
  std::string traceName() const;
  // Extra fields for the trace's "add" event (file, text, ...).
  virtual void describe(std::vector<struct TraceField>& fields) const;

 protected:
  // Reports an event about this node while it is in the running scene.
  void report(const char* event, std::vector<struct TraceField> fields) const;

 private:
  friend class Director;
  static int clampOpacity(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
  void enterRunningTree(bool reportAdds);
  void exitRunningTree(bool reportRemoves);
  void detach(Node* child, bool cleanup);

  std::uint64_t id_;
  Node* parent_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  int tag_ = noTag;
  int z_ = 0;
  std::uint64_t arrival_ = 0;
  bool running_ = false;
  bool visible_ = true;
  int opacity_ = 255;
  bool cascadesOpacity_ = false;
  Point position_;
  Point anchor_{0.5f, 0.5f};
  bool ignoreAnchor_ = false;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
};

// The root of a screen. A scene is placed at the origin with the visible size.
class Scene : public Node {
 public:
  Scene();
  static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
  const char* kind() const override { return "scene"; }
};

// A full-screen container placed by its lower-left corner; game screens derive from it.
class Layer : public Node {
 public:
  Layer();
  const char* kind() const override { return "layer"; }
  // The engine's own initialisation; false if the layer cannot be used.
  virtual bool init() { return true; }
};

// A layer filled with one colour; its opacity starts as the colour's alpha.
class ColorLayer : public Layer {
 public:
  ColorLayer(Color color, Size size);
  static std::shared_ptr<ColorLayer> create(Color color);  // the visible size
  static std::shared_ptr<ColorLayer> create(Color color, Size size);
  const char* kind() const override { return "colorlayer"; }
  Color color() const { return color_; }  // alpha is the layer's opacity
  void describe(std::vector<struct TraceField>& fields) const override;

 private:
  Color color_;
};

}  // namespace engine
