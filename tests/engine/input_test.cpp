// Touch and key delivery: scene-graph priority, claims and swallowing, listeners changing
// during delivery, and the menu's press and release.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/stage.h"

using engine::Point;
using engine::TouchListener;
using engine::TouchPhase;
using engine_test::Stage;

namespace {

// Touch listeners that write "name:phase" into one shared record.
struct Record {
  std::vector<std::string> seen;

  // The callbacks capture this Record by pointer, so it must stay in place and alive while they
  // can be called. Whether a listener claims is fixed by what its began callback returns.
  std::shared_ptr<TouchListener> listen(engine::Node& node, const std::string& name,
                                        bool claims = false, bool swallows = false) {
    auto l = TouchListener::create();
    l->swallowsTouches = swallows;
    l->onBegan = [this, name, claims](engine::Touch&) {
      seen.push_back(name + ":began");
      return claims;
    };
    l->onMoved = [this, name](engine::Touch&) { seen.push_back(name + ":moved"); };
    l->onEnded = [this, name](engine::Touch&) { seen.push_back(name + ":ended"); };
    l->onCancelled = [this, name](engine::Touch&) { seen.push_back(name + ":cancelled"); };
    engine::events().addWithSceneGraphPriority(l, &node);
    return l;
  }
  // Empties the record as it reads it, so each check sees just what was delivered since the
  // previous one.
  std::vector<std::string> take() { return std::exchange(seen, {}); }
};

// Queued input is delivered when a frame is stepped, so each call uses up one frame.
void touch(Stage& s, TouchPhase phase, Point at = {10, 10}, int id = 1) {
  s.director().queueTouch(phase, id, at);
  s.tick();
}

// Both phases are queued before the tick, so press and release are delivered in a single frame, in
// that order.
void tap(Stage& s, Point at = {10, 10}) {
  s.director().queueTouch(TouchPhase::began, 1, at);
  s.director().queueTouch(TouchPhase::ended, 1, at);
  s.tick();
}

}  // namespace

TEST(TouchDelivery, GoesToTheTopmostNodeFirst) {
  Stage s;
  Record r;
  auto bottom = s.add(engine::Node::create(), 0);
  auto top = s.add(engine::Node::create(), 2);
  auto middle = s.add(engine::Node::create(), 1);
  auto behindTop = engine::Node::create();
  top->addChild(behindTop, -1);  // drawn before its parent
  auto overBottom = engine::Node::create();
  bottom->addChild(overBottom, 1);  // drawn after its parent, still below `middle`
  // Delivery is the reverse of drawing order, which here is layer, bottom, over bottom, middle,
  // behind top, top. The listeners are registered in a mixed order so that registration cannot
  // account for the result.
  r.listen(*middle, "middle A");
  r.listen(*bottom, "bottom");
  r.listen(*behindTop, "behind top");
  r.listen(*middle, "middle B");
  r.listen(*top, "top");
  r.listen(*overBottom, "over bottom");
  r.listen(*s.layer, "layer");
  touch(s, TouchPhase::began);
  // Two listeners on one node keep their registration order.
  EXPECT_EQ(r.take(), (std::vector<std::string>{"top:began", "behind top:began", "middle A:began",
                                                "middle B:began", "over bottom:began",
                                                "bottom:began", "layer:began"}));
}

TEST(TouchDelivery, OnlyASwallowingClaimStopsTheListenersBelow) {
  // Swallowing has an effect only together with a claim. A listener that swallows but returns
  // false from began lets the touch go on to the one below.
  const struct {
    bool claims, swallows, lowerOffered;
  } cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "claims " << c.claims << " swallows " << c.swallows);
    Stage s;
    Record r;
    auto lower = s.add(engine::Node::create(), 0);
    auto upper = s.add(engine::Node::create(), 1);
    r.listen(*upper, "upper", c.claims, c.swallows);
    r.listen(*lower, "lower", true);
    touch(s, TouchPhase::began);
    std::vector<std::string> expected{"upper:began"};
    if (c.lowerOffered) expected.push_back("lower:began");
    EXPECT_EQ(r.take(), expected);
  }
}

