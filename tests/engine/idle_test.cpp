// The frame at which something next changes, for a window that sleeps while nothing does: the
// idle frames it skips must be frames in which stepping would change nothing at all.
#include <gtest/gtest.h>

#include "tests/engine/stage.h"

using engine_test::Stage;

namespace {

struct Poller : engine::Node {
  // Flipping this makes the same scheduled update count as idle or busy, so both can be tried on
  // one node.
  bool idle = true;
  int updates = 0;
  void update(float) override { ++updates; }
  bool updateIsIdle() const override { return idle; }
};

}  // namespace

TEST(NextDueFrame, FollowsEachKindOfActionToItsNextVisibleChange) {
  struct Case {
    const char* what;
    std::function<engine::ActionPtr()> make;
    std::vector<std::int64_t> due;  // successive due frames, relative to the start
  };
  // In the last case the wait ends at 30, the 3-frame fade changes frames 31, 32 and 33, and the
  // second wait ends at 33 + 60 = 93. Frames inside a wait are not due.
  const Case cases[] = {
      {"wait then call",
       [] { return engine::sequence(engine::wait(2.0f), engine::call([] {})); },
       {120}},
      {"fade: every frame", [] { return engine::fadeOut(0.05f); }, {1, 2, 3}},
      {"blink forever: hidden at once, then each half second",
       [] { return engine::repeatForever(engine::blink(1.0f, 1)); },
       {1, 30, 60, 90, 120}},
      {"wait, fade, wait",
       [] {
         return engine::sequence(engine::wait(0.5f), engine::fadeOut(0.05f), engine::wait(1.0f));
       },
       {30, 31, 32, 33, 93}},
  };
  for (const Case& c : cases) {
    Stage s;
    auto node = s.add(engine::Node::create());
    s.tick();
    const std::int64_t start = s.frame();
    node->runAction(c.make());
    std::vector<std::int64_t> seen;
    while (seen.size() < c.due.size()) {
      const std::int64_t due = s.director().nextDueFrame();
      // The answer must lie ahead of the current frame. This also catches -1, the answer when
      // nothing is due.
      ASSERT_GT(due, s.frame()) << c.what;
      seen.push_back(due - start);
      // Stepping right up to the announced frame lets the action move on, so the next question is
      // about its next change.
      s.tickTo(due);
    }
    EXPECT_EQ(seen, c.due) << c.what;
  }
}

TEST(NextDueFrame, CountsTimersInputAndBusyUpdatesButNotIdlePollsOrOffScreenNodes) {
  Stage s;
  EXPECT_EQ(s.director().nextDueFrame(), -1);
  auto poller = std::make_shared<Poller>();
  s.layer->addChild(poller);
  poller->scheduleUpdate();
  s.tick();
  EXPECT_EQ(s.director().nextDueFrame(), -1) << "an idle poll keeps nothing awake";
  EXPECT_EQ(poller->updates, 1) << "but still runs in every frame that is stepped";
  poller->idle = false;
  // A busy update could change something in any frame, so the very next one is due.
  EXPECT_EQ(s.director().nextDueFrame(), s.frame() + 1);
  poller->idle = true;

  poller->scheduleOnce("later", 1.0f, [](float) {});
  EXPECT_EQ(s.director().nextDueFrame(), s.frame() + 60);
  // The key has to be delivered in the next frame, so it takes precedence over the timer that is
  // 60 frames away.
  s.director().queueKey(false, engine::keys::back);
  EXPECT_EQ(s.director().nextDueFrame(), s.frame() + 1);
  s.tick();

  auto offScreen = engine::Node::create();
  offScreen->runAction(engine::fadeOut(1.0f));
  // The fade would make the next frame due if its node were on screen. The answer is still the
  // timer's, 60 frames less the one just stepped.
  EXPECT_EQ(s.director().nextDueFrame(), s.frame() + 59);
}
