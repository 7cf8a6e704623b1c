// Actions and one-shot timers, stepped frame by frame on the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/engine/stage.h"

using engine::call;
using engine::sequence;
using engine::wait;
using engine_test::Stage;

namespace {

// A node whose update() writes down the frames it ran in.
struct Updating : engine::Node {
  std::function<void()> onUpdate;
  void update(float) override {
    // An unset hook has to be skipped, because calling an empty std::function throws
    // std::bad_function_call.
    if (onUpdate) onUpdate();
  }
};

}  // namespace

// ---- actions

TEST(ActionTiming, DurationsRoundUpToWholeFrames) {
  // Any fraction of a frame costs a whole one: 0.001 s is 0.06 of a frame and takes 1. The float
  // 0.05f is stored slightly above 0.05, so an exact ceiling of 0.05f * 60 would give 4. The 3
  // expected here needs rounding that absorbs this error. Zero and negative times both take 0
  // frames.
  const struct {
    float seconds;
    long frames;
  } cases[] = {{0, 0},     {-1, 0},    {0.001f, 1}, {1.0f / 60, 1},
               {0.05f, 3}, {0.5f, 30}, {1, 60},     {5, 300}};
  Stage s;
  for (const auto& c : cases) EXPECT_EQ(engine::framesFor(c.seconds), c.frames) << c.seconds;
}

TEST(ActionTiming, AShortWaitAndCallChainRestartingItselfStepsEveryThreeFrames) {
  Stage s;
  auto node = s.add(engine::Node::create());
  std::vector<std::int64_t> at;
  // The step refers to itself by reference in order to start the next chain, so it must stay in
  // scope until the last tick.
  std::function<void()> step = [&] {
    at.push_back(s.frame());
    // The frame is recorded before the size is tested, so runs 1 to 18 start a successor and run
    // 19 ends the chain.
    if (at.size() < 19) node->runAction(sequence(wait(0.05f), call(step)));
  };
  node->runAction(sequence(wait(0.05f), call(step)));
  // Nineteen steps of 3 frames end at frame 57. The remaining 23 frames would reveal a twentieth
  // step, due at frame 60.
  s.tick(80);
  ASSERT_EQ(at.size(), 19u);
  // Each restart happens inside the frame the previous wait ended in, so no frame is lost between
  // chains: at[0] is 3, at[1] is 6 and at[18] is 57. One lost frame per restart would give 3, 7,
  // 11.
  for (std::size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i], 3 * static_cast<long>(i + 1));
  EXPECT_EQ(node->runningActionCount(), 0u);
}

// Wherever in the frame an action starts, n frames later is the frame it ends in.
TEST(ActionTiming, AnActionStartedInFrameKEndsInFrameKPlusN) {
  Stage s;
  auto node = s.add(std::make_shared<Updating>());
  std::vector<std::pair<std::string, std::int64_t>> ended;
  auto start = [&](const char* from) {
    // The entry is made when the action starts, with -1 standing for "not ended yet". The list is
    // therefore in order of starting, whatever order the actions end in.
    ended.emplace_back(from, -1);
    // An index is kept rather than a reference, because a later start may make the vector
    // reallocate and would leave a reference dangling.
    const std::size_t slot = ended.size() - 1;
    node->runAction(sequence(wait(0.05f), call([&, slot] { ended[slot].second = s.frame(); })));
  };
  start("between frames");                                                          // frame 0
  node->scheduleOnce("fromTimer", 2.0f / 60, [&](float) { start("timer pass"); });  // frame 2
  // Two and a half frames round up to 3, so this callback runs in frame 3 and the wait it starts
  // ends in frame 6.
  node->runAction(sequence(wait(2.5f / 60), call([&] { start("action pass"); })));  // frame 3
  // update() runs in every frame, so the hook picks out frame 4. The 3-frame wait started there
  // ends in frame 7.
  node->onUpdate = [&] {
    if (s.frame() == 4) start("update pass");
  };
  node->scheduleUpdate();
  // The last end is expected in frame 7. An action that ran late would still end within 12 frames
  // and show its wrong frame instead of -1.
  s.tick(12);
  const std::vector<std::pair<std::string, std::int64_t>> expected = {
      {"between frames", 3}, {"timer pass", 5}, {"action pass", 6}, {"update pass", 7}};
  EXPECT_EQ(ended, expected);
}

