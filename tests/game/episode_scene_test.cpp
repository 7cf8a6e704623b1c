// The episode scene: its node tree, initialisation, the host commands polled each frame, the
// keys, the backlog and visibility operations, the sound release and episode 4's music fade.
#include <gtest/gtest.h>

#include "engine/node_kinds.h"
#include "episode/episode_classes.h"
#include "tests/game/game_fixture.h"

using game_test::Game;

namespace {

// Boots straight into episode n, offline, so the logo, title and list scenes do not run first.
// Game declares a destructor and owns unique_ptr members, so it can be neither copied nor moved.
// Returning the temporary directly is what lets it be built in the caller's variable, and storing
// it in a named local first would not compile.
Game startEpisode(int n) {
  return Game(false, [n] { return createEpisodeScene(n); });
}

}  // namespace

TEST(EpisodeScene, BuildsItsNodeTreeWithTheFixedTagsAndPlaces) {
  auto g = Game(false, [] { return createEpisodeScene(1); });
  EpisodeScene* ep = g.episode();
  ASSERT_NE(ep, nullptr);
  auto* background = dynamic_cast<engine::Sprite*>(ep->childByTag(0));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->file(), "bg_black.png");
  EXPECT_EQ(background->z(), 1);
  // The centre of the 720 × 1280 logical screen.
  EXPECT_EQ(background->position(), (engine::Point{360, 640}));

  engine::Node* window = ep->childByTag(1);
  EXPECT_EQ(window->z(), 2);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->opacity(), 0);
  // The box leaves 18 units on either side (18 + 684 = 702 of 720) and spans y from 112.64 to
  // 496.64. The comparison is exact, so the expected value is computed in double and then narrowed
  // to float.
  EXPECT_EQ(window->boundingBox(),
            (engine::Rect{{18, static_cast<float>(0.088 * 1280)}, {684, 384}}));
  // Slots 1 … 7 then the big line, top-left anchored, 0.04 of the height apart.
  const double tops[] = {0.381, 0.341, 0.301, 0.261, 0.221, 0.181, 0.141, 0.381};
  // Tags 2 to 9 map to tops[0] to tops[7]. Tag 9, the big line, shares the height of the first
  // slot: 0.381 × 1280 = 487.68, about 9 units below the window's upper edge. Each label hangs
  // down from its position because its anchor is the top-left corner.
  for (int tag = 2; tag <= 9; ++tag) {
    auto* label = dynamic_cast<engine::Label*>(ep->childByTag(tag));
    ASSERT_NE(label, nullptr) << tag;
    EXPECT_EQ(label->z(), 3);
    EXPECT_EQ(label->style().fontName, "HirakakuProN-W6");
    EXPECT_EQ(label->style().fontSize, tag == 9 ? 55 : 35);
    EXPECT_EQ(label->style().outlineWidth, 3);
    EXPECT_EQ(label->anchorPoint(), (engine::Point{0, 1}));
    EXPECT_EQ(label->position(), (engine::Point{25.2f, static_cast<float>(1280 * tops[tag - 2])}));
  }
  engine::Node* triangleLayer = ep->childByTag(18);
  ASSERT_NE(triangleLayer, nullptr);
  EXPECT_FALSE(triangleLayer->isVisible());
  auto* triangle = dynamic_cast<engine::DrawingNode*>(triangleLayer->childByTag(10));
  ASSERT_NE(triangle, nullptr);
  ASSERT_EQ(triangle->polygons().size(), 1u);
  // With y growing upwards, the first vertex is the lowest, so the triangle points down. It is 20
  // wide and 15 high.
  EXPECT_EQ(triangle->polygons()[0].vertices,
            (std::vector<engine::Point>{{687, 119}, {697, 134}, {677, 134}}));
  // The action belongs to the drawing inside the layer, not to the layer itself, and it is already
  // attached while the layer is still hidden.
  EXPECT_NE(triangle->actionByTag(11), nullptr);

  engine::Node* logLayer = ep->childByTag(20);
  EXPECT_EQ(logLayer->z(), 6);
  EXPECT_FALSE(logLayer->isVisible());
  auto* logLabel = dynamic_cast<engine::Label*>(logLayer->childByTag(19));
  ASSERT_NE(logLabel, nullptr);
  EXPECT_EQ(logLabel->contentSize(), (engine::Size{576, 512}));
  EXPECT_EQ(logLabel->position(), (engine::Point{360, 960}));
  EXPECT_EQ(logLabel->style().vertical, engine::VerticalAlign::center);
  engine::Node* closeMenu = logLayer->childByTag(21);
  ASSERT_NE(closeMenu, nullptr);
  EXPECT_EQ(closeMenu->z(), 5);
  // The same point, 687.6 by 1241.6, is what the close button test taps, so moving the button
  // means changing both tests.
  EXPECT_EQ(closeMenu->children()[0]->position(),
            (engine::Point{static_cast<float>(720 * 0.955), static_cast<float>(1280 * 0.97)}));
  // The log has a fixed 88 entries from the start, each holding a blank placeholder. This is why
  // opening the backlog before any step has run shows " \n" and not an empty label.
  EXPECT_EQ(ep->logEntries, std::vector<std::string>(88, " \n"));
  EXPECT_FALSE(g.director().depthTest());
}

