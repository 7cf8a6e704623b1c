/*
 * Runs what the episode scenes have in common: setup, host commands, the backlog and the exit.
 * init() builds tagged child nodes, and later methods find them by tag to show, hide or fill them.
 * Host commands arrive as flags in the settings; update() polls them and clears the ones it
 * handles. Both the titleBack command and the ending's last step leave through
 * leaveForEpisodeList().
 */
#include "episode/episode_scene.h"

#include "app/scene_jump.h"
#include "host/ad_calls.h"
#include "host/host_flags.h"
#include "host/host_keys.h"
#include "host/in_app_billing_jni.h"

namespace {

// Fractions of the visible size are computed in double precision, then stored as floats.
float part(float whole, double fraction) { return static_cast<float>(whole * fraction); }

}  // namespace

bool EpisodeScene::init() {
  if (!Layer::init()) return false;
  InAppBillingJni::SceneChange(traits_.sceneCode);
  AdCalls::hideBanner();
  engine::Settings& settings = engine::settings();
  // Flags left from an earlier scene are cleared before update() starts to poll; a stale titleBack
  // would otherwise end the episode at its first update.
  settings.setBool(host_flags::titleBack, false);
  settings.setBool(host_flags::menuHidden, false);
  settings.setBool(host_flags::menuLog, false);
  settings.flush();

  readyToAdvance = false;
  storyStep = 0;
  logCount = 0;
  if (!traits_.preloadedPicture.empty()) engine::textures().load(traits_.preloadedPicture);
  playingEffects.clear();
  revealPos.fill(0);
  displayTogetherCode = 0;
  messageHidden = false;
  logViewOpen = false;
  skipEnabled = true;
  storyFinished = false;

  engine::director().setDepthTest(false);

  auto touches = engine::TouchListener::create();
  touches->onBegan = [this](engine::Touch& t) { return onTouchBegan(t); };
  touches->onMoved = [this](engine::Touch& t) { onTouchMoved(t); };
  engine::events().addWithSceneGraphPriority(touches, this);

  keyboardListener = engine::KeyListener::create();
  keyboardListener->onReleased = [this](int code) { onKeyReleased(code); };
  engine::events().addWithSceneGraphPriority(keyboardListener, this);

  // Each entry is blank until it is filled, so logView() can show any index below stepCount.
  // logCount has to stay below stepCount, since nextLine() lets the cursor reach logCount and at()
  // throws past the end.
  logEntries.assign(static_cast<std::size_t>(traits_.stepCount), " \n");
  makeBackGround();

  const engine::Size size = engine::director().visibleSize();
  auto window = engine::ColorLayer::create({128, 128, 128, 128},
                                           {part(size.width, 0.95), part(size.height, 0.3)});
  window->setPosition(part(size.width, 0.025), part(size.height, 0.088));
  window->setOpacity(0);
  addChild(window, 2, messageWindowTag);
  window->setVisible(false);

  auto logLayer = engine::ColorLayer::create({0, 0, 0, 128}, size);
  logLayer->setPosition(0, 0);
  addChild(logLayer, 6, logLayerTag);
  logLayer->setVisible(false);

  // The casts drop the fraction so that the box has whole sides: a width of 909.6 becomes 909.
  const engine::Size logBox{static_cast<float>(static_cast<int>(size.width * 0.8)),
                            static_cast<float>(static_cast<int>(size.height * 0.4))};
  auto logLabel = engine::Label::create("", fontName, 35, logBox, engine::HorizontalAlign::left,
                                        engine::VerticalAlign::center);
  logLabel->setColor(engine::colors::white);
  logLabel->enableOutline(engine::colors::black, 3);
  const engine::Size logSize = logLayer->contentSize();
  logLabel->setPosition(part(logSize.width, 0.5), part(logSize.height, 0.75));
  logLayer->addChild(logLabel, 6, logLabelTag);

  auto close = engine::Button::create("batsu1.png", "batsu2.png", [this] { batunow(); });
  close->setPosition(part(logSize.width, 0.955), part(logSize.height, 0.97));
  auto closeMenu = engine::Menu::create({close});
  closeMenu->setPosition(0, 0);
  logLayer->addChild(closeMenu, 5, closeMenuTag);

  // This sequence starts the story: GameStory() is called after a 2.0 second fade and a 0.2 second
  // wait, by when the rest of init() has run.
  window->runAction(engine::sequence(engine::fadeTo(2.0f, 192), engine::wait(0.2f),
                                     engine::call([this] { GameStory(); })));

  engine::AudioEngine& audio = engine::audio();
  audio.setEffectsVolume(1.0f);
  for (const std::string& effect : traits_.effects) audio.preloadEffect(effect);
  audio.setMusicVolume(1.0f);
  for (const std::string& music : traits_.music) audio.preloadMusic(music);
  // The trait says whether the episode fades its music at all; the member of the same name is the
  // switch for a fade in progress. update() tests the trait first, so without it the member is not
  // read.
  if (traits_.musicFadeOut) {
    musicFadeOut = false;
    musicVolume = 1.0f;
  }

  logCursor = 0;
  lastTouchY = 0;
  TriangleView();
  TriangleViewInvisible();
  makeMessage();
  scheduleUpdate();
  return true;
}