TEST(ActionTiming, AnActionStartedDuringTheActionPassRunsItsInstantPrefixAtOnce) {
  Stage s;
  auto a = s.add(engine::Node::create());
  auto b = s.add(engine::Node::create());
  std::vector<std::int64_t> bSteps;
  // The wait on a ends in frame 3, so b receives its sequence while actions are being stepped.
  // What comes before b's own wait takes no time and has to happen in that same frame.
  a->runAction(sequence(wait(0.05f), call([&] {
                          b->runAction(sequence(call([&] { bSteps.push_back(s.frame()); }),
                                                engine::fadeOut(0), wait(0.05f),
                                                call([&] { bSteps.push_back(s.frame()); })));
                        })));
  s.tick(3);
  // A single entry shows that the first call ran in frame 3 and the second is still held back by
  // the wait. The zero opacity below shows that the instant fade between them was carried out too.
  EXPECT_EQ(bSteps, std::vector<std::int64_t>{3});
  EXPECT_EQ(b->opacity(), 0);
  // The wait counts from frame 3, the frame its prefix ran in, so it ends in frame 6 and not in 7.
  s.tick(3);
  EXPECT_EQ(bSteps, (std::vector<std::int64_t>{3, 6}));
}

struct FadeCase {
  const char* name;
  // A factory rather than a ready action, so the action is built inside the loop, after that
  // case's Stage exists.
  std::function<engine::ActionPtr()> make;
  int startOpacity;
  std::vector<std::pair<int, int>> frameOpacity;  // frame → opacity after that frame
  int endFrame;
  int endOpacity;
};

// Opacity moves in a straight line and is rounded to the nearest integer. From 255 to 0 in 60
// frames, frame 15 gives 255 * 45 / 60 = 191.25, so 191, and frame 30 gives 127.5, so 128. From
// 200 to 0 in 30 frames, frame 29 leaves 6.67, so 7.
TEST(Fades, ReachTheirValuesOnScheduleAndReportOnlyTheEnd) {
  const FadeCase cases[] = {
      {"fadeTo 1s to 0",
       [] { return engine::fadeTo(1, 0); },
       255,
       {{15, 191}, {30, 128}, {59, 4}},
       60,
       0},
      {"fadeTo 1s up to 200",
       [] { return engine::fadeTo(1, 200); },
       80,
       {{30, 140}, {45, 170}},
       60,
       200},
      {"fadeIn 1s restarts from 0",
       [] { return engine::fadeIn(1); },
       100,
       {{1, 4}, {30, 128}, {59, 251}},
       60,
       255},
      {"fadeOut 0.5s from the current value",
       [] { return engine::fadeOut(0.5f); },
       200,
       {{15, 100}, {29, 7}},
       30,
       0},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    auto node = s.add(engine::Node::create());
    node->setOpacity(c.startOpacity);
    // Setting the start value may leave a record of its own. Clearing the log afterwards lets the
    // count below cover the fade alone.
    s.log.clear();
    node->runAction(c.make());
    // The frames in a case must be listed in rising order, since each tickTo goes on from where
    // the last one stopped.
    for (const auto& [frame, opacity] : c.frameOpacity) {
      s.tickTo(frame);
      EXPECT_EQ(node->opacity(), opacity) << "frame " << frame;
    }
    s.tickTo(c.endFrame - 1);
    // The opacity has been changing up to here, yet no record may exist one frame before the end.
    // Only the final value is logged.
    EXPECT_TRUE(s.log.named("opacity").empty());
    s.tick();
    EXPECT_EQ(node->opacity(), c.endOpacity);
    // Thirty more frames show that a finished fade neither reports again nor stays in the action
    // count.
    s.tick(30);
    const auto reported = s.log.named("opacity");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].frame, c.endFrame);
    EXPECT_EQ(reported[0].text("value"), std::to_string(c.endOpacity));
    EXPECT_EQ(node->runningActionCount(), 0u);
  }
}

TEST(Sequences, FadeWaitCallRemoveSelfCallsAtFrame360AndRemovesTheNodeThen) {
  Stage s;
  // The 7 given here is the value by which the removal record is found in the log further down.
  auto node = s.add(engine::Node::create(), 0, 7);
  std::vector<std::int64_t> calls;
  bool attachedDuringCall = false;
  // The 5 s fade fills frames 1 to 300 and the 1 s wait ends at 360. The call and the removal take
  // no time, so both belong to frame 360.
  node->runAction(sequence(engine::fadeOut(5), wait(1), call([&] {
                             calls.push_back(s.frame());
                             // Read inside the callback, because after the tick the node has
                             // already left its parent. It proves that the removal comes after the
                             // call although both share a frame.
                             attachedDuringCall = node->parent() != nullptr;
                           }),
                           engine::removeSelf()));
  s.tickTo(300);
  EXPECT_EQ(node->opacity(), 0);
  s.tickTo(359);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(node->parent(), s.layer.get());
  s.tick();
  EXPECT_EQ(calls, std::vector<std::int64_t>{360});
  EXPECT_TRUE(attachedDuringCall);
  EXPECT_EQ(node->parent(), nullptr);
  EXPECT_FALSE(node->isRunning());
  const auto removed = s.log.named("remove", "node", "7");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].frame, 360);
}

