// Several threads write and flush the file-backed settings while the main thread reads and
// flushes too; also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings.h"
#include "engine/trace.h"
#include "tests/support/test_support.h"

using engine::Settings;

// Each writer has its own keys and counts upwards, so the main thread can tell a lost or reordered
// write from a falling number.
TEST(SettingsThread, ConcurrentWritersNeverTearTheFileAndTheLastValuesSurvive) {
  constexpr int writers = 4;
  constexpr int rounds = 400;
  test_support::TempDir dir;
  const std::filesystem::path file = dir.path() / "settings";
  engine::Trace trace;
  // Atomic because the subscriber can run on the writers' threads.
  std::atomic<int> settingEvents{0};
  trace.subscribe([&](const engine::TraceEvent& e) {
    if (e.name == "setting") ++settingEvents;
  });
  std::atomic<int> warnings{0};
  Settings store(file, &trace, [&](const std::string&) { ++warnings; });

  std::atomic<int> running{writers};
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w) {
    // `w` is captured by value, since the loop changes it while the threads run.
    threads.emplace_back([&, w] {
      const std::string key = "writer" + std::to_string(w);
      for (int i = 0; i < rounds; ++i) {
        store.setInt(key, i);
        store.setString(key + " text", "round " + std::to_string(i));
        store.setBool(key + " odd", i % 2 == 1);
        // Flushes at rounds 39, 79 and so on up to 399, ten times per writer.
        if (i % 40 == 39) store.flush();
      }
      --running;
    });
  }
  int torn = 0, backwards = 0, flushes = 0;
  // Starts at the fallback used below, so a key that is not set yet does not count as going
  // backwards.
  std::vector<long long> last(writers, -1);
  // The second condition guarantees one pass even if the writers finish first.
  while (running > 0 || flushes == 0) {
    for (int w = 0; w < writers; ++w) {
      const long long v = store.getInt("writer" + std::to_string(w), -1);
      if (v < last[w]) ++backwards;
      last[w] = v;
    }
    // Flushing before the read ensures that there is a file to open.
    store.flush();
    ++flushes;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!Settings::parse(text.str())) ++torn;
  }
  for (auto& t : threads) t.join();
  ASSERT_TRUE(store.flush());

  EXPECT_EQ(torn, 0);
  EXPECT_EQ(backwards, 0);
  EXPECT_EQ(warnings, 0);
  // Three sets per round: 4 * 400 * 3 = 4800 events.
  EXPECT_EQ(settingEvents, writers * rounds * 3);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  Settings reloaded(file, nullptr, {});
  for (int w = 0; w < writers; ++w) {
    const std::string key = "writer" + std::to_string(w);
    EXPECT_EQ(reloaded.getInt(key, -1), rounds - 1);
    EXPECT_EQ(reloaded.getString(key + " text"), "round " + std::to_string(rounds - 1));
    // The last round is 399, which is odd.
    EXPECT_TRUE(reloaded.getBool(key + " odd"));
  }
}