// The fade runs on the hidden window, so a window shown after two seconds appears at its final
// opacity at once. The fade is linear: halfway through, 192 / 2 = 96, with a tolerance of one for
// rounding.
TEST(EpisodeScene, MessageWindowFadesTo192WhileHiddenInTwoSeconds) {
  auto g = startEpisode(2);
  engine::Node* window = g.episode()->childByTag(1);
  g.runUntil(1.0);
  EXPECT_NEAR(window->opacity(), 96, 1);
  g.runUntil(2.0);
  EXPECT_EQ(window->opacity(), 192);
  EXPECT_FALSE(window->isVisible());
}

TEST(EpisodeScene, HostCommandsActAtTheNextFrameInTheirOrder) {
  auto g = startEpisode(1);
  g.tick();
  EpisodeScene* ep = g.episode();
  g.hostCalls("hiddeMessage");
  g.hostCalls("logView");
  // The call's thread has already been joined, so this does not depend on timing: the command is
  // stored and waits for the scene to poll it.
  EXPECT_FALSE(ep->messageHidden);  // nothing happens until the scene's next frame
  // Cleared after the host calls, so that only the settings written during the next frame are
  // compared below.
  g.trace->clear();
  g.tick();
  EXPECT_TRUE(ep->messageHidden);
  EXPECT_TRUE(ep->logViewOpen);
  EXPECT_TRUE(ep->childByTag(20)->isVisible());
  EXPECT_EQ(dynamic_cast<engine::Label*>(ep->childByTag(20)->childByTag(19))->text(), " \n");
  // The default passed here is true, so false can only come from a stored value. A key that was
  // never written would fail the check.
  EXPECT_FALSE(g.engine->settings().getBool("MenuHidden", true));
  EXPECT_FALSE(g.engine->settings().getBool("MenuLOg", true));
  // The hide command is handled before the log command.
  const auto writes = g.trace->lines({"setting"});
  EXPECT_EQ(writes, (std::vector<std::string>{"setting key=MenuHidden value=false",
                                              "setting key=MenuLOg value=false"}));
}

// Handling TitleBack does not end the episode's frame: the new list is built inside it, and the
// hide and log commands are then still handled by the old scene. The order of the setting writes
// is the evidence.
TEST(EpisodeScene, AllThreeCommandsInOneFrameLeaveForTheListAndStillRunTheOthers) {
  auto g = startEpisode(1);
  g.tick();
  EpisodeScene* ep = g.episode();
  for (const char* m : {"TitleBack", "hiddeMessage", "logView"}) g.hostCalls(m);
  g.trace->clear();
  g.tick();
  EXPECT_EQ(g.trace->lines({"setting"}),
            (std::vector<std::string>{"setting key=TitleBack value=false",
                                      // the episode list, built at once, resets it too
                                      "setting key=TitleBack value=false",
                                      "setting key=MenuHidden value=false",
                                      "setting key=MenuLOg value=false"}));
  EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
  (void)ep;
  std::vector<std::string> unloaded;
  for (const auto& e : g.trace->named("effect.unload")) unloaded.push_back(e.text("file"));
  // Compares order as well as content, so the effects must be unloaded in the order the traits
  // list them.
  EXPECT_EQ(unloaded, episodeTraits(1).released);
  // The comparison above would still pass if this file were added to the traits' released list.
  // This line pins that it stays loaded when the episode is left.
  EXPECT_TRUE(g.trace->named("effect.unload", "file", "bgmcalling.mp3").empty());
  EXPECT_EQ(g.trace->named("ad", "op", "hideBanner").size(), 2u);  // episode, then the list
}

