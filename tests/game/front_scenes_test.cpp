// Launch, the logo, the title and the episode list, observed through the trace and the host.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/node_kinds.h"
#include "scenes/link_strip.h"
#include "scenes/scenario_select_scene.h"
#include "scenes/title_scene.h"
#include "tests/game/game_fixture.h"

using game_test::Game;
using test_support::TraceLog;

// Without a scene factory the game starts as it does for a player, with the logo. The later tests
// that pass a factory skip to the scene they need.
TEST(Launch, SetsUpTheLogicalScreenAndRunsTheLogo) {
  Game g;
  engine::Director& d = g.director();
  ASSERT_NE(d.view(), nullptr);
  EXPECT_EQ(d.view()->name(), "My Game");
  EXPECT_EQ(d.visibleSize(), (engine::Size{720, 1280}));
  EXPECT_EQ(d.visibleOrigin(), (engine::Point{0, 0}));
  // An exact fit stretches the logical screen over the whole view without borders or cropping,
  // which is why the visible area is the full 720 × 1280 with its origin at zero.
  EXPECT_EQ(d.view()->policy(), engine::ResolutionPolicy::exactFit);
  EXPECT_FALSE(d.statisticsShown());
  EXPECT_DOUBLE_EQ(d.frameInterval(), 1.0 / 60.0);
  EXPECT_EQ(engine::View::contextAttributes(), (engine::ContextAttributes{8, 8, 8, 8, 24, 8}));
  // The order matters, because a name found in two folders resolves to the one listed first.
  EXPECT_EQ(g.engine->files().searchPaths(),
            (std::vector<std::string>{"GameTop", "h01warauotoko", "h02hizumukoe", "h03chika",
                                      "h04uba", "h05tsukuie", "logo", "Scenarios"}));
  EXPECT_EQ(g.sceneClass(), "LogoScene");
  ASSERT_EQ(g.host->logLines().size(), 1u);
  EXPECT_EQ(g.host->logLines()[0].first, "main");
}

TEST(Launch, KeepsAViewThatAlreadyExistsAndStillConfiguresIt) {
  auto preset = std::make_unique<engine::View>("host view", engine::Size{1080, 1920});
  // Taken before the view is moved into the game, because preset is null afterwards. The pointer
  // is used only to check that the director still holds the same object.
  engine::View* raw = preset.get();
  Game g(false, {}, std::move(preset));
  EXPECT_EQ(g.director().view(), raw);
  EXPECT_EQ(raw->name(), "host view");
  // The view was created with 1080 × 1920, but scenes still see the logical size, so their
  // coordinates do not depend on the host's view.
  EXPECT_EQ(g.director().visibleSize(), (engine::Size{720, 1280}));
  EXPECT_EQ(g.engine->files().searchPaths().size(), 8u);
}

TEST(Launch, AnEarlierSearchPathWins) {
  Game g;
  test_support::writePng(g.dir.path() / "GameTop/dup.png", 10, 10);
  // GameTop is the first search path and Scenarios the last. The result is told apart by its
  // folder, since the file name is the same in both.
  test_support::writePng(g.dir.path() / "Scenarios/dup.png", 20, 20);
  auto found = g.engine->files().resolve("dup.png");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->parent_path().filename(), "GameTop");
}

