// Scene switching, per-frame updates and the scene graph: order, geometry, trace names, what is
// reported and how opacity cascades.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/stage.h"

using engine::Point;
using engine::Rect;
using engine::Size;
using engine_test::Stage;

namespace {

// A layer with a class name of its own, as game screens have.
struct NamedLayer : engine::Layer {
  std::string name;
  explicit NamedLayer(std::string n) : name(std::move(n)) {}
  std::string className() const override { return name; }
};

// A scene that writes down which scene was running when it was destroyed.
struct WatchedScene : engine::Scene {
  std::function<void()> onDestroy;
  ~WatchedScene() override {
    if (onDestroy) onDestroy();
  }
};

struct Updating : engine::Node {
  std::function<void(float)> onUpdate;
  void update(float dt) override {
    if (onUpdate) onUpdate(dt);
  }
};

std::shared_ptr<engine::Scene> sceneWith(const std::string& layerClass) {
  auto scene = engine::Scene::create();
  scene->addChild(std::make_shared<NamedLayer>(layerClass));
  return scene;
}

}  // namespace

// ---- scene switching

TEST(ReplaceScene, TakesEffectAtTheEndOfTheFrameAndReleasesTheOldSceneAfterTheSwitch) {
  Stage s;
  auto next = sceneWith("Next");
  engine::Scene* nextRaw = next.get();
  std::weak_ptr<engine::Scene> oldWeak;
  engine::Scene* runningAtOldDestruction = nullptr;
  std::vector<std::string> steps;
  {
    // The block's local pointers have to be gone before the ticks. While old lived here, the scene
    // would keep an owner outside the director and oldWeak could not expire.
    auto old = std::make_shared<WatchedScene>();
    old->onDestroy = [&] { runningAtOldDestruction = s.director().runningScene(); };
    auto oldLayer = std::make_shared<NamedLayer>("Old");
    old->addChild(oldLayer);
    auto ticker = std::make_shared<Updating>();
    ticker->onUpdate = [&](float) { steps.push_back("old update @" + std::to_string(s.frame())); };
    ticker->scheduleUpdate();
    oldLayer->addChild(ticker);
    // 0.05 s is three frames of 1/60 s, so the switch is asked for in frame 3. The callback keeps
    // the next scene alive until then, but holds its own node only as a raw pointer: a shared one
    // would have the node own itself.
    ticker->scheduleOnce("go", 0.05f, [&, t = ticker.get(), nextScene = std::move(next)](float) {
      s.director().replaceScene(nextScene);
      steps.push_back(std::string("after the call: old running ") +
                      (t->isRunning() ? "yes" : "no"));
    });
    s.director().runScene(old);
    oldWeak = old;
  }
  s.tick(2);
  steps.clear();
  s.tick();
  EXPECT_EQ(s.director().runningScene(), nextRaw);
  EXPECT_TRUE(oldWeak.expired());
  EXPECT_EQ(runningAtOldDestruction, nextRaw);
  // The old scene's updates still ran in the frame of the request (step 4 before step 5).
  EXPECT_EQ(steps, (std::vector<std::string>{"after the call: old running yes", "old update @3"}));
  const auto switches = s.log.named("scene", "layer", "Next");
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0].frame, 3);
  EXPECT_FALSE(s.director().hasPendingScene());
}

TEST(ReplaceScene, OfTwoRequestsInOneFrameTheLaterWinsAndTheEarlierIsNeverShown) {
  Stage s;
  auto first = sceneWith("First");
  std::weak_ptr<engine::Scene> firstWeak = first;
  auto firstChild = engine::Sprite::create("none.png");
  first->children().front()->addChild(firstChild);
  bool firstChildRan = false;
  firstChild->runAction(engine::call([&] { firstChildRan = true; }));
  auto second = sceneWith("Second");
  engine::Scene* secondRaw = second.get();
  // Both scenes are moved in, so the test keeps no owning pointer to them and a dropped request
  // takes its scene with it.
  s.director().replaceScene(std::move(first));
  s.director().replaceScene(std::move(second));
  firstChild.reset();
  EXPECT_TRUE(firstWeak.expired());  // dropped with the request it lost to
  s.log.clear();
  s.tick();
  EXPECT_EQ(s.director().runningScene(), secondRaw);
  EXPECT_EQ(s.log.lines({"scene"}), std::vector<std::string>{"scene layer=Second"});
  EXPECT_TRUE(s.log.named("add", "node", "First").empty());
  EXPECT_FALSE(firstChildRan);
}