void EpisodeScene::makeBackGround() {
  const engine::Size size = engine::director().visibleSize();
  auto background = engine::Sprite::create("bg_black.png");
  background->setPosition(size.width * 0.5f, size.height * 0.5f);
  // GameEnd() looks this tag up for an ending track that names no picture.
  addChild(background, 1, backgroundTag);
}

void EpisodeScene::update(float) {
  engine::Settings& settings = engine::settings();
  // All three are read before any is acted on.
  const bool titleBack = settings.getBool(host_flags::titleBack, false);
  const bool hide = settings.getBool(host_flags::menuHidden, false);
  const bool log = settings.getBool(host_flags::menuLog, false);

  if (titleBack) {
    // Cleared before acting, so that one request is not carried out again by a later poll.
    settings.setBool(host_flags::titleBack, false);
    settings.flush();
    unscheduleUpdate();
    leaveForEpisodeList(true);
    // The rest of this update still runs; the switch happens at the end of the frame.
  }
  if (hide) {
    settings.setBool(host_flags::menuHidden, false);
    settings.flush();
    messageHidden = true;
    hiddenMessage();
  }
  if (log) {
    settings.setBool(host_flags::menuLog, false);
    settings.flush();
    // The backlog opens at logCount, and prevLine() steps back from there as far as 0.
    logCursor = logCount;
    logViewOpen = true;
    logView();
  }
  if (traits_.musicFadeOut && musicFadeOut) {
    // Per frame, not per second: about 250 frames from full volume to silence.
    if (musicVolume > 0) {
      musicVolume -= 0.004f;
      engine::audio().setMusicVolume(musicVolume);
    } else {
      // Lowering the flag makes this branch run once per fade, and musicVolume returns to 1 so
      // that the next fade starts from full.
      musicFadeOut = false;
      musicVolume = 1.0f;
      engine::audio().stopMusic();
      // Back to full volume while nothing plays, so that music started later without a fade of
      // its own is heard.
      engine::audio().setMusicVolume(1.0f);
    }
  }
}

void EpisodeScene::onKeyReleased(int code) { handleHostKey(code, traits_.sceneCode); }

// ---- backlog view and message-window visibility

void EpisodeScene::logView() {
  engine::Node* layer = childByTag(logLayerTag);
  if (!layer) return;
  layer->setVisible(true);
  if (auto* label = dynamic_cast<engine::Label*>(layer->childByTag(logLabelTag)))
    label->setText(logEntries.at(static_cast<std::size_t>(logCursor)));
}

// At logCount the cursor stays put and the same entry is shown again; prevLine() does the same at
// 0.
void EpisodeScene::nextLine() {
  if (logCursor < logCount) ++logCursor;
  logView();
}

void EpisodeScene::prevLine() {
  if (logCursor > 0) --logCursor;
  logView();
}

void EpisodeScene::batunow() {
  logViewOpen = false;
  setTaggedVisible(logLayerTag, logLayerTag, false);
}

// Both bounds are included and only direct children are tested, so equal bounds select one tag.
// Any child whose tag falls between them is switched too: a new tag placed inside the range used
// by viMessage() would show and hide with the message window.
void EpisodeScene::setTaggedVisible(int first, int last, bool visible) {
  for (const auto& child : children())
    if (child->tag() >= first && child->tag() <= last) child->setVisible(visible);
}

void EpisodeScene::viMessage() { setTaggedVisible(messageWindowTag, firstSlotTag + 6, true); }

// The triangle layer is hidden as well, but viMessage() does not bring it back.
void EpisodeScene::hiddenMessage() {
  setTaggedVisible(messageWindowTag, firstSlotTag + 6, false);
  setTaggedVisible(triangleLayerTag, triangleLayerTag, false);
}

void EpisodeScene::messagelayerVisible() {
  setTaggedVisible(messageWindowTag, messageWindowTag, true);
}

void EpisodeScene::messagelayerInvisible() {
  setTaggedVisible(messageWindowTag, messageWindowTag, false);
  // Hiding the window this way also sets readyToAdvance, which messagelayerVisible() leaves as it
  // is.
  readyToAdvance = true;
}

void EpisodeScene::leaveForEpisodeList(bool releaseSounds) {
  // The ending's last callback and the host's command may meet in one frame: leave once.
  if (leaving_) return;
  leaving_ = true;
  if (releaseSounds) {
    AdCalls::hideBanner();
    SoundRelease();
  }
  // The episode's music stays behind with it, whichever way it is left.
  if (engine::audio().isMusicPlaying()) engine::audio().stopMusic();
  // The scene may still run until the end of the frame; with the listener gone, a key released
  // meanwhile no longer reaches onKeyReleased().
  engine::events().removeListener(keyboardListener.get());
  SceneJump::ScenarioSelectSceneJump();
}