TEST(LogoScene, CreatesTheAdsHiddenFadesAndHandsOverToTheTitleAtFiveSeconds) {
  Game g;
  // Each ad is created and hidden again straight away, so both are ready for the title without
  // appearing over the logo.
  EXPECT_EQ(g.trace->lines({"ad"}),
            (std::vector<std::string>{"ad op=createBanner args=[\"…1111\",\"100001\"]",
                                      "ad op=hideBanner args=[]",
                                      "ad op=createInterstitial args=[\"…2222\",\"200002\"]",
                                      "ad op=dismissInterstitial args=[]"}));
  EXPECT_FALSE(g.engine->ads().bannerShown());
  EXPECT_FALSE(g.engine->ads().interstitialShown());
  auto* logo = g.layer()->children()[1].get();
  // The black picture is the first child and so lies beneath the logo. Only the logo fades, which
  // leaves plain black from 2.5 s until the scene changes.
  auto* black = g.layer()->children()[0].get();
  EXPECT_EQ(logo->opacity(), 255);
  g.runUntil(2.5);
  EXPECT_EQ(logo->opacity(), 0);
  EXPECT_EQ(black->opacity(), 255);
  // Stops one frame short of five seconds, at frame 299 of 300, so that the single tick below
  // shows the change happens on exactly that frame and not earlier.
  g.runUntil(5.0 - 1.0 / 60);
  EXPECT_EQ(g.sceneClass(), "LogoScene");
  g.tick();
  EXPECT_EQ(g.sceneClass(), "TitleScene");
  EXPECT_DOUBLE_EQ(g.trace->named("scene", "layer", "TitleScene").at(0).seconds, 5.0);
}

TEST(TitleScene, InitialisesThenShowsButtonBannerAndStripAfterOneAndAHalfSeconds) {
  Game g;
  g.runUntil(5.0);
  // Code 0 tells the host that the title is showing.
  EXPECT_EQ(g.hostCalls(), (std::vector<std::string>{"SceneChange(0)"}));
  EXPECT_TRUE(g.engine->ads().interstitialShown());
  EXPECT_EQ(g.engine->audio().music(), "bgm.ogg");
  EXPECT_TRUE(g.engine->audio().isMusicPlaying());
  EXPECT_EQ(g.layer()->childByTag(1), nullptr);  // no start menu yet
  // The times are absolute, counted from launch: the title starts at 5 s and its delayed part
  // comes 1.5 s later.
  g.runUntil(6.5);
  ASSERT_NE(g.layer()->childByTag(1), nullptr);
  EXPECT_TRUE(g.engine->ads().bannerShown());
  // The connection is asked for only when the strip is built, and the answer decides between the
  // web view and the black band.
  EXPECT_EQ(g.hostCalls(), (std::vector<std::string>{"SceneChange(0)", "isConnected()"}));
  // Offline: the black band, no web view.
  EXPECT_EQ(g.layer()->childByTag(link_strip::webViewTag), nullptr);
  EXPECT_EQ(g.trace->named("add", "kind", "colorlayer").size(), 1u);
  // The order of the title's calls as the trace shows them.
  EXPECT_EQ(g.trace->lines({"host", "music.volume", "music.preload", "music.play"}),
            (std::vector<std::string>{"host method=SceneChange sig=(I)V args=[\"0\"]",
                                      "music.volume volume=1", "music.preload file=bgm.ogg",
                                      "music.play file=bgm.ogg loop=true",
                                      "host method=isConnected sig=()Z args=[]"}));
}

TEST(TitleScene, OnlineStripIsAWebViewThatHandsFollowedLinksToTheHost) {
  Game g(true);
  g.runUntil(6.5);
  auto* web = dynamic_cast<engine::WebView*>(g.layer()->childByTag(link_strip::webViewTag));
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->url(), build_settings::appLinkUrl);
  EXPECT_TRUE(web->scalesPageToFit());
  const engine::Rect box = web->boundingBox();
  EXPECT_NEAR(box.minX(), 0, 1e-3);
  // The strip is centred at 0.147 of the height and is 0.118 high: 188.16 - 75.52 gives a lower
  // edge of 112.64.
  EXPECT_NEAR(box.minY(), 1280 * (0.147 - 0.118 / 2), 1e-3);
  EXPECT_NEAR(box.size.width, 720, 1e-3);
  EXPECT_NEAR(box.size.height, 1280 * 0.118, 1e-3);
  // Stands in for a link followed inside the page. The host is given the address to open, and the
  // strip itself stays on its own page.
  web->pageNavigates("https://example.org/other");
  EXPECT_EQ(g.hostCalls().back(), "AppLink(https://example.org/other)");
  EXPECT_EQ(web->url(), build_settings::appLinkUrl);
}