TEST(TouchDelivery, MovedAndEndedGoOnlyToTheListenersThatClaimedThatTouch) {
  Stage s;
  Record r;
  auto lower = s.add(engine::Node::create(), 0);
  auto upper = s.add(engine::Node::create(), 1);
  auto u = r.listen(*upper, "upper");
  // Replaces the callback set by listen() but keeps its moved and ended ones. Touch 1 is claimed
  // and touch 2 refused, so the two can be told apart later.
  u->onBegan = [&](engine::Touch& t) {
    r.seen.push_back("upper:began " + std::to_string(t.id));
    return t.id == 1;
  };
  r.listen(*lower, "lower", false);
  touch(s, TouchPhase::began, {10, 10}, 1);
  touch(s, TouchPhase::began, {20, 20}, 2);
  // Drops the began records, since both listeners are offered every new touch whether they claim
  // it or not.
  r.take();
  touch(s, TouchPhase::moved, {15, 15}, 1);
  touch(s, TouchPhase::moved, {25, 25}, 2);
  touch(s, TouchPhase::ended, {15, 15}, 1);
  touch(s, TouchPhase::ended, {25, 25}, 2);
  // Touch 2 is missing because upper refused it, and lower is missing because it claimed neither
  // touch.
  EXPECT_EQ(r.take(), (std::vector<std::string>{"upper:moved", "upper:ended"}));
  // The claim ends with the touch.
  touch(s, TouchPhase::moved, {15, 15}, 1);
  EXPECT_TRUE(r.take().empty());
}

TEST(TouchDelivery, TracksWhereATouchStartedAndWasBefore) {
  Stage s;
  auto node = s.add(engine::Node::create());
  std::vector<engine::Touch> got;
  auto l = TouchListener::create();
  l->onBegan = [&](engine::Touch& t) {
    // Stores a copy, so each entry keeps the positions as they were in that phase.
    got.push_back(t);
    return true;
  };
  l->onMoved = [&](engine::Touch& t) { got.push_back(t); };
  l->onEnded = [&](engine::Touch& t) { got.push_back(t); };
  engine::events().addWithSceneGraphPriority(l, node.get());
  touch(s, TouchPhase::began, {1, 2});
  touch(s, TouchPhase::moved, {3, 4});
  touch(s, TouchPhase::ended, {5, 6});
  ASSERT_EQ(got.size(), 3u);
  // In the last phase the previous position is that of the move, (3, 4), not that of the start.
  EXPECT_EQ(got[2].location, (Point{5, 6}));
  EXPECT_EQ(got[2].previousLocation, (Point{3, 4}));
  EXPECT_EQ(got[2].startLocation, (Point{1, 2}));
  EXPECT_EQ(s.log.lines({"touch"}).back(), "touch phase=ended x=5 y=6");
}

TEST(ListenerChanges, DuringDeliveryTakeEffectAsDocumented) {
  Stage s;
  Record r;
  auto low = s.add(engine::Node::create(), 0);
  auto mid = s.add(engine::Node::create(), 1);
  auto high = s.add(engine::Node::create(), 2);
  auto lowListener = r.listen(*low, "low");
  r.listen(*mid, "mid");
  // Kept outside the callback so that the new listener is added once, although the callback runs
  // for both touches.
  std::shared_ptr<TouchListener> added;
  auto h = r.listen(*high, "high");
  h->onBegan = [&](engine::Touch&) {
    r.seen.push_back("high:began");
    // The new listener sits on mid, below high, so its turn would still have come in this
    // delivery. It must wait for the next touch even so.
    if (!added) added = r.listen(*mid, "added");         // not offered this touch
    // The lower listener is still waiting for its turn when it is removed, so the delivery in
    // progress has to skip it. On the second touch it is already unregistered, and the call
    // changes nothing.
    engine::events().removeListener(lowListener.get());  // skipped from now on
    return false;
  };
  touch(s, TouchPhase::began);
  EXPECT_EQ(r.take(), (std::vector<std::string>{"high:began", "mid:began"}));
  EXPECT_FALSE(lowListener->isRegistered());
  touch(s, TouchPhase::began);
  EXPECT_EQ(r.take(), (std::vector<std::string>{"high:began", "mid:began", "added:began"}));
  // High, mid and added remain. The removed one is not counted.
  EXPECT_EQ(engine::events().listenerCount(), 3u);
}

