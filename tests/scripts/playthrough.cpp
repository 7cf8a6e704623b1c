/*
 * Plays an episode on the StoryGame fixture frame by frame and compares what happened with the
 * script's records. readToTheEnd drives the game with a cli::Reader and returns one StepSeen per
 * step; expectEveryStepAsItsRecordSays then checks that result against the trace of the same game.
 * The awkward-touch run queues its own input and leaves the judging to a PlayerWatch after each
 * tick. The remaining helpers bring a game to a chosen moment or look up events in its trace.
 */
#include "tests/scripts/playthrough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "cli/reader.h"
#include "tests/fuzz/player_watch.h"

namespace script_test {

using namespace scripts;
using game_test::StoryGame;

namespace {

// A timer's delay in frames as the engine counts it: rounded up to a whole frame (1.14 s is 69).
std::int64_t delayFrames(float seconds) { return engine::framesFor(seconds); }

// Files named by `event` events (their "file" field) in frame `frame`, in order; for pictures
// only those set on the background node.
std::vector<std::string> filesAt(const StoryGame& g, const std::string& event, std::int64_t frame) {
  std::vector<std::string> out;
  for (const auto& e : g.trace->named(event))
    if (e.frame == frame && (event != "picture" || e.text("node") == "0"))
      out.push_back(e.text("file"));
  return out;
}

bool contains(const std::vector<std::string>& files, const std::string& file) {
  return std::find(files.begin(), files.end(), file) != files.end();
}

}  // namespace

// The page and backlog are copied before each tick, and each copy overwrites the one before, so
// what survives for a step is its state in the last frame before the step changed. The loop also
// ends after 60 * 60 * 15 = 54000 frames, fifteen minutes of game time, without failing by itself.
std::vector<StepSeen> readToTheEnd(StoryGame& g, const Script& script, double readingTime) {
  cli::Reader reader(readingTime);
  std::vector<StepSeen> seen(script.steps.size());
  int lastStep = -1;
  for (int frame = 0; frame < 60 * 60 * 15 && g.sceneClass() != "ScenarioSelectScene"; ++frame) {
    EpisodeScene* ep = g.episode();
    // lastStep is -1 until a tick has run with an episode present, so nothing is recorded before
    // that. The upper bound keeps a step number beyond the script from indexing past seen.
    if (ep && ep->storyStep >= 0 && ep->storyStep < static_cast<int>(seen.size()) &&
        ep->storyStep == lastStep) {
      StepSeen& s = seen[static_cast<std::size_t>(lastStep)];
      s.page = g.page();
      s.code = ep->displayTogetherCode;
      s.logCount = ep->logCount;
      s.entry = ep->logEntries[static_cast<std::size_t>(ep->logCount)];
    }
    reader.beforeFrame(g.director());
    g.tick();
    if (g.episode()) lastStep = g.episode()->storyStep;
  }
  for (std::size_t n = 0; n < seen.size(); ++n) seen[n].frame = g.stepFrame(static_cast<int>(n));
  return seen;
}

void expectEveryStepAsItsRecordSays(const StoryGame& g, const Script& script,
                                    const std::vector<StepSeen>& seen) {
  // The steps ran once each, in order.
  std::vector<int> order, expected;
  for (const auto& e : g.trace->named("step")) order.push_back(std::stoi(e.text("step")));
  for (int i = 0; i < static_cast<int>(script.steps.size()); ++i) expected.push_back(i);
  // A repeated, missing or swapped step ends the check here, because the comparisons below rely on
  // a single start frame per step.
  ASSERT_EQ(order, expected);

  int logCount = 0;
  for (std::size_t n = 0; n < script.steps.size(); ++n) {
    const ScriptStep& step = script.steps[n];
    const StepSeen& s = seen[n];
    SCOPED_TRACE("step " + std::to_string(n));
    const std::int64_t at = s.frame;
    const std::int64_t next = n + 1 < seen.size() ? seen[n + 1].frame : INT64_MAX;
    const auto* timed = std::get_if<TimedPage>(&step.special);
    // A timed page starts its text 60 frames after the step, so line timers are measured from
    // pageAt, but pictures and sounds from at.
    const std::int64_t pageAt = timed ? at + 60 : at;
    // The page as shown once complete: the record's lines in their slots, the slots below empty
    // (added lines keep the lines above them).
    if (step.pageKind == PageKind::lines) {
      for (std::size_t i = 0; i < step.lines.size(); ++i) {
        const int slot = step.startSlot + static_cast<int>(i);
        // Slots count from 1, page from 0, and the label node is slot + 1: slot 3 is page[2] and
        // node 4.
        EXPECT_EQ(s.page[static_cast<std::size_t>(slot - 1)], step.lines[i]) << "slot " << slot;
        // Each line starts on its timer: its first character one reveal tick after its start.
        std::int64_t first = -1;
        for (const auto& e : g.trace->named("text", "node", std::to_string(slot + 1)))
          if (e.frame >= pageAt && !e.text("text").empty()) {
            first = e.frame;
            break;
          }
        // With a start of 1.14 s the first character is due 69 + tickFrames frames after pageAt.
        // If no text event was found, first is still -1 and the negative difference fails the
        // check.
        EXPECT_EQ(first - pageAt, delayFrames(step.lineStarts[i]) + game_test::tickFrames)
            << "slot " << slot;
      }
      for (int slot = step.startSlot + static_cast<int>(step.lines.size()); slot <= 7; ++slot)
        EXPECT_EQ(s.page[static_cast<std::size_t>(slot - 1)], "") << "slot " << slot;
    } else if (step.pageKind == PageKind::bigLine) {
      EXPECT_EQ(s.page[7], step.lines[0]);
    }
    if (step.displayTogetherCode) {
      EXPECT_EQ(s.code, *step.displayTogetherCode);
    }
    if (step.backlogMode == BacklogMode::newEntry || step.backlogMode == BacklogMode::advanceOnly)
      ++logCount;
    EXPECT_EQ(s.logCount, logCount);
    if (step.backlogMode == BacklogMode::same || step.backlogMode == BacklogMode::newEntry) {
      EXPECT_EQ(s.entry, step.backlogText);
    }
    // Pictures, effects and music in the step's frame; the timed page's second picture a second
    // later; delayed cues at their time, when the reader was still on the step then.
    const auto pictures = filesAt(g, "picture", at);
    if (!step.background.empty()) {
      EXPECT_TRUE(contains(pictures, step.background));
    }
    if (timed) {
      EXPECT_TRUE(contains(pictures, timed->firstPicture));
      EXPECT_TRUE(contains(filesAt(g, "picture", at + 60), timed->secondPicture));
    }
    // A cue that falls exactly on the next step's frame is not demanded. With at = 1000 and a
    // delay of 2.5 s (150 frames) the picture is checked only if next is above 1150.
    if (!step.delayedBackground.file.empty() &&
        at + delayFrames(step.delayedBackground.delay) < next) {
      EXPECT_TRUE(contains(filesAt(g, "picture", at + delayFrames(step.delayedBackground.delay)),
                           step.delayedBackground.file));
    }
    if (!step.effect.empty()) {
      EXPECT_TRUE(contains(filesAt(g, "effect.play", at), step.effect));
    }
    if (!step.delayedEffect.file.empty() && at + delayFrames(step.delayedEffect.delay) < next) {
      EXPECT_TRUE(contains(filesAt(g, "effect.play", at + delayFrames(step.delayedEffect.delay)),
                           step.delayedEffect.file));
    }
    if (step.musicChange.kind == MusicChange::Kind::play) {
      EXPECT_TRUE(contains(filesAt(g, "music.play", at), step.musicChange.file));
    }
    if (step.musicChange.kind == MusicChange::Kind::stop) {
      bool stopped = false;
      for (const auto& e : g.trace->named("music.stop")) stopped |= e.frame == at;
      EXPECT_TRUE(stopped) << "music stopped in the step's frame";
    }
  }
}

void expectAwkwardTouchesKeepEveryPageWhole(int episode, std::uint32_t seed) {
  StoryGame g(episode);
  // A linear congruential generator that keeps its state in the seed parameter and wraps modulo
  // 2^32. The low bits of such a generator repeat after short periods, hence the shift by 8 before
  // the remainder.
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  player_watch::PlayerWatch watch(*g.engine);
  for (int frame = 0; frame < 60 * 60 * 40 && g.sceneClass() != "ScenarioSelectScene"; ++frame) {
    EpisodeScene* ep = g.episode();
    ASSERT_NE(ep, nullptr);
    // Values 7 to 39 queue nothing. The plain tap takes 3 of 40 draws, about one every 13 frames,
    // and each host command 1 of 320.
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
          // The whole drag is queued for one tick: from 200 to 1000 it passes through 600. These
          // extra draws happen only while the log is open, so the later schedule depends on the
          // game's state too.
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
    if (auto broken = watch.afterFrame()) FAIL() << *broken;
  }
  EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
  EXPECT_EQ(watch.episodesLeft(), 1);
}

// done is tested before each frame, so if it already holds, only the closing frame runs. That
// frame can change the state, so a caller that needs the condition afterwards has to test it
// again, as readOnUntilComplete does.
void readUntil(StoryGame& g, const std::function<bool()>& done, double readingTime) {
  cli::Reader reader(readingTime);
  for (int i = 0; i < 60 * 600 && !done(); ++i) {
    reader.beforeFrame(g.director());
    g.tick();
  }
  reader.beforeFrame(g.director());
  g.tick();
}

std::int64_t readOnUntilStep(StoryGame& g, int step, double readingTime) {
  readUntil(
      g, [&] { return g.stepFrame(step) >= 0; }, readingTime);
  return g.stepFrame(step);
}

bool readOnUntilComplete(StoryGame& g, int step) {
  auto complete = [&] {
    EpisodeScene* ep = g.episode();
    return ep && ep->storyStep == step && ep->readyToAdvance;
  };
  readUntil(g, complete);
  return complete();
}

void touchTwiceInOneFrame(StoryGame& g) {
  for (int i = 0; i < 2; ++i) {
    g.director().queueTouch(engine::TouchPhase::began, 0, game_test::windowCentre);
    g.director().queueTouch(engine::TouchPhase::ended, 0, game_test::windowCentre);
  }
  g.tick();
}

// Frames come in trace order, and a frame appears twice if two matching events fell in it.
std::vector<std::int64_t> framesOf(const StoryGame& g, const std::string& event,
                                   const std::string& file) {
  std::vector<std::int64_t> out;
  for (const auto& e : g.trace->named(event))
    if ((file.empty() || e.text("file") == file) && (event != "picture" || e.text("node") == "0"))
      out.push_back(e.frame);
  return out;
}

}  // namespace script_test
