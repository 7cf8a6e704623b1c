// Episode 4 read from its opening to the episode list by the headless reader, step by step
// against its records, the same episode under awkward touches, and the moments particular to
// its script, each seen through the trace: the quick lines of step 8, the dragging that dies
// away, the old woman found after a fade (or during one), the timed picture of step 68 and the
// touch the ending leaves open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/reader.h"
#include "tests/scripts/playthrough.h"

using namespace scripts;
using game_test::StoryGame;

namespace {

constexpr const char* dragging = "h04hikizuru.ogg";
constexpr const char* oldWomanFound = "h04roubahakken.ogg";

struct VolumeAt {
  std::int64_t frame;
  double volume;
};

// The music volume as set, frame by frame, from frame `from` on.
std::vector<VolumeAt> musicVolumesFrom(const StoryGame& g, std::int64_t from) {
  std::vector<VolumeAt> out;
  for (const auto& e : g.trace->named("music.volume"))
    if (e.frame >= from) out.push_back({e.frame, std::stod(e.text("volume"))});
  return out;
}

// The volume last set before frame `frame` (1 if none was).
double musicVolumeBefore(const StoryGame& g, std::int64_t frame) {
  double volume = 1;
  for (const auto& e : g.trace->named("music.volume"))
    if (e.frame < frame) volume = std::stod(e.text("volume"));
  return volume;
}

// First frame from `from` on in which label `tag` shows something, and the first in which it
// shows all of `text`.
std::pair<std::int64_t, std::int64_t> typedBetween(const StoryGame& g, int tag,
                                                   const std::string& text, std::int64_t from) {
  std::int64_t first = -1, whole = -1;
  for (const auto& e : g.trace->named("text", "node", std::to_string(tag))) {
    if (e.frame < from) continue;
    if (first < 0 && !e.text("text").empty()) first = e.frame;
    if (whole < 0 && e.text("text") == text) whole = e.frame;
  }
  return {first, whole};
}

}  // namespace

TEST(EpisodeFourPlaythrough, EveryStepRunsAsItsRecordSaysAndTheEpisodeEndsAtTheList) {
  StoryGame g(4);
  const Script& script = *episodeScript(4);
  const auto seen = script_test::readToTheEnd(g, script);
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  script_test::expectEveryStepAsItsRecordSays(g, script, seen);
  EXPECT_EQ(g.stepFrame(1), 492);  // by itself, 8.2 s after the scene started
  EXPECT_EQ(seen.back().logCount, 57);
  // Step 68 moved on by itself after 2 s; the ending returned to the list 20 s after step 80.
  EXPECT_EQ(g.stepFrame(69) - g.stepFrame(68), 120);
  EXPECT_EQ(g.trace->named("scene").back().frame - g.stepFrame(80), 1200);
}

TEST(EpisodeFourPlaythrough, EachStartOfTheDraggingDiesAwayAndStops) {
  StoryGame g(4);
  script_test::readToTheEnd(g, *episodeScript(4));
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  const auto starts = script_test::framesOf(g, "music.play", dragging);
  std::vector<std::int64_t> steps;
  for (int step : {14, 16, 19, 24, 60, 61}) steps.push_back(g.stepFrame(step));
  EXPECT_EQ(starts, steps);
  const auto stops = script_test::framesOf(g, "music.stop");
  auto firstStopAfter = [&](std::int64_t frame) {
    const auto stop =
        std::find_if(stops.begin(), stops.end(), [&](std::int64_t s) { return s > frame; });
    return stop == stops.end() ? INT64_MAX : *stop;
  };
  for (std::size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE("start " + std::to_string(i + 1));
    // A start while a fade runs goes on with that fade; any other begins at full volume.
    const bool carriesOn = i > 0 && firstStopAfter(starts[i - 1]) > starts[i];
    if (!carriesOn) {
      EXPECT_DOUBLE_EQ(musicVolumeBefore(g, starts[i]), 1.0);
    }
    const std::int64_t stop = firstStopAfter(starts[i]);
    ASSERT_NE(stop, INT64_MAX);
    if (i + 1 < starts.size() && stop > starts[i + 1]) continue;  // the next start carries on
    EXPECT_LE(stop - starts[i], 252);
    double last = musicVolumeBefore(g, starts[i]);
    for (const auto& v : musicVolumesFrom(g, starts[i])) {
      if (v.frame >= stop) break;
      EXPECT_LT(v.volume, last) << "frame " << v.frame;
      last = v.volume;
    }
    EXPECT_LT(last, 0.01);
  }
}

TEST(EpisodeFourPlaythrough, AwkwardTouchesNeverShowALineOutsideItsPage) {
  script_test::expectAwkwardTouchesKeepEveryPageWhole(4, 4404);
}

