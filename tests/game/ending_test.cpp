// The five endings: their pictures, sounds and timings, the way back to the episode list, the
// closing steps that start them, and the host's title-back command in the middle of one.
#include <gtest/gtest.h>

#include "tests/game/story_fixture.h"

using namespace scripts;
using game_test::scriptOf;
using game_test::StoryGame;

namespace {

const Script noStory = scriptOf(1, {});

// Opacity of the first picture created from `file` in the episode layer, or -1.
int opacityOf(StoryGame& g, const std::string& file) {
  for (const auto& child : g.episode()->children())
    if (auto* s = dynamic_cast<engine::Sprite*>(child.get());
        s && s->file() == file && child->tag() != 0)
      return child->opacity();
  return -1;
}

}  // namespace

TEST(Ending, EachEpisodeEndsOnItsOwnTimeWithItsSoundAndReturnsToTheList) {
  struct Case {
    int episode;
    int leaveFrames;  // after GameEnd
    std::vector<std::string> effects;
    bool releases;  // banner hidden and effects unloaded
  };
  const Case cases[] = {{1, 420, {}, true},
                        {2, 420, {"h02waraigoe.ogg"}, true},
                        {3, 900, {"h03sakebi2.ogg"}, true},
                        {4, 1200, {"h04baasan.ogg"}, false},
                        {5, 300, {"h05lastwoman.mp3"}, false}};
  for (const Case& c : cases) {
    const Script none = scriptOf(c.episode, {});
    StoryGame g(c.episode, &none);
    g.tick(10);
    g.trace->clear();
    const std::int64_t start = g.frame();
    g.episode()->GameEnd();
    g.tickUntilFrame(start + c.leaveFrames - 1);
    EXPECT_EQ(g.sceneClass(), episodeTraits(c.episode).className) << c.episode;
    g.tick();
    EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene") << c.episode;
    EXPECT_EQ(g.effectsPlayed(), c.effects) << c.episode;
    EXPECT_EQ(g.trace->named("effect.unload").size(),
              c.releases ? episodeTraits(c.episode).released.size() : 0u)
        << c.episode;
    // Before the episode list is built: it hides the banner itself when it starts.
    bool bannerHidden = false;
    for (const auto& e : g.trace->events) {
      if (e.name == "host" && e.has("method", "SceneChange")) break;
      bannerHidden = bannerHidden || (e.name == "ad" && e.has("op", "hideBanner"));
    }
    EXPECT_EQ(bannerHidden, c.releases) << c.episode;
    g.tick(60);  // the old scene's actions are gone with it
    EXPECT_EQ(g.trace->named("scene").size(), 1u) << c.episode;
  }
}

TEST(Ending, PicturesFadeOnTheirScheduleAndTheLaterOnesLieAbove) {
  {  // Episode 1: credits whole until 2 s, gone at 5 s.
    StoryGame g(1, &noStory);
    g.tick(10);
    const std::int64_t start = g.frame();
    g.episode()->GameEnd();
    g.tickUntilFrame(start + 120);
    EXPECT_EQ(opacityOf(g, "h01credit.jpg"), 255);
    g.tickUntilFrame(start + 210);
    EXPECT_NEAR(opacityOf(g, "h01credit.jpg"), 127, 2);
    g.tickUntilFrame(start + 300);
    EXPECT_EQ(opacityOf(g, "h01credit.jpg"), 0);
  }
  {  // Episode 3: the face above the credits until 7 s; then the credits at about 80 %.
    const Script none = scriptOf(3, {});
    StoryGame g(3, &none);
    g.tick(10);
    const std::int64_t start = g.frame();
    g.episode()->GameEnd();
    const auto& kids = g.episode()->children();
    auto index = [&](const std::string& file) {
      for (std::size_t i = 0; i < kids.size(); ++i)
        if (auto* s = dynamic_cast<engine::Sprite*>(kids[i].get()); s && s->file() == file)
          return i;
      return kids.size();
    };
    EXPECT_LT(index("h03credit.jpg"), index("h03endkao.jpg"));
    g.tickUntilFrame(start + 414);
    EXPECT_EQ(opacityOf(g, "h03endkao.jpg"), 255);
    g.tickUntilFrame(start + 426);
    EXPECT_EQ(opacityOf(g, "h03endkao.jpg"), 0);
    EXPECT_NEAR(opacityOf(g, "h03credit.jpg"), 0.8 * 255, 3);
  }
  {  // Episode 4: the covers vanish from the top every 2 s; the background fades from 10 s.
    const Script none = scriptOf(4, {});
    StoryGame g(4, &none);
    g.tick(10);
    const std::int64_t start = g.frame();
    g.episode()->GameEnd();
    EXPECT_EQ(g.background(), "h04end.jpg");
    auto uppermost = [&] {
      std::string top;
      for (const auto& child : g.episode()->children())
        if (auto* s = dynamic_cast<engine::Sprite*>(child.get());
            s && child->z() == 1 && s->opacity() > 0)
          top = s->tag() == 0 ? "background " + s->file() : s->file();
      return top;
    };
    const std::pair<int, std::string> expected[] = {
        {1, "bg_black.png"},  {119, "bg_black.png"},         {121, "h040901.jpg"},
        {239, "h040901.jpg"}, {241, "bg_black.png"},         {361, "h040902.jpg"},
        {479, "h040902.jpg"}, {481, "background h04end.jpg"}};
    for (const auto& [frame, file] : expected) {
      g.tickUntilFrame(start + frame);
      EXPECT_EQ(uppermost(), file) << frame;
    }
    g.tickUntilFrame(start + 599);
    EXPECT_EQ(g.episode()->childByTag(0)->opacity(), 255);
    EXPECT_TRUE(g.effectsPlayed().empty());
    g.tick();
    EXPECT_EQ(g.effectsPlayed(), std::vector<std::string>{"h04baasan.ogg"});
  }
  {  // Episode 5: the last effect is played directly, so a stop of the episode's effects misses it.
    const Script none = scriptOf(5, {});
    StoryGame g(5, &none);
    g.tick(10);
    g.episode()->GameEnd();
    EXPECT_TRUE(g.episode()->playingEffects.empty());
    g.episode()->Se_Stop();
    EXPECT_TRUE(g.trace->named("effect.stop").empty());
  }
}