TEST(Sequences, AZeroSecondFadeAfterAWaitTakesEffectInTheFrameTheWaitEnds) {
  Stage s;
  auto node = s.add(engine::Node::create());
  // One second is 60 frames, and the fade after it has no length. It must act in frame 60 itself,
  // so a sequence that moved on by one item per frame would show it at 61.
  node->runAction(sequence(wait(1), engine::fadeOut(0)));
  s.tickTo(59);
  EXPECT_EQ(node->opacity(), 255);
  s.tick();
  EXPECT_EQ(node->opacity(), 0);
  ASSERT_EQ(s.log.named("opacity").size(), 1u);
  EXPECT_EQ(s.log.named("opacity")[0].frame, 60);
}

TEST(Blink, RepeatedForeverHidesTheFirstHalfOfEverySecondAndRestoresWhenStopped) {
  Stage s;
  auto node = s.add(engine::Node::create());
  node->runAction(engine::repeatForever(engine::blink(1, 1)));
  // The node is hidden in frames 1 to 29, visible in 30 to 59 and hidden again from 60. Up to
  // frame 250 visibility changes at frame 1 and then at 30, 60 and so on to 240, which makes nine
  // changes.
  for (int f = 1; f <= 250; ++f) {
    s.tick();
    ASSERT_EQ(node->isVisible(), f % 60 >= 30) << "frame " << f;
  }
  // Two changes a second, none doubled at the cycle boundary.
  EXPECT_EQ(s.log.named("visible").size(), 9u);
  // Frame 250 is 10 frames into a cycle, so the node is hidden at this moment. Stopping the blink
  // must show it again, not just leave it as it is.
  node->stopAllActions();
  EXPECT_TRUE(node->isVisible());
  // A full cycle more would hide the node at some point if the blink were still running, though
  // the check itself is made at the end.
  s.tick(60);
  EXPECT_TRUE(node->isVisible());
}

TEST(StopActionByTag, StopsOnlyTheTaggedActionAndABlinkShowsTheNodeAgain) {
  Stage s;
  auto node = s.add(engine::Node::create());
  node->runAction(engine::fadeOut(1))->setTag(1);
  node->runAction(engine::repeatForever(engine::blink(1, 2)))->setTag(2);
  // Two blinks a second make a cycle of 30 frames with the first 15 hidden, so frame 10 falls in a
  // hidden stretch and the stop below has something to restore.
  s.tick(10);
  ASSERT_FALSE(node->isVisible());
  node->stopActionByTag(5);  // no such action
  EXPECT_EQ(node->runningActionCount(), 2u);
  node->stopActionByTag(2);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->actionByTag(2), nullptr);
  EXPECT_NE(node->actionByTag(1), nullptr);
  EXPECT_EQ(node->runningActionCount(), 1u);
  // This reaches frame 30, where a blink that was still running would start its next hidden
  // stretch.
  s.tick(20);
  EXPECT_TRUE(node->isVisible());
  // The fade was started in frame 0 and must still end at frame 60, undisturbed by the stop of the
  // other tag.
  s.tickTo(60);
  EXPECT_EQ(node->opacity(), 0);
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST(Sequences, ACallThatStopsItsOwnSequenceEndsIt) {
  Stage s;
  auto node = s.add(engine::Node::create());
  bool after = false;
  // Neither call takes time, so the second would normally follow in the same step. The sequence
  // must notice that it was stopped as soon as the first call returns.
  node->runAction(sequence(call([&] { node->stopAllActions(); }), call([&] { after = true; })));
  s.tick(2);
  EXPECT_FALSE(after);
  EXPECT_EQ(node->runningActionCount(), 0u);
}

