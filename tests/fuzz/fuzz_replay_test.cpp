// The fuzzer's findings and seeds replayed as ordinary tests, and the player watch shown to
// catch each rule it holds when a game is made to break it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/fuzz/fuzz_play.h"
#include "tests/fuzz/player_watch.h"
#include "tests/game/story_fixture.h"
#include "tests/support/test_support.h"

namespace {

const std::filesystem::path assets = KAIKI_DEFAULT_ASSETS;

std::optional<std::string> replay(const std::string& bytes, fuzz_play::PlayStats* stats = nullptr) {
  return fuzz_play::play(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), assets,
                         stats);
}

}  // namespace

// Every input the fuzzer found a fault with, kept beside this test once the fault was mended.
TEST(FuzzReplay, EveryFoundFaultStaysMended) {
  const std::filesystem::path dir = KAIKI_FUZZ_REGRESSIONS;
  int cases = 0;
  for (const std::string& name : test_support::filesIn(dir)) {
    if (name.starts_with(".") || name.ends_with(".md")) continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(replay(test_support::readFile(dir / name)), std::nullopt);
    ++cases;
  }
  RecordProperty("cases", cases);
}

TEST(FuzzReplay, SeedsPlayEveryEpisodeThroughWithoutABrokenRule) {
  for (const auto& seed : fuzz_play::seedInputs()) {
    SCOPED_TRACE(seed.name);
    fuzz_play::PlayStats stats;
    const std::string bytes(seed.bytes.begin(), seed.bytes.end());
    EXPECT_EQ(replay(bytes, &stats), std::nullopt);
    EXPECT_EQ(stats.episodesEntered, 1);
    // The hasty and patient readers and the busy player (who ends on the host's title-back
    // command) all get out of the episode; the one from the logo is still reading.
    if (!seed.name.starts_with("logo-")) {
      EXPECT_EQ(stats.episodesLeft, 1);
    }
    EXPECT_LT(stats.frames, fuzz_play::maxFrames);
  }
}

TEST(FuzzReplay, AnyBytesAreAGameThatEnds) {
  // Empty, one byte, every opcode with its arguments cut off, and a long run of one byte.
  std::vector<std::string> inputs{"", std::string(1, '\0'), std::string(1, '\x05')};
  for (int code = 0; code < 256; ++code)
    inputs.push_back(std::string{'\x01', static_cast<char>(code)});
  inputs.push_back(std::string(4000, '\xff'));
  for (const std::string& input : inputs) {
    SCOPED_TRACE(testing::PrintToString(input.substr(0, 4)));
    fuzz_play::PlayStats stats;
    EXPECT_EQ(replay(input, &stats), std::nullopt);
    EXPECT_LE(stats.frames, fuzz_play::maxFrames + fuzz_play::settleFrames);
  }
}

// ---- the watch catches what it is there for

namespace {

using game_test::StoryGame;

struct Doctored {
  StoryGame& g;
  std::shared_ptr<engine::Node> kept;  // a node held beyond its scene, released at the end
};
using Doctor = std::function<void(Doctored&)>;

void touchWindow(StoryGame& g) {
  g.director().queueTouch(engine::TouchPhase::began, 0, game_test::windowCentre);
}

// Episode 1 up to its third step, then `doctor` breaks something and the game runs a few
// frames more, `then` after the second of them: what the watch reports, or "" if nothing.
std::string firstBreak(const Doctor& doctor, const Doctor& then) {
  StoryGame g(1);
  Doctored d{g, nullptr};
  std::string report;
  {
    player_watch::PlayerWatch watch(*g.engine);
    for (int i = 0; i < 60 * 60 && g.stepFrame(3) < 0; ++i) {
      g.tick();
      if (auto broken = watch.afterFrame()) return "before the doctoring: " + *broken;
      if (g.episode()->readyToAdvance) touchWindow(g);
    }
    doctor(d);
    auto broken = watch.afterFrame();
    for (int i = 0; i < 10 && !broken; ++i) {
      g.tick();
      broken = watch.afterFrame();
      if (i == 1 && then) then(d);
    }
    report = broken.value_or("");
  }
  d.kept.reset();
  return report;
}

}  // namespace

TEST(PlayerWatch, ReportsEachRuleBrokenAndNothingElse) {
  struct Case {
    const char* what;
    Doctor doctor;
    Doctor then;
    const char* reported;  // a part of the report; "" for none
  };
  const Case cases[] = {
      {"nothing", [](Doctored&) {}, {}, ""},
      {"the cursor past the entries",
       [](Doctored& d) { d.g.episode()->logCursor = 9; },
       {},
       "backlog cursor 9 is outside"},
      {"a count the steps did not write",
       [](Doctored& d) { ++d.g.episode()->logCount; },
       {},
       "the log count is"},
      {"a line the page does not have",
       [](Doctored& d) {
         dynamic_cast<engine::Label*>(d.g.episode()->childByTag(2))->setText("\xE5\x81\xBD");
       },
       {},
       "not a beginning of the page's line"},
      {"the story going back", [](Doctored& d) { d.g.episode()->storyStep = 1; }, {}, "went back"},
      {"the story past its end",
       [](Doctored& d) { d.g.episode()->storyStep = 88; },
       {},
       "past its last step, 87"},
      {"a touch ignored while skipping is off",
       [](Doctored& d) {
         d.g.episode()->skipEnabled = false;
         touchWindow(d.g);
       },
       {},
       ""},
      {"a touch that advances while skipping is off",
       [](Doctored& d) {
         d.g.episode()->skipEnabled = false;
         d.g.episode()->readyToAdvance = true;
         touchWindow(d.g);
       },
       {},
       "to 4 while the step ignored touches"},
      {"the episode kept alive after leaving",
       [](Doctored& d) {
         d.kept = d.g.layer()->self();
         d.g.hostCalls("TitleBack");
       },
       {},
       "lives on"},
      {"an effect left sounding after the release",
       [](Doctored& d) {
         d.g.engine->audio().playEffect("bgm.ogg", true);
         d.g.hostCalls("TitleBack");
       },
       {},
       "sounds on although its sounds were released"},
      {"an effect of the episode started after leaving",
       [](Doctored& d) { d.g.hostCalls("TitleBack"); },
       [](Doctored& d) { d.g.engine->audio().playEffect("h01bomb.ogg"); },
       "effect.play h01bomb.ogg started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string report = firstBreak(c.doctor, c.then);
    if (*c.reported) {
      EXPECT_NE(report.find(c.reported), std::string::npos) << report;
    } else {
      EXPECT_EQ(report, "");
    }
  }
}
