// The host calls the native methods from its own thread while the main loop runs frames and
// reads the flags; run under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "episode/episode_classes.h"
#include "tests/game/game_fixture.h"

TEST(HostThread, NativeMethodsWhileTheMainLoopPollsTheFlags) {
  game_test::Game g(false, [] { return createEpisodeScene(2); });
  std::atomic<bool> stop{false};
  std::thread host([&] {
    for (int i = 0; i < 200 && !stop; ++i) {
      g.engine->host().callNative(i % 2 ? "logView" : "hiddeMessage");
    }
  });
  for (int i = 0; i < 300; ++i) g.tick();
  stop = true;
  host.join();
  g.tick();
  // Whatever the interleaving, every command was consumed and written back to false.
  EXPECT_FALSE(g.engine->settings().getBool("MenuLOg", true));
  EXPECT_FALSE(g.engine->settings().getBool("MenuHidden", true));
  EXPECT_EQ(g.sceneClass(), "horror02hizumukoe");
}