// The node may be released inside its own callback; ASan guards the rest of the step.
TEST(Sequences, ACallbackThatRemovesItsOwnNodeEndsTheSequenceAndReleasesTheNode) {
  const struct {
    const char* name;
    std::function<void(Stage&, engine::Node*)> remove;
  } cases[] = {
      {"removeFromParent", [](Stage&, engine::Node* n) { n->removeFromParent(); }},
      {"parent removes all", [](Stage& s, engine::Node*) { s.layer->removeAllChildren(); }},
      {"scene switch", [](Stage& s, engine::Node*) {
         s.layer->removeAllChildren();
         s.director().replaceScene(engine::Scene::create());
       }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    // A weak pointer watches the node without keeping it alive, so it can tell when the last owner
    // lets go.
    std::weak_ptr<engine::Node> weak;
    bool later = false;
    {
      auto node = s.add(engine::Node::create());
      weak = node;
      // The callback takes a raw pointer. A shared one would be held by an action that the node
      // itself owns, and that would keep the node alive past its removal from the parent.
      engine::Node* raw = node.get();
      node->runAction(sequence(wait(0.05f), call([&s, &c, raw] { c.remove(s, raw); }),
                               call([&] { later = true; })));
      // Due at frame 30, well within the 63 frames stepped, so a timer that outlived its node
      // would set the flag.
      node->scheduleOnce("later", 0.5f, [&](float) { later = true; });
    }
    // The wait ends in frame 3, and the node must be gone by the end of that very tick, since the
    // block above has already dropped the test's own pointer.
    s.tick(3);
    EXPECT_TRUE(weak.expired());
    s.tick(60);
    EXPECT_FALSE(later);
  }
}

TEST(Actions, DoNotStepWhileTheirNodeIsOffScreen) {
  Stage s;
  auto node = engine::Node::create();
  int calls = 0;
  // The action is started while the node has no parent. It stays pending instead of being lost,
  // and runs in the first frame after the node is added.
  node->runAction(call([&] { ++calls; }));
  s.tick(10);
  EXPECT_EQ(calls, 0);
  s.layer->addChild(node);
  s.tick();
  EXPECT_EQ(calls, 1);
}

// ---- one-shot timers

TEST(Timers, FireOnceAtTheirFrameWithTheElapsedTime) {
  Stage s;
  auto node = s.add(engine::Node::create());
  std::vector<std::pair<std::int64_t, float>> fired;
  // Registered first but due at frame 30, so it fires after the zero-delay timer. Each callback
  // gets the time that passed since scheduling: 30 frames give 0.5, and the zero delay gives 1/60
  // rather than 0.
  node->scheduleOnce("half", 0.5f, [&](float dt) { fired.emplace_back(s.frame(), dt); });
  node->scheduleOnce("now", 0, [&](float dt) { fired.emplace_back(s.frame(), dt); });
  EXPECT_TRUE(node->isScheduled("half"));
  s.tick(100);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].first, 1);  // a zero delay still waits for the next frame
  EXPECT_FLOAT_EQ(fired[0].second, 1.0f / 60);
  EXPECT_EQ(fired[1].first, 30);
  EXPECT_FLOAT_EQ(fired[1].second, 0.5f);
  EXPECT_FALSE(node->isScheduled("half"));
}

TEST(Timers, ReschedulingAKeyReplacesThePendingCall) {
  Stage s;
  auto node = s.add(engine::Node::create());
  std::vector<std::string> fired;
  node->scheduleOnce("k", 0.5f, [&](float) { fired.push_back("first"); });
  node->scheduleOnce("other", 0.5f,
                     [&](float) { fired.push_back("other@" + std::to_string(s.frame())); });
  s.tick(10);
  // The delay starts again from frame 10, so the call comes at 10 + 30 = 40. The call it replaces
  // would have come at 30, where "other" still fires because its key differs.
  node->scheduleOnce("k", 0.5f,
                     [&](float) { fired.push_back("second@" + std::to_string(s.frame())); });
  s.tick(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"other@30", "second@40"}));
}

TEST(Timers, UnscheduleCancelsAndAnAbsentKeyIsIgnored) {
  Stage s;
  auto node = s.add(engine::Node::create());
  auto other = s.add(engine::Node::create());
  std::vector<std::string> fired;
  node->scheduleOnce("a", 0.2f, [&](float) { fired.push_back("a"); });
  node->scheduleOnce("b", 0.2f, [&](float) { fired.push_back("b"); });
  // The same key on another node is a separate timer, so cancelling "a" on the first node must
  // leave this one pending.
  other->scheduleOnce("a", 0.2f, [&](float) { fired.push_back("other a"); });
  node->unschedule("a");
  node->unschedule("never scheduled");
  EXPECT_FALSE(node->isScheduled("a"));
  EXPECT_TRUE(other->isScheduled("a"));
  s.tick(30);
  // Both are due at frame 12, and timers due in the same frame fire in the order they were
  // scheduled.
  EXPECT_EQ(fired, (std::vector<std::string>{"b", "other a"}));
  node->unschedule("b");  // already fired
  s.tick(30);
  EXPECT_EQ(fired.size(), 2u);
}