TEST(EpisodeFourPlaythrough, StepEightTypesEachLineOnlyAfterTheOneBeforeIt) {
  StoryGame g(4);
  const std::int64_t step = script_test::readOnUntilStep(g, 8);
  ASSERT_GT(step, 0);
  g.tick(60 * 4);  // no touch
  const ScriptStep& record = episodeScript(4)->steps[8];
  ASSERT_EQ(record.lines.size(), 4u);
  std::vector<std::pair<std::int64_t, std::int64_t>> typed;
  for (int slot = 1; slot <= 4; ++slot)
    typed.push_back(
        typedBetween(g, slot + 1, record.lines[static_cast<std::size_t>(slot - 1)], step));
  // Lines start at 0, 0.84, 1.56 and 2.76 s: their first character one tick (3 frames) later.
  const std::vector<std::int64_t> firsts{3, 54, 97, 169};
  for (std::size_t i = 0; i < typed.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(typed[i].first - step, firsts[i]);
    ASSERT_GT(typed[i].second, 0) << "typed to its end";
    if (i > 0) {
      EXPECT_LT(typed[i - 1].second, typed[i].first) << "started before the line above ended";
    }
  }
  EXPECT_TRUE(g.triangleShown());
  EXPECT_TRUE(g.episode()->readyToAdvance);
}

TEST(EpisodeFourPlaythrough, StepFourteenLeftAloneFadesTheDraggingToSilenceAndStopsIt) {
  StoryGame g(4);
  const std::int64_t step = script_test::readOnUntilStep(g, 14);
  ASSERT_GT(step, 0);
  g.tick(300);  // no touch
  ASSERT_EQ(g.episode()->storyStep, 14);
  EXPECT_EQ(script_test::framesOf(g, "music.play", dragging), std::vector<std::int64_t>{step});
  EXPECT_DOUBLE_EQ(musicVolumeBefore(g, step), 1.0);  // it starts at full volume
  const auto stops = script_test::framesOf(g, "music.stop");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_GE(stops[0] - step, 249);
  EXPECT_LE(stops[0] - step, 252);
  // Down by 0.004 a frame, every frame, to silence; then back to full volume with nothing
  // playing, so that music started later without a fade is heard.
  const auto volumes = musicVolumesFrom(g, step);
  ASSERT_GE(volumes.size(), 249u);
  EXPECT_NEAR(volumes.front().volume, 0.996, 1e-4);
  EXPECT_LE(volumes.front().frame, step + 1);
  for (std::size_t i = 0; i + 1 < volumes.size() && volumes[i + 1].frame < stops[0]; ++i) {
    EXPECT_EQ(volumes[i + 1].frame, volumes[i].frame + 1);
    EXPECT_NEAR(volumes[i].volume - volumes[i + 1].volume, 0.004, 1e-4);
  }
  ASSERT_GE(volumes.size(), 2u);
  EXPECT_LT(volumes[volumes.size() - 2].volume, 0.01);
  EXPECT_EQ(volumes.back().frame, stops[0]);
  EXPECT_DOUBLE_EQ(volumes.back().volume, 1.0);
  EXPECT_FALSE(g.engine->audio().isMusicPlaying());
}