TEST(SceneEvent, NamesTheTopLayerClassOrNone) {
  Stage s;
  s.director().replaceScene(engine::Scene::create());
  s.tick();
  // One switch per tick: without the tick in between, the empty scene would lose to this one and
  // log nothing.
  s.director().replaceScene(sceneWith("GameLayer"));
  s.tick();
  EXPECT_EQ(s.log.lines({"scene"}),
            (std::vector<std::string>{"scene layer=none", "scene layer=GameLayer"}));
}

TEST(Updates, RunOncePerFrameAfterTheActionsWhileTheNodeIsOnScreen) {
  Stage s;
  auto node = s.add(std::make_shared<Updating>());
  auto late = std::make_shared<Updating>();
  std::vector<std::string> seen;
  node->onUpdate = [&](float dt) {
    EXPECT_FLOAT_EQ(dt, 1.0f / 60);
    seen.push_back(std::to_string(s.frame()) + ":" + std::to_string(node->opacity()));
    // late joins in the middle of frame 2's update pass. It has to wait for frame 3, so a node
    // added by an update is not run in the same pass.
    if (s.frame() == 2) {
      s.layer->addChild(late);
      late->scheduleUpdate();
    }
  };
  late->onUpdate = [&](float) { seen.push_back(std::to_string(s.frame()) + ":late"); };
  node->scheduleUpdate();
  node->scheduleUpdate();  // once is enough
  // Actions run first, so each update sees the fade already advanced: 255 · 2/3 = 170 in frame 1,
  // 85 in frame 2 and 0 in frame 3.
  node->runAction(engine::fadeOut(3.0f / 60));
  s.tick(3);
  // Each update sees the fade's value of its own frame; one scheduled during the pass starts next.
  EXPECT_EQ(seen, (std::vector<std::string>{"1:170", "2:85", "3:0", "3:late"}));
  seen.clear();
  node->unscheduleUpdate();
  // The false keeps the node's schedule: put back below, late is updated in frame 6 (3 + 2 + 1)
  // without another scheduleUpdate.
  late->removeFromParent(false);
  s.tick(2);
  EXPECT_TRUE(seen.empty());
  s.layer->addChild(late);
  s.tick();
  EXPECT_EQ(seen, std::vector<std::string>{"6:late"});
}

// ---- scene graph

TEST(DrawOrder, SortsByZWithInsertionOrderAsTieBreak) {
  Stage s;
  auto parent = s.add(engine::Node::create());
  std::vector<std::shared_ptr<engine::Node>> kids;
  // By index the z values are 0:1, 1:0, 2:1, 3:-1, 4:0. Drawing goes from low z to high, so 3
  // comes first, then 1 and 4, then 0 and 2.
  for (int z : {1, 0, 1, -1, 0}) {
    kids.push_back(engine::Node::create());
    parent->addChild(kids.back(), z);
  }
  auto order = [&] {
    std::vector<int> out;
    for (engine::Node* n : parent->childrenInDrawOrder())
      out.push_back(static_cast<int>(
          std::find_if(kids.begin(), kids.end(), [n](auto& k) { return k.get() == n; }) -
          kids.begin()));
    return out;
  };
  EXPECT_EQ(order(), (std::vector<int>{3, 1, 4, 0, 2}));
  // Added again, a node is drawn after the others of its z: it is the latest arrival.
  parent->removeChild(kids[1].get(), false);
  // kids still owns the node, so it survives the removal. Its number in kids stays 1 though it now
  // ranks behind 4.
  parent->addChild(kids[1], 0);
  EXPECT_EQ(order(), (std::vector<int>{3, 4, 1, 0, 2}));
}