TEST(TitleScene, StartButtonStopsTheMusicAndOpensTheEpisodeList) {
  // Both kinds of strip are tried, because the web view exists only online and must not be left
  // behind on the next scene.
  for (bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    Game g(online);
    g.runUntil(6.5);
    g.tap(game_test::startButton);
    EXPECT_FALSE(g.engine->audio().isMusicPlaying());
    EXPECT_EQ(g.layer()->childByTag(link_strip::webViewTag), nullptr);
    EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
  }
}

TEST(ScenarioSelectScene, InitialisesHidingTheBannerAndShowsTheListAfterOneAndAHalfSeconds) {
  Game g(false, [] { return TitleScene::createScene(); });
  g.runUntil(1.5);
  g.tap(game_test::startButton);
  EXPECT_EQ(g.sceneClass(), "ScenarioSelectScene");
  EXPECT_FALSE(g.engine->ads().bannerShown());
  // The default of true shows that the list really wrote false when it started. A request left
  // over from the previous scene would otherwise send the player back at the first poll.
  EXPECT_FALSE(g.engine->settings().getBool("TitleBack", true));
  EXPECT_EQ(g.hostCalls().back(), "SceneChange(1)");
  // A key works before the buttons exist.
  g.key(engine::keys::menu);
  EXPECT_EQ(g.hostCalls().back(), "OriginalMenu(1)");
  g.trace->clear();
  // runUntil takes an absolute time, and the title has already used up part of the clock, so the
  // wait is counted from now.
  g.runUntil(g.director().seconds() + 1.5);
  EXPECT_EQ(g.trace->lines({"ad"}), (std::vector<std::string>{"ad op=showBanner args=[]"}));
  const auto calls = g.hostCalls();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"googleplusVisible()", "isConnected()"}));
  // The trace was cleared once the list was running, so the title's start button is not among the
  // six.
  EXPECT_EQ(g.trace->named("add", "kind", "button").size(), 6u);  // five episodes and share
}

TEST(ScenarioSelectScene, EachEpisodeButtonStartsItsEpisode) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("episode " + std::to_string(n));
    Game g(false, [] { return ScenarioSelectScene::createScene(); });
    g.runUntil(1.5);
    // Clears what the list itself recorded, leaving only the preloads of the episode about to
    // start.
    g.trace->clear();
    g.tap(game_test::episodeButton(n));
    const EpisodeTraits& traits = episodeTraits(n);
    EXPECT_EQ(g.sceneClass(), traits.className);
    const auto calls = g.hostCalls();
    // The order is part of the check: the share widget is hidden before the host hears of the new
    // scene. Episode 1 reports 2, because 0 and 1 belong to the title and the list.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"googleplusInvisible()",
                                        "SceneChange(" + std::to_string(n + 1) + ")"}));
    EXPECT_FALSE(g.engine->ads().bannerShown());
    // All three command flags are reset at the start, so a menu command given in an earlier scene
    // does not act on the new episode.
    for (const char* flag : {"TitleBack", "MenuHidden", "MenuLOg"})
      EXPECT_FALSE(g.engine->settings().getBool(flag, true)) << flag;
    std::vector<std::string> effects, music;
    for (const auto& e : g.trace->named("effect.preload")) effects.push_back(e.text("file"));
    for (const auto& e : g.trace->named("music.preload")) music.push_back(e.text("file"));
    // The lists are compared in order, so the sounds must be preloaded in the order the traits
    // give them.
    EXPECT_EQ(effects, traits.effects);
    EXPECT_EQ(music, traits.music);
    // The list's listeners are gone; the episode's own are the only ones left.
    EXPECT_EQ(g.engine->director().events().listenerCount(), 3u);  // touch, key, close menu
  }
}

