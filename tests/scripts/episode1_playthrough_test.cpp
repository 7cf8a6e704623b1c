// Episode 1 read from its opening to the episode list by the headless reader, step by step
// against its records: when each step runs, when each line starts, what each page shows when
// it is complete, its code, backlog entry, background and sound, and the ending's timing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "cli/reader.h"
#include "tests/game/story_fixture.h"

using namespace scripts;
using game_test::StoryGame;

namespace {

struct Seen {
  std::int64_t frame = -1;        // the step ran
  std::vector<std::string> page;  // labels 2 … 9 when the reader touched, or when the next step ran
  int code = 0;
  int logCount = 0;
  std::string entry;
};

}  // namespace

TEST(EpisodeOnePlaythrough, EveryStepRunsAsItsRecordSaysAndTheEpisodeEndsAtTheList) {
  StoryGame g(1);
  const Script& script = *episodeScript(1);
  cli::Reader reader(1.0);
  std::vector<Seen> seen(script.steps.size());
  int lastStep = -1;
  for (int frame = 0; frame < 60 * 60 * 10 && g.sceneClass() != "ScenarioSelectScene"; ++frame) {
    EpisodeScene* ep = g.episode();
    if (ep && ep->storyStep >= 0 && ep->storyStep < static_cast<int>(seen.size()) &&
        ep->storyStep == lastStep) {
      Seen& s = seen[static_cast<std::size_t>(lastStep)];
      s.page = g.page();
      s.code = ep->displayTogetherCode;
      s.logCount = ep->logCount;
      s.entry = ep->logEntries[static_cast<std::size_t>(ep->logCount)];
    }
    reader.beforeFrame(g.director());
    g.tick();
    if (g.episode()) lastStep = g.episode()->storyStep;
  }
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");

  // The steps ran once each, in order; step 1 by itself at 8.2 s.
  std::vector<int> order;
  for (const auto& e : g.trace->named("step")) order.push_back(std::stoi(e.text("step")));
  std::vector<int> expected(88);
  for (int i = 0; i < 88; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(order, expected);
  EXPECT_EQ(g.stepFrame(1), 492);

  int logCount = 0;
  for (std::size_t n = 0; n < script.steps.size(); ++n) {
    const ScriptStep& step = script.steps[n];
    SCOPED_TRACE("step " + std::to_string(n));
    const std::int64_t at = g.stepFrame(static_cast<int>(n));
    const Seen& s = seen[n];
    // The page as shown once complete: the record's lines in their slots (added lines keep
    // the lines above them).
    if (step.pageKind == PageKind::lines) {
      for (std::size_t i = 0; i < step.lines.size(); ++i) {
        const int slot = step.startSlot + static_cast<int>(i);
        EXPECT_EQ(s.page[static_cast<std::size_t>(slot - 1)], step.lines[i]) << "slot " << slot;
        // Each line starts on its timer: its first character one tick after its start.
        std::int64_t first = -1;
        for (const auto& e : g.trace->named("text", "node", std::to_string(slot + 1)))
          if (e.frame >= at && !e.text("text").empty()) {
            first = e.frame;
            break;
          }
        EXPECT_EQ(first - at, std::llround(step.lineStarts[i] * 60) + 3) << "slot " << slot;
      }
      for (int slot = step.startSlot + static_cast<int>(step.lines.size()); slot <= 7; ++slot)
        EXPECT_EQ(s.page[static_cast<std::size_t>(slot - 1)], "") << "slot " << slot;
    } else if (step.pageKind == PageKind::bigLine) {
      EXPECT_EQ(s.page[7], step.lines[0]);
    }
    if (step.displayTogetherCode) {
      EXPECT_EQ(s.code, *step.displayTogetherCode);
    }
    if (step.backlogMode == BacklogMode::newEntry) ++logCount;
    EXPECT_EQ(s.logCount, logCount);
    if (step.backlogMode != BacklogMode::none) {
      EXPECT_EQ(s.entry, step.backlogText);
    }
    // Background and sound in the step's own frame.
    std::vector<std::string> pictures, sounds;
    for (const auto& e : g.trace->named("picture", "node", "0"))
      if (e.frame == at) pictures.push_back(e.text("file"));
    for (const auto& e : g.trace->named("effect.play"))
      if (e.frame == at) sounds.push_back(e.text("file"));
    EXPECT_EQ(pictures, step.background.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{step.background});
    EXPECT_EQ(sounds, step.effect.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{step.effect});
  }
  EXPECT_EQ(logCount, 78);
  // The ending: the episode list 7 s after the closing step.
  EXPECT_EQ(g.trace->named("scene").back().frame - g.stepFrame(87), 420);
}

// Touches at awkward moments: skips and advances a frame or two apart, taps beside the
// window, backlog drags and the host's hide and log commands, from a fixed pseudo-random
// schedule. Whatever happens, each label shows only a beginning of a line the script puts in
// its slot on the page now shown, and the backlog cursor stays within the written entries.
TEST(EpisodeOnePlaythrough, AwkwardTouchesNeverShowALineOutsideItsPage) {
  StoryGame g(1);
  const Script& script = *episodeScript(1);
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  std::array<std::string, 10> onPage;  // by label tag: the line the current page puts there
  int pageStep = -1;
  for (int frame = 0; frame < 60 * 60 * 30 && g.sceneClass() != "ScenarioSelectScene"; ++frame) {
    EpisodeScene* ep = g.episode();
    ASSERT_NE(ep, nullptr);
    // Follow the page: steps that clear start a new one; the others add their lines.
    for (int step = pageStep + 1; step <= ep->storyStep && step < 88; ++step) {
      const ScriptStep& s = script.steps[static_cast<std::size_t>(step)];
      if (s.clearLines) onPage.fill("");
      for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const int tag = s.pageKind == PageKind::bigLine ? 9 : s.startSlot + static_cast<int>(i) + 1;
        onPage[static_cast<std::size_t>(tag)] = s.lines[i];
      }
      pageStep = step;
    }
    for (int tag = 2; tag <= 9; ++tag) {
      const std::string shown = g.text(tag);
      ASSERT_TRUE(onPage[static_cast<std::size_t>(tag)].starts_with(shown))
          << "frame " << frame << ", step " << ep->storyStep << ", tag " << tag << ": " << shown;
    }
    ASSERT_GE(ep->logCursor, 0);
    ASSERT_LE(ep->logCursor, ep->logCount);
    ASSERT_LT(ep->logCount, 88);

    switch (next(40)) {
      case 0:
      case 1:
      case 2:
        g.director().queueTouch(engine::TouchPhase::began, 0, {360, 300});
        g.director().queueTouch(engine::TouchPhase::ended, 0, {360, 300});
        break;
      case 3:
        g.director().queueTouch(engine::TouchPhase::began, 0,
                                {static_cast<float>(next(720)), static_cast<float>(next(1280))});
        g.director().queueTouch(engine::TouchPhase::ended, 0, {360, 300});
        break;
      case 4:
        if (next(8) == 0) g.hostCalls("hiddeMessage");
        break;
      case 5:
        if (next(8) == 0) g.hostCalls("logView");
        break;
      case 6:
        if (ep->logViewOpen) {
          const float from = static_cast<float>(next(1280));
          const float to = static_cast<float>(next(1280));
          g.director().queueTouch(engine::TouchPhase::began, 0, {360, from});
          g.director().queueTouch(engine::TouchPhase::moved, 0, {360, (from + to) / 2});
          g.director().queueTouch(engine::TouchPhase::moved, 0, {360, to});
          g.director().queueTouch(engine::TouchPhase::ended, 0, {360, to});
          if (next(3) == 0) ep->batunow();
        }
        break;
      default:
        break;
    }
    g.tick();
  }
  EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
}