TEST(BoundingBox, FollowsAnchorScaleAndIgnoredAnchor) {
  // The lower left corner is position - anchor · size · scale. For "centred, scaled" that is 200 -
  // 0.5 · 100 · 2 = 100 and 300 - 0.5 · 40 · 0.5 = 290. With the anchor ignored it counts as (0,
  // 0). A negative scale still gives a positive size: the mirrored box runs from 200 back to 100,
  // so its x is 100.
  const struct {
    const char* name;
    Point anchor;
    float sx, sy;
    bool ignoreAnchor;
    Rect expected;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, 1, 1, false, {{150, 280}, {100, 40}}},
      {"lower left", {0, 0}, 1, 1, false, {{200, 300}, {100, 40}}},
      {"upper right", {1, 1}, 1, 1, false, {{100, 260}, {100, 40}}},
      {"centred, scaled", {0.5f, 0.5f}, 2, 0.5f, false, {{100, 290}, {200, 20}}},
      {"anchor ignored", {0.5f, 0.5f}, 2, 2, true, {{200, 300}, {200, 80}}},
      {"mirrored", {0, 0}, -1, 1, false, {{100, 300}, {100, 40}}},
  };
  Stage s;
  for (const auto& c : cases) {
    auto n = engine::Node::create();
    n->setContentSize({100, 40});
    n->setPosition(200, 300);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.sx, c.sy);
    n->setIgnoresAnchorForPosition(c.ignoreAnchor);
    EXPECT_EQ(n->boundingBox(), c.expected) << c.name;
  }
}

TEST(NodeSpace, WorldAndNodeCoordinatesRoundTripThroughNestedTransforms) {
  Stage s;
  auto outer = s.add(engine::Node::create());
  outer->setContentSize({200, 100});
  outer->setPosition(300, 400);
  outer->setScale(2);
  auto inner = engine::Node::create();
  inner->setContentSize({10, 10});
  inner->setAnchorPoint({0, 0});
  inner->setPosition(50, 20);
  inner->setScale(0.5f, 4);
  outer->addChild(inner);
  // outer's lower left is at 300 - 2·100 = 100, 400 - 2·50 = 300.
  EXPECT_EQ(inner->toWorldSpace({0, 0}), (Point{200, 340}));
  // Innermost first: (10, 10) scales to (5, 40), moves to (55, 60), doubles to (110, 120) and
  // lands at (210, 420).
  EXPECT_EQ(inner->toWorldSpace({10, 10}), (Point{210, 420}));
  EXPECT_EQ(inner->toNodeSpace({210, 420}), (Point{10, 10}));
  for (Point p : {Point{0, 0}, Point{-37.5f, 12.25f}, Point{719, 1279}}) {
    const Point back = inner->toNodeSpace(inner->toWorldSpace(p));
    EXPECT_NEAR(back.x, p.x, 1e-3) << p.x;
    EXPECT_NEAR(back.y, p.y, 1e-3) << p.y;
  }
}

TEST(TraceNames, UseTagPathsBelowTheTopLayerAndKindIndexForUntaggedNodes) {
  Stage s;
  auto panel = s.add(engine::Node::create(), 0, 20);
  auto button = engine::Node::create();
  panel->addChild(button, 0, 19);
  auto label = engine::Label::create("x", "font", 12);
  panel->addChild(label);
  s.add(engine::Sprite::create("a.png"));
  s.add(engine::Sprite::create("b.png"));
  auto third = s.add(engine::Sprite::create("c.png"));
  auto group = s.add(engine::Node::create());
  auto deep = engine::Node::create();
  group->addChild(deep, 0, 5);
  EXPECT_EQ(s.scene->traceName(), "scene");
  EXPECT_EQ(s.layer->traceName(), "layer");
  EXPECT_EQ(panel->traceName(), "20");
  EXPECT_EQ(button->traceName(), "20/19");
  // The number after # is the place among all siblings, counted from 0, not the count of that
  // kind: the label follows the button, so it is 1.
  EXPECT_EQ(label->traceName(), "20/label#1");
  // The third sprite, but 3 because the panel and two sprites come before it; the group after it
  // is node#4.
  EXPECT_EQ(third->traceName(), "sprite#3");
  EXPECT_EQ(deep->traceName(), "node#4/5");
  EXPECT_EQ(s.log.lines({"add"}).size(), 8u);
  EXPECT_EQ(s.log.named("add", "node", "20/19").size(), 1u);
  EXPECT_EQ(s.log.named("add", "node", "sprite#3").at(0).text("file"), "c.png");
}