// logCount is the index of the newest entry, not a number of entries: with entries 0, 1 and 2
// filled it is 2. Opening the log puts logCursor there, and prevLine and nextLine move it between
// 0 and logCount without wrapping round.
TEST(EpisodeScene, LogCommandWhileOpenJumpsBackToTheNewestEntry) {
  auto g = startEpisode(3);
  g.tick();
  EpisodeScene* ep = g.episode();
  ep->logEntries[0] = "いち";
  ep->logEntries[1] = "に";
  ep->logEntries[2] = "さん";
  ep->logCount = 2;
  auto* label = dynamic_cast<engine::Label*>(ep->childByTag(20)->childByTag(19));
  g.hostCalls("logView");
  g.tick();
  EXPECT_EQ(label->text(), "さん");
  // From 2 the cursor goes to 1, then 0, and the third call leaves it at 0.
  ep->prevLine();
  ep->prevLine();
  ep->prevLine();  // stays at the oldest
  EXPECT_EQ(ep->logCursor, 0);
  EXPECT_EQ(label->text(), "いち");
  g.hostCalls("logView");
  g.tick();
  EXPECT_EQ(label->text(), "さん");
  ep->nextLine();  // stays at the newest
  EXPECT_EQ(ep->logCursor, 2);
  ep->batunow();
  EXPECT_FALSE(ep->logViewOpen);
  EXPECT_FALSE(ep->childByTag(20)->isVisible());
  EXPECT_EQ(label->text(), "さん");
}

TEST(EpisodeScene, CloseButtonClosesTheBacklogOnlyWhileItIsShown) {
  auto g = startEpisode(1);
  g.tick();
  EpisodeScene* ep = g.episode();
  const engine::Point close{687.6f, 1241.6f};
  g.tap(close);  // hidden: the menu ignores it
  EXPECT_TRUE(g.trace->named("button").empty());
  g.hostCalls("logView");
  g.tick();
  g.tap(close);
  EXPECT_FALSE(ep->logViewOpen);
  EXPECT_FALSE(ep->childByTag(20)->isVisible());
}

TEST(EpisodeScene, VisibilityOperationsChangeExactlyTheirNodes) {
  auto g = startEpisode(1);
  g.tick();
  EpisodeScene* ep = g.episode();
  // One digit for each node: the window, the first and the last small line, the big line, and the
  // triangle layer. The small lines between them are not sampled.
  auto shown = [&] {
    std::string s;
    for (int tag : {1, 2, 8, 9, 18}) s += ep->childByTag(tag)->isVisible() ? '1' : '0';
    return s;
  };
  // The text lines start visible although the window is hidden, so showing the window alone is
  // enough to present them.
  EXPECT_EQ(shown(), "01110");
  ep->viMessage();
  EXPECT_EQ(shown(), "11110");
  ep->TriangleViewVisible();
  EXPECT_TRUE(ep->readyToAdvance);
  EXPECT_EQ(shown(), "11111");
  ep->hiddenMessage();
  EXPECT_EQ(shown(), "00010");  // the big line stays
  // Brings back the window only. The small lines and the triangle that hiddenMessage hid stay
  // hidden.
  ep->messagelayerVisible();
  EXPECT_EQ(shown(), "10010");
  // The triangle is already hidden here, yet the call still clears readyToAdvance. That makes the
  // next check meaningful: the flag can only be true again because messagelayerInvisible set it.
  ep->TriangleViewInvisible();
  EXPECT_FALSE(ep->readyToAdvance);
  ep->messagelayerInvisible();
  EXPECT_TRUE(ep->readyToAdvance);
  EXPECT_EQ(shown(), "00010");
}