TEST(ListenerChanges, RemovingAllListenersDuringDeliveryStopsItAtOnce) {
  Stage s;
  Record r;
  auto low = s.add(engine::Node::create(), 0);
  auto high = s.add(engine::Node::create(), 1);
  r.listen(*low, "low");
  auto h = r.listen(*high, "high");
  h->onBegan = [&](engine::Touch&) {
    r.seen.push_back("high:began");
    // This also removes the listener whose callback is running. It claims the touch by returning
    // true, yet it gets no ended, and no later touch reaches anyone.
    engine::events().removeAllListeners();
    return true;
  };
  touch(s, TouchPhase::began);
  touch(s, TouchPhase::ended);
  touch(s, TouchPhase::began);
  EXPECT_EQ(r.take(), std::vector<std::string>{"high:began"});
  EXPECT_EQ(engine::events().listenerCount(), 0u);
}

TEST(ListenerChanges, AListenerRemovedAndAddedAgainIsDeliveredOnce) {
  Stage s;
  Record r;
  auto node = s.add(engine::Node::create());
  auto l = r.listen(*node, "l");
  // Removed and added with no frame in between. The old entry must not survive beside the new one,
  // or the touch would arrive twice.
  engine::events().removeListener(l.get());
  engine::events().addWithSceneGraphPriority(l, node.get());
  EXPECT_EQ(engine::events().listenerCount(), 1u);
  touch(s, TouchPhase::began);
  EXPECT_EQ(r.take(), std::vector<std::string>{"l:began"});
}

TEST(ListenerChanges, AListenerThatReAddsItselfDuringDeliveryIsDeliveredOnceLater) {
  Stage s;
  Record r;
  auto node = s.add(engine::Node::create());
  auto l = r.listen(*node, "l");
  bool once = false;
  l->onBegan = [&](engine::Touch&) {
    r.seen.push_back("l:began");
    // The swap happens once, during the first touch. The renewed registration is not offered that
    // same touch, so two touches make two records and not three.
    if (!once) {
      once = true;
      engine::events().removeListener(l.get());
      engine::events().addWithSceneGraphPriority(l, node.get());
    }
    return false;
  };
  touch(s, TouchPhase::began);
  touch(s, TouchPhase::began);
  EXPECT_EQ(r.take(), (std::vector<std::string>{"l:began", "l:began"}));
}

TEST(TouchDelivery, ListenersOfNodesOffScreenGetNothing) {
  Stage s;
  Record r;
  auto detached = engine::Node::create();
  r.listen(*detached, "detached");
  auto waiting = engine::Scene::create();
  auto waitingNode = engine::Node::create();
  waiting->addChild(waitingNode);
  r.listen(*waitingNode, "waiting scene");
  auto parked = s.add(engine::Node::create());
  auto parkedListener = r.listen(*parked, "parked");
  auto cleaned = s.add(engine::Node::create());
  auto cleanedListener = r.listen(*cleaned, "cleaned");
  // Without cleanup the listener stays registered but silent while its node is away. With cleanup,
  // on the next line, it is unregistered for good, and adding the node back does not restore it.
  parked->removeFromParent(false);
  cleaned->removeFromParent(true);
  EXPECT_TRUE(parkedListener->isRegistered());
  EXPECT_FALSE(cleanedListener->isRegistered());
  s.director().replaceScene(waiting);
  tap(s);  // input is delivered before the switch
  EXPECT_TRUE(r.take().empty());
  s.layer->addChild(parked);
  s.layer->addChild(cleaned);
  s.director().replaceScene(s.scene);
  // The switch back takes a frame of its own. Without this tick the tap would still be delivered
  // to the waiting scene.
  s.tick();
  tap(s);
  // There is no ended record, because the listener does not claim the touch.
  EXPECT_EQ(r.take(), std::vector<std::string>{"parked:began"});
}