TEST(Ending, TitleBackDuringTheEndingLeavesAtOnceAndTheEndingNeverFinishes) {
  StoryGame g(1, &noStory);
  g.tick(10);
  g.trace->clear();
  g.episode()->GameEnd();
  g.tick(180);
  g.hostCalls("TitleBack");
  g.tick();
  EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
  g.tick(10 * 60);
  EXPECT_EQ(g.trace->named("effect.unload").size(), 12u);
  EXPECT_EQ(g.trace->named("scene").size(), 1u);
}

TEST(Ending, ClosingStepsLockTouchesRemoveTheTriangleOrWaitAsTheirEpisodeDoes) {
  {  // Episodes 1 and 2: blank entry, window hidden over black, touches ignored, list at 7 s.
    const Script script = scriptOf(1, {closingStep()});
    StoryGame g(1, &script);
    const std::int64_t step = g.runUntilStep(0);
    EpisodeScene* ep = g.episode();
    EXPECT_TRUE(ep->storyFinished);
    EXPECT_FALSE(g.visible(1));
    EXPECT_EQ(g.background(), "bg_black.png");
    EXPECT_EQ(ep->logEntries[1], "\xE3\x80\x80");
    EXPECT_EQ(ep->displayTogetherCode, 1);
    g.touch();
    EXPECT_EQ(ep->storyStep, 0);
    g.tickUntilFrame(step + 420);
    EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
  }
  {  // Episode 3 removes the triangle layer; a later triangle call changes nothing.
    ScriptStep closing = closingStep();
    closing.backlogText = " ";
    closing.special = Closing{true, true, 0};
    const Script script = scriptOf(3, {closing});
    StoryGame g(3, &script);
    g.runUntilStep(0);
    EpisodeScene* ep = g.episode();
    EXPECT_EQ(ep->childByTag(18), nullptr);
    ep->TriangleViewVisible();
    ep->TriangleViewInvisible();
    EXPECT_TRUE(ep->readyToAdvance);  // from hiding the panel
  }
  {  // Episode 4 does not lock: one touch takes the step past the last, then nothing.
    std::vector<ScriptStep> steps(80, page(2, "", {"\xE5\xAD\x97"}));
    ScriptStep closing;
    closing.backlogMode = BacklogMode::newEntry;
    closing.backlogText = "\n";
    closing.clearLines = true;
    closing.windowChange = WindowChange::hidePanel;
    closing.displayTogetherCode = 1;
    closing.special = Closing{false, false, 0};
    steps.push_back(closing);
    const Script script = scriptOf(4, steps);
    StoryGame g(4, &script);
    g.runUntilStep(0);
    EpisodeScene* ep = g.episode();
    ep->storyStep = 80;
    ep->GameStory();
    EXPECT_FALSE(ep->storyFinished);
    g.touch();
    EXPECT_EQ(ep->storyStep, 81);
    EXPECT_FALSE(g.visible(1));  // 80 is not below 80: the window stays hidden
    ep->readyToAdvance = true;
    g.touch();
    EXPECT_EQ(ep->storyStep, 81);
  }
  {  // Episode 5: the window hidden, the ending 3 s after the step, the list 8 s after it.
    ScriptStep closing;
    closing.windowChange = WindowChange::hideAll;
    closing.special = Closing{false, true, 3.0f};
    const Script script = scriptOf(5, {closing});
    StoryGame g(5, &script);
    const std::int64_t step = g.runUntilStep(0);
    EXPECT_TRUE(g.episode()->storyFinished);
    EXPECT_FALSE(g.visible(2));
    g.tickUntilFrame(step + 179);
    EXPECT_TRUE(g.effectsPlayed().empty());
    g.tick();
    EXPECT_EQ(g.effectsPlayed(), std::vector<std::string>{"h05lastwoman.mp3"});
    g.tickUntilFrame(step + 479);
    EXPECT_EQ(g.sceneClass(), "horror05tsukuie");
    g.tick();
    EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
  }
}