TEST(ScenarioSelectScene, ShareButtonAtQuarterScaleCallsTheHost) {
  Game g(false, [] { return ScenarioSelectScene::createScene(); });
  g.runUntil(1.5);
  g.tap({360, static_cast<float>(1280 * 0.32)});
  EXPECT_EQ(g.hostCalls().back(), "facebookShare()");
  // The scaled button reaches 80 units to each side of its centre, so a tap 85 away misses by 5.
  // It would still hit if the touch area ignored the scale, since the unscaled half width is 320.
  const auto before = g.hostCalls().size();
  // Outside the scaled picture (640 × 160 at 0.25 is 160 × 40) nothing is pressed.
  g.tap({360 + 85, static_cast<float>(1280 * 0.32)});
  EXPECT_EQ(g.hostCalls().size(), before);
}

TEST(ScenarioSelectScene, OneKeyReleaseIsHandledOnceOnlineAndOffline) {
  for (bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    Game g(online, [] { return ScenarioSelectScene::createScene(); });
    g.runUntil(1.5);
    // Makes sure the two passes really differ: the strip's web view is there online and absent
    // offline.
    ASSERT_EQ(g.layer()->childByTag(link_strip::webViewTag) != nullptr, online);
    g.key(engine::keys::back);
    EXPECT_EQ(g.host->messageBoxes(),
              (std::vector<std::pair<std::string, std::string>>{{"ExitAd", "command"}}));
    g.key(engine::keys::menu);
    EXPECT_EQ(g.hostCalls().back(), "OriginalMenu(1)");
    const auto calls = g.hostCalls();
    // Looking at the last call alone would also pass if two listeners had each handled the key, so
    // the calls are counted.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OriginalMenu(1)"), 1);
    g.key(42);
    EXPECT_EQ(g.host->messageBoxes().size(), 1u);
  }
}

// From the list, TitleBack leads to the title, whereas from an episode the same command leads to
// the list. The host's call only sets the flag, and the scene clears it and changes on the next
// frame.
TEST(ScenarioSelectScene, TitleBackReturnsToTheTitleWhichShowsTheInterstitialAgain) {
  Game g(true, [] { return ScenarioSelectScene::createScene(); });
  g.runUntil(1.5);
  g.trace->clear();
  g.hostCalls("TitleBack");
  EXPECT_TRUE(g.engine->settings().getBool("TitleBack"));
  g.tick();
  EXPECT_FALSE(g.engine->settings().getBool("TitleBack", true));
  EXPECT_EQ(g.sceneClass(), "TitleScene");
  const auto calls = g.hostCalls();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"googleplusInvisible()", "SceneChange(0)"}));
  EXPECT_EQ(g.trace->named("ad", "op", "showInterstitial").size(), 1u);
}

TEST(Lifecycle, BackgroundStopsTheLoopAndPausesOnlyTheMusic) {
  Game g(false, [] { return TitleScene::createScene(); });
  g.tick();
  // The title's music file is played a second time as an effect, because the fixture pack already
  // has it. The returned id is what lets the effect be followed separately from the music.
  const unsigned effect = g.engine->audio().playEffect("bgm.ogg");
  g.engine->enterBackground();
  EXPECT_FALSE(g.director().frameLoopRunning());
  EXPECT_TRUE(g.engine->audio().isMusicPaused());
  // The effect is not paused with the music, so nothing has to be resumed for it on return. The
  // music does resume by itself when the game comes to the foreground.
  EXPECT_TRUE(g.engine->audio().isEffectPlaying(effect));
  g.engine->enterForeground();
  EXPECT_TRUE(g.director().frameLoopRunning());
  EXPECT_TRUE(g.engine->audio().isMusicPlaying());
  EXPECT_TRUE(g.engine->audio().isEffectPlaying(effect));
}