TEST(KeyDelivery, EveryKeyListenerOnScreenReceivesEachKey) {
  Stage s;
  auto a = s.add(engine::Node::create(), 0);
  auto b = s.add(engine::Node::create(), 1);
  auto off = engine::Node::create();
  std::vector<std::string> seen;
  auto listen = [&](engine::Node& n, const std::string& name) {
    auto k = engine::KeyListener::create();
    // The name is copied into the callbacks, because they are called after listen() has returned
    // and its parameter is gone.
    k->onPressed = [&seen, name](int code) {
      seen.push_back(name + " down " + std::to_string(code));
    };
    k->onReleased = [&seen, name](int code) {
      seen.push_back(name + " up " + std::to_string(code));
    };
    engine::events().addWithSceneGraphPriority(k, &n);
  };
  listen(*a, "a");
  listen(*b, "b");
  listen(*off, "off");
  // A touch listener that claims and swallows does not stand in the way of keys.
  Record r;
  r.listen(*b, "touch", true, true);
  s.director().queueKey(true, engine::keys::back);
  s.director().queueKey(false, engine::keys::back);
  s.tick();
  // Keys are offered from the topmost node down, as touches are, so b comes before a. No key
  // listener can stop the others.
  EXPECT_EQ(seen, (std::vector<std::string>{"b down 6", "a down 6", "b up 6", "a up 6"}));
  EXPECT_EQ(s.log.lines({"key"}),
            (std::vector<std::string>{"key phase=pressed code=6", "key phase=released code=6"}));
}

// ---- menu

namespace {

// A menu with one button of 100 × 40 centred at (200, 300), over a listener that takes every
// touch the menu leaves.
struct MenuStage : Stage {
  Record below;
  int activations = 0;
  // The base class is built before the members, so add() can already be used here. The order of 1
  // puts the menu above the listener that the constructor adds at 0.
  std::shared_ptr<engine::Node> holder = add(engine::Node::create(), 1);
  std::shared_ptr<engine::Button> button;
  std::shared_ptr<engine::Menu> menu;

  MenuStage() {
    // The pictures are made before the button that names them, and the button takes its size of
    // 100 × 40 from them.
    picture("btn.png", 100, 40);
    picture("btn_on.png", 100, 40);
    button = engine::Button::create("btn.png", "btn_on.png", [this] { ++activations; });
    button->setPosition(200, 300);
    menu = engine::Menu::create({button});
    holder->addChild(menu);
    below.listen(*add(engine::Node::create(), 0), "below", true);
  }
};

// The button covers x from 150 to 250 and y from 280 to 320, so this point is inside it, near a
// corner, and the next one is outside.
constexpr Point onButton{240, 310};
constexpr Point offButton{600, 900};

}  // namespace

TEST(MenuTouches, PressShowsPressedAndReleaseOverTheButtonActivatesIt) {
  MenuStage m;
  EXPECT_EQ(m.button->contentSize(), (engine::Size{100, 40}));
  ASSERT_NE(m.button->pressedPicture(), nullptr);
  touch(m, TouchPhase::began, onButton);
  EXPECT_TRUE(m.button->isPressed());
  EXPECT_EQ(m.activations, 0);
  touch(m, TouchPhase::moved, {210, 290});
  EXPECT_TRUE(m.button->isPressed());
  // The release counts at its own position, 10 units from the centre on each axis and so still on
  // the button. In the log the button is shown released before it is activated.
  touch(m, TouchPhase::ended, {210, 290});
  EXPECT_FALSE(m.button->isPressed());
  EXPECT_EQ(m.activations, 1);
  EXPECT_TRUE(m.below.take().empty());  // the menu swallowed its touch
  EXPECT_EQ(m.log.lines({"button"}),
            (std::vector<std::string>{"button node=node#0/menu#0/button#0 pressed=true",
                                      "button node=node#0/menu#0/button#0 pressed=false",
                                      "button node=node#0/menu#0/button#0 activated=true"}));
}