// Two nodes come on screen after both their timers were due: the earlier due fires first,
// whatever order they were scheduled in.
TEST(Timers, DueTimersFireEarliestFirstAcrossNodes) {
  Stage s;
  auto late = engine::Node::create();
  auto early = engine::Node::create();
  std::vector<std::string> fired;
  // The later timer is both scheduled and put on screen first, so neither order can produce the
  // expected result by accident.
  late->scheduleOnce("t", 0.5f, [&](float) { fired.push_back("late"); });
  early->scheduleOnce("t", 0.1f, [&](float) { fired.push_back("early"); });
  // The timers fall due at frames 6 and 30 while their nodes are off screen. They are held, not
  // dropped, and both fire in frame 41.
  s.tick(40);
  EXPECT_TRUE(fired.empty());
  s.layer->addChild(late);
  s.layer->addChild(early);
  s.tick();
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
}

TEST(Timers, ATimerScheduledDuringTheTimerPassWaitsForALaterFrame) {
  Stage s;
  auto a = s.add(engine::Node::create());
  auto b = s.add(engine::Node::create());
  std::vector<std::pair<std::string, std::int64_t>> fired;
  a->scheduleOnce("t", 0.05f, [&](float) {
    fired.emplace_back("a", s.frame());
    // A zero delay asked for inside a timer callback in frame 3 is not served in the same pass, so
    // both new timers fire in frame 4. Otherwise a timer that kept rescheduling itself could hold
    // the frame forever.
    b->scheduleOnce("t", 0, [&](float) { fired.emplace_back("b", s.frame()); });
    // The key of the timer now running is free for reuse, and setting it again must not be undone
    // when the callback returns.
    a->scheduleOnce("t", 0, [&](float) { fired.emplace_back("a again", s.frame()); });
  });
  s.tick(10);
  EXPECT_EQ(fired, (std::vector<std::pair<std::string, std::int64_t>>{
                       {"a", 3}, {"b", 4}, {"a again", 4}}));
}

TEST(Timers, ATimerCanCancelAnotherDueInTheSamePass) {
  Stage s;
  auto a = s.add(engine::Node::create());
  auto b = s.add(engine::Node::create());
  std::vector<std::string> fired;
  a->scheduleOnce("t", 0.05f, [&](float) {
    fired.push_back("a");
    // Both timers are due in frame 3 and this one runs first. The pass must check that b's timer
    // is still scheduled before calling it, even if it was already found to be due.
    b->unschedule("t");
  });
  b->scheduleOnce("t", 0.05f, [&](float) { fired.push_back("b"); });
  s.tick(10);
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

TEST(Timers, EndWithTheirNodeButSurviveARemovalWithoutCleanup) {
  Stage s;
  auto kept = s.add(engine::Node::create());
  auto cleaned = s.add(engine::Node::create());
  auto child = engine::Node::create();
  cleaned->addChild(child);
  std::vector<std::string> fired;
  kept->scheduleOnce("t", 0.2f, [&](float) { fired.push_back("kept"); });
  cleaned->scheduleOnce("t", 0.2f, [&](float) { fired.push_back("cleaned"); });
  child->scheduleOnce("t", 0.2f, [&](float) { fired.push_back("child"); });
  child->runAction(sequence(wait(0.2f), call([&] { fired.push_back("child action"); })));
  {
    // After removal the block's pointer is the last owner, so the node is destroyed at the closing
    // brace with its timer still 12 frames from due.
    auto destroyed = s.add(engine::Node::create());
    destroyed->scheduleOnce("t", 0.2f, [&](float) { fired.push_back("destroyed"); });
    destroyed->removeFromParent();
  }
  // False keeps the node's timers while it is away. True, on the next line, drops them, and the
  // checks below show that the child's timer and action go as well.
  kept->removeFromParent(false);
  cleaned->removeFromParent(true);
  EXPECT_FALSE(cleaned->isScheduled("t"));
  EXPECT_FALSE(child->isScheduled("t"));
  EXPECT_EQ(child->runningActionCount(), 0u);
  s.tick(5);
  s.layer->addChild(kept);
  // Put back on screen so that its timer would have a chance to fire. Without this, being off
  // screen would be enough to explain the silence.
  s.layer->addChild(cleaned);
  s.tick(60);
  EXPECT_EQ(fired, std::vector<std::string>{"kept"});
}