// Episode 3's closing step removes the layer with tag 18 while later calls may still come. Both
// operations must then leave readyToAdvance as it was, so it is tried once from false and once
// from true.
TEST(EpisodeScene, TriangleOperationsDoNothingOnceTheTriangleLayerIsGone) {
  auto g = startEpisode(3);
  g.tick();
  EpisodeScene* ep = g.episode();
  ep->removeChildByTag(18, true);
  ep->TriangleViewVisible();
  EXPECT_FALSE(ep->readyToAdvance);
  ep->readyToAdvance = true;
  ep->TriangleViewInvisible();
  EXPECT_TRUE(ep->readyToAdvance);
}

// Scene codes are 0 for the title, 1 for the list and n + 1 for episode n, so episode 5 reports 6.
// The back key only asks the host for a message box and does not leave the episode. Key 3 adds
// nothing, so exactly one box is expected.
TEST(EpisodeScene, KeysCallTheHostWithTheEpisodesSceneCode) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    auto g = startEpisode(n);
    g.tick();
    g.key(engine::keys::menu);
    EXPECT_EQ(g.hostCalls().back(), "OriginalMenu(" + std::to_string(n + 1) + ")");
    g.key(engine::keys::back);
    g.key(3);
    EXPECT_EQ(g.host->messageBoxes(),
              (std::vector<std::pair<std::string, std::string>>{{"ExitAd", "command"}}));
    EXPECT_EQ(g.sceneClass(), episodeTraits(n).className);
  }
}

TEST(EpisodeScene, EpisodeFivePutsItsPictureInTheTextureCache) {
  // No frame is ticked before the check, so the picture has to be loaded while the scene is being
  // set up.
  auto g = startEpisode(5);
  EXPECT_TRUE(g.engine->textures().contains("h05japaneseroom.jpg"));
}

TEST(EpisodeScene, EpisodeFourFadesTheMusicOutOverAbout250Frames) {
  auto g = startEpisode(4);
  g.tick();
  EpisodeScene* ep = g.episode();
  g.engine->audio().playMusic("h04hikizuru.ogg", true);
  ep->musicFadeOut = true;
  g.tick();
  // One frame takes 0.004 off the volume, so a fade from 1 needs about 1 / 0.004 = 250 frames. The
  // bounds below leave room for float rounding in the repeated subtraction.
  EXPECT_NEAR(g.engine->audio().musicVolume(), 0.996f, 1e-4);
  // Starts at 1 because the tick above was already the first frame of the fade. The limit of 400
  // keeps the loop finite if the flag is never cleared.
  int frames = 1;
  float lastHeard = 1;
  while (ep->musicFadeOut && frames < 400) {
    // Read before the tick, because the frame that ends the fade also puts the volume back to 1.
    // Reading afterwards would report that value and hide how quiet the music had become.
    lastHeard = g.engine->audio().musicVolume();
    g.tick();
    ++frames;
  }
  EXPECT_GE(frames, 250);
  EXPECT_LE(frames, 252);
  EXPECT_LT(lastHeard, 0.01f);  // faded to silence before it stopped
  EXPECT_FALSE(g.engine->audio().isMusicPlaying());
  EXPECT_FLOAT_EQ(ep->musicVolume, 1.0f);
  // Once stopped, the volume is back at full, so that music started later without a fade of its
  // own (the old woman found, once) is heard.
  EXPECT_FLOAT_EQ(g.engine->audio().musicVolume(), 1.0f);
  const auto volumes = g.trace->named("music.volume");
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.back().text("volume"), "1");
  // Holds when the volume is restored in the same frame as the stop or later, and fails when it
  // was restored in an earlier frame, where the end of the fade would be heard at full volume.
  EXPECT_GT(volumes.back().frame, g.trace->named("music.stop").back().frame - 1);
}

TEST(EpisodeScene, OtherEpisodesDoNotFadeTheMusic) {
  auto g = startEpisode(1);
  g.tick();
  // The flag is a member of the common scene class, but episode 1 does not act on it. If it did,
  // ten frames at 0.004 each would have brought the volume down to 0.96.
  g.episode()->musicFadeOut = true;
  g.tick(10);
  EXPECT_FLOAT_EQ(g.engine->audio().musicVolume(), 1.0f);
}