TEST(MenuTouches, AReleaseAwayFromTheButtonDoesNotActivateIt) {
  // Where the touch ends decides, not where it last moved: one case goes off the button without
  // any move, and another has its last move on the button. A cancelled touch does not activate
  // even over it.
  const struct {
    const char* name;
    std::vector<std::pair<TouchPhase, Point>> after;
  } cases[] = {
      {"moved off, then released",
       {{TouchPhase::moved, offButton}, {TouchPhase::ended, offButton}}},
      {"released off without a move", {{TouchPhase::ended, offButton}}},
      {"moved off and back, released off",
       {{TouchPhase::moved, offButton},
        {TouchPhase::moved, onButton},
        {TouchPhase::ended, offButton}}},
      {"cancelled over the button", {{TouchPhase::cancelled, onButton}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuStage m;
    touch(m, TouchPhase::began, onButton);
    for (const auto& [phase, at] : c.after) touch(m, phase, at);
    EXPECT_FALSE(m.button->isPressed());
    EXPECT_EQ(m.activations, 0);
    tap(m, onButton);  // the menu still works afterwards
    EXPECT_EQ(m.activations, 1);
  }
}

TEST(MenuTouches, MovingOffShowsTheButtonReleased) {
  MenuStage m;
  touch(m, TouchPhase::began, onButton);
  touch(m, TouchPhase::moved, offButton);
  EXPECT_FALSE(m.button->isPressed());
  // The menu keeps the touch while it is off the button, so coming back shows it pressed again and
  // a release there still counts.
  touch(m, TouchPhase::moved, onButton);
  EXPECT_TRUE(m.button->isPressed());
  touch(m, TouchPhase::ended, onButton);
  EXPECT_EQ(m.activations, 1);
}

TEST(MenuTouches, TouchesTheMenuCannotTakeFallThroughToTheListenersBelow) {
  const struct {
    const char* name;
    // Run on a fresh MenuStage before the tap, so no case inherits what another has hidden or
    // disabled.
    std::function<void(MenuStage&)> setup;
    Point at;
  } cases[] = {
      {"off every button", [](MenuStage&) {}, offButton},
      {"hidden parent", [](MenuStage& m) { m.holder->setVisible(false); }, onButton},
      {"hidden menu", [](MenuStage& m) { m.menu->setVisible(false); }, onButton},
      {"disabled menu", [](MenuStage& m) { m.menu->setEnabled(false); }, onButton},
      {"hidden button", [](MenuStage& m) { m.button->setVisible(false); }, onButton},
      {"disabled button", [](MenuStage& m) { m.button->setEnabled(false); }, onButton},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuStage m;
    c.setup(m);
    tap(m, c.at);
    EXPECT_FALSE(m.button->isPressed());
    EXPECT_EQ(m.activations, 0);
    // The listener below claims its touches, so it gets the release as well as the press. A menu
    // that claimed the touch without acting on it would leave this record empty.
    EXPECT_EQ(m.below.take(), (std::vector<std::string>{"below:began", "below:ended"}));
  }
}

// The pressed button may leave the menu before the finger lifts (ASan guards the release).
TEST(MenuTouches, ReleasingAfterThePressedButtonWasRemovedDoesNothing) {
  MenuStage m;
  touch(m, TouchPhase::began, onButton);
  ASSERT_TRUE(m.button->isPressed());
  m.menu->removeChild(m.button.get());
  // Drops the test's own pointer after the menu has let the button go, so nothing in the test
  // keeps it alive for the events that follow.
  m.button.reset();
  touch(m, TouchPhase::moved, {210, 300});
  // The point is inside the area the button covered, so the release would activate it if the menu
  // still counted it.
  touch(m, TouchPhase::ended, {210, 300});
  EXPECT_EQ(m.activations, 0);
}

TEST(MenuTouches, AButtonCallbackMayReleaseTheMenu) {
  MenuStage m;
  // The callback empties the holder and drops the test's menu pointer while that menu is still
  // handling the touch. It captures m by reference and not the button, which would otherwise own
  // itself.
  m.button = engine::Button::create("btn.png", "", [&m] {
    ++m.activations;
    m.holder->removeAllChildren();
    m.menu.reset();
  });
  m.button->setPosition(100, 100);
  auto second = engine::Menu::create({m.button});
  m.menu->removeFromParent();
  m.menu = second;
  m.holder->addChild(second);
  // The local pointers are dropped one by one, until the button is owned by the menu, and the menu
  // by the holder and m.menu. The callback gives up both of those.
  second.reset();
  std::weak_ptr<engine::Button> weak = m.button;
  m.button.reset();
  tap(m, {100, 100});
  EXPECT_EQ(m.activations, 1);
  // Whatever kept the button alive during its own callback must have let go by the end of the
  // tick.
  EXPECT_TRUE(weak.expired());
}