TEST(EpisodeFourPlaythrough, TheOldWomanFoundInQuickSuccessionDiesWithTheDraggingsFade) {
  StoryGame g(4);
  const std::int64_t drag = script_test::readOnUntilStep(g, 24);
  ASSERT_GT(drag, 0);
  // Complete each page as it types and move on: steps 25, 26 and 27 within a few seconds.
  for (int i = 0; i < 400 && g.stepFrame(27) < 0; ++i) g.touch();
  const std::int64_t found = g.stepFrame(27);
  ASSERT_GT(found, 0);
  ASSERT_LT(found - drag, 200);
  EXPECT_EQ(script_test::framesOf(g, "music.play", oldWomanFound),
            std::vector<std::int64_t>{found});
  g.tick(300);
  // The fade begun at step 24 goes on over it, and stops it about 250 frames after step 24.
  EXPECT_LT(musicVolumeBefore(g, found + 1), 1.0);
  std::vector<std::int64_t> stops;
  for (std::int64_t stop : script_test::framesOf(g, "music.stop"))
    if (stop > drag) stops.push_back(stop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_GT(stops[0], found);
  EXPECT_GE(stops[0] - drag, 249);
  EXPECT_LE(stops[0] - drag, 252);
  EXPECT_FALSE(g.engine->audio().isMusicPlaying());
}

TEST(EpisodeFourPlaythrough, TheOldWomanFoundAfterTheFadeHasEndedIsHeardAtFullVolume) {
  StoryGame g(4);
  const std::int64_t drag = script_test::readOnUntilStep(g, 24);
  ASSERT_GT(drag, 0);
  g.tick(300);  // the fade of step 24 ends before the reader moves on
  const std::int64_t found = script_test::readOnUntilStep(g, 27);
  ASSERT_GT(found, 0);
  EXPECT_EQ(script_test::framesOf(g, "music.play", oldWomanFound),
            std::vector<std::int64_t>{found});
  EXPECT_DOUBLE_EQ(musicVolumeBefore(g, found + 1), 1.0);
  g.tick(600);
  EXPECT_TRUE(musicVolumesFrom(g, found).empty()) << "no fade touches it";
  EXPECT_TRUE(g.engine->audio().isMusicPlaying());
}

TEST(EpisodeFourPlaythrough, TouchesDuringTheTimedPictureChangeNothingAndStep69StartsByItself) {
  StoryGame g(4);
  script_test::readOnUntilStep(g, 67);
  // The touch that leaves step 67 and a second one in the same frame.
  for (int i = 0; i < 600 && g.stepFrame(68) < 0; ++i) {
    if (g.episode()->readyToAdvance) {
      g.director().queueTouch(engine::TouchPhase::began, 0, game_test::windowCentre);
      g.director().queueTouch(engine::TouchPhase::ended, 0, game_test::windowCentre);
      g.director().queueTouch(engine::TouchPhase::began, 0, game_test::windowCentre);
      g.director().queueTouch(engine::TouchPhase::ended, 0, game_test::windowCentre);
    }
    g.tick();
  }
  const std::int64_t picture = g.stepFrame(68);
  ASSERT_GT(picture, 0);
  EXPECT_EQ(g.background(), "h040902.jpg");
  EXPECT_FALSE(g.visible(1));
  const std::size_t eventsAtPicture = g.trace->events.size();
  // Touches all through the two seconds, on the window and off it.
  while (g.frame() < picture + 114) {
    g.touch();
    g.tap({100, 1000});
  }
  EXPECT_EQ(g.episode()->storyStep, 68);
  EXPECT_EQ(g.stepFrame(69), -1);
  for (std::size_t i = eventsAtPicture; i < g.trace->events.size(); ++i) {
    const auto& e = g.trace->events[i];
    EXPECT_TRUE(e.name == "touch" || (e.name == "visible" && e.text("node") == "18/10"))
        << "frame " << e.frame << ": " << e.name << " " << e.text("node");
  }
  EXPECT_EQ(g.runUntilStep(69), picture + 120);
  EXPECT_TRUE(g.visible(1));
  EXPECT_TRUE(g.visible(2));
  EXPECT_EQ(script_test::framesOf(g, "effect.play", "h04baasan.ogg"),
            std::vector<std::int64_t>{picture + 120});
  EXPECT_TRUE(g.episode()->skipEnabled);
  EXPECT_EQ(g.episode()->logCount, 48);
  EXPECT_EQ(g.episode()->logEntries[47], " \n");  // the picture's entry keeps its blank
}

TEST(EpisodeFourPlaythrough, OneMoreTouchAfterTheClosingStepAndThenTheList) {
  StoryGame g(4);
  const std::int64_t closing = script_test::readOnUntilStep(g, 80);
  ASSERT_GT(closing, 0);
  EpisodeScene* ep = g.episode();
  EXPECT_FALSE(ep->storyFinished);
  EXPECT_TRUE(ep->readyToAdvance);
  g.tick(60);
  const std::size_t before = g.trace->events.size();
  g.touch();  // accepted: the step count is not reached yet
  EXPECT_EQ(ep->storyStep, 81);
  EXPECT_FALSE(ep->readyToAdvance);
  g.tick(60);
  g.touch();  // refused: the story is past its last step
  EXPECT_EQ(ep->storyStep, 81);
  for (std::size_t i = before; i < g.trace->events.size(); ++i) {
    const auto& e = g.trace->events[i];
    EXPECT_NE(e.name, "step");
    EXPECT_FALSE(e.name == "visible" && e.text("node") == "1") << "the window stays hidden";
    EXPECT_FALSE(e.name == "text") << "no label changes";
  }
  for (int i = 0; i < 60 * 30 && g.sceneClass() != "ScenarioSelectScene"; ++i) g.tick();
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  EXPECT_EQ(g.trace->named("scene").back().frame - closing, 1200);
  EXPECT_EQ(script_test::framesOf(g, "effect.play", "h04baasan.ogg").back(), closing + 600);
}

TEST(EpisodeFourPlaythrough, LeavingDuringTheDraggingLeavesItBehind) {
  StoryGame g(4);
  const std::int64_t step = script_test::readOnUntilStep(g, 14);
  ASSERT_GT(step, 0);
  g.tick(60);
  g.hostCalls("TitleBack");
  for (int i = 0; i < 10 && g.sceneClass() != "ScenarioSelectScene"; ++i) g.tick();
  ASSERT_EQ(g.sceneClass(), "ScenarioSelectScene");
  const std::int64_t left = g.trace->named("scene").back().frame;
  EXPECT_EQ(script_test::framesOf(g, "music.stop"), std::vector<std::int64_t>{left});
  g.tick(300);
  EXPECT_FALSE(g.engine->audio().isMusicPlaying());
  EXPECT_TRUE(musicVolumesFrom(g, left + 1).empty()) << "no fade goes on over the list";
}