TEST(NodeEvents, AreReportedOnlyForNodesInTheRunningScene) {
  Stage s;
  s.picture("p.png", 10, 10);
  auto group = engine::Node::create();
  auto label = engine::Label::create("one", "font", 12);
  auto sprite = engine::Sprite::create("p.png");
  group->addChild(label, 0, 1);
  group->addChild(sprite, 0, 2);
  auto exercise = [&](const std::string& text) {
    label->setText(text);
    // The same file each time. A picture is reported even when set to the file it already has,
    // while an unchanged text is not.
    sprite->setPicture("p.png");
    group->setVisible(false);
    group->setVisible(true);
  };
  const std::vector<std::string> kinds = {"add", "remove", "visible", "text", "picture"};
  exercise("off screen");
  EXPECT_TRUE(s.log.lines(kinds).empty());

  s.layer->addChild(group, 0, 9);
  // Joining the scene reports the whole subtree, parent before child, with the state each node has
  // now. The text set while off screen shows up here and not earlier.
  EXPECT_EQ(s.log.lines(kinds),
            (std::vector<std::string>{"add node=9 kind=node z=0",
                                      "add node=9/1 kind=label z=0 text=off screen",
                                      "add node=9/2 kind=sprite z=0 file=p.png"}));
  s.log.clear();
  exercise("on screen");
  label->setText("on screen");  // unchanged: nothing to report
  EXPECT_EQ(s.log.lines(kinds),
            (std::vector<std::string>{"text node=9/1 text=on screen", "picture node=9/2 file=p.png",
                                      "visible node=9 on=false", "visible node=9 on=true"}));
  s.log.clear();
  group->removeFromParent();
  // Leaving goes the other way: last child first, the parent at the end, with the paths the nodes
  // had while attached.
  EXPECT_EQ(s.log.lines(kinds),
            (std::vector<std::string>{"remove node=9/2 kind=sprite", "remove node=9/1 kind=label",
                                      "remove node=9 kind=node"}));
  s.log.clear();
  exercise("gone");

  // A scene waiting to be switched to is not on screen yet either.
  auto next = sceneWith("Next");
  next->children().front()->addChild(group, 0, 9);
  s.director().replaceScene(next);
  exercise("waiting");
  // Covers both quiet spells, after the removal and while waiting, since the log was last cleared
  // before them.
  EXPECT_TRUE(s.log.lines(kinds).empty());
  s.tick();
  EXPECT_EQ(s.log.named("add", "node", "9/1").at(0).text("text"), "waiting");
}

TEST(DisplayedOpacity, CascadesOnlyThroughNodesThatCascade) {
  Stage s;
  s.picture("b.png", 10, 10);
  auto holder = s.add(engine::Node::create());
  holder->setOpacity(51);  // does not cascade
  auto button = engine::Button::create("b.png", "", [] {});
  auto menu = engine::Menu::create({button});
  holder->addChild(menu);
  menu->setOpacity(128);
  button->setOpacity(255);
  EXPECT_TRUE(menu->cascadesOpacity());
  // The button's 255 times the menu's 128. The holder's 51 stays out because the holder does not
  // pass its opacity down yet.
  EXPECT_NEAR(button->displayedOpacity(), 128.0f / 255, 1e-6);
  EXPECT_NEAR(menu->displayedOpacity(), 128.0f / 255, 1e-6);
  holder->setCascadesOpacity(true);
  // Now the holder's 51 / 255 = 0.2 multiplies in as well.
  EXPECT_NEAR(button->displayedOpacity(), 0.2f * 128 / 255, 1e-6);
  auto child = engine::Node::create();
  button->addChild(child);  // the button itself does not cascade
  child->setOpacity(102);
  // 102 / 255 = 0.4 alone. The button stops the chain, so the menu and the holder above it don't
  // count either, though both cascade.
  EXPECT_NEAR(child->displayedOpacity(), 0.4f, 1e-6);
}
