// EpisodeScene: the screen on which one episode is read, one design for all five episodes
// (the differences are a row of EpisodeTraits). This file holds the scene's state, its node
// tree and lifecycle: initialisation, the per-frame poll of the host command flags, the key
// handler; the message window's set-up and the backlog and visibility operations the poll
// calls; and the sound release used when the episode is left.
//
// Node tags, children of the episode layer unless said otherwise:
//   0 background  1 message window  2…8 line slots 1…7  9 big line
//   18 triangle layer (10: the next-page triangle inside it, blink action tag 11)
//   20 log layer (19: log label, 21: menu of the close button, inside it)
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "episode/episode_traits.h"

class EpisodeScene : public engine::Layer {
 public:
  // Node tags.
  static constexpr int backgroundTag = 0;
  static constexpr int messageWindowTag = 1;
  static constexpr int firstSlotTag = 2;  // slot N has tag N + 1
  static constexpr int bigLineTag = 9;
  static constexpr int triangleTag = 10;
  static constexpr int blinkActionTag = 11;
  static constexpr int triangleLayerTag = 18;
  static constexpr int logLabelTag = 19;
  static constexpr int logLayerTag = 20;
  static constexpr int closeMenuTag = 21;
  static constexpr int slotCount = 7;
  static constexpr const char* fontName = "HirakakuProN-W6";

  explicit EpisodeScene(const EpisodeTraits& traits) : traits_(traits) {}
  std::string className() const override { return traits_.className; }
  const EpisodeTraits& traits() const { return traits_; }

  bool init() override;
  void update(float dt) override;
  void onKeyReleased(int code);
  bool onTouchBegan(engine::Touch& touch);
  void onTouchMoved(engine::Touch& touch);

  void makeBackGround();

  // ---- message window set-up and triangle
  void makeMessage();
  void TriangleView();
  void TriangleViewVisible();
  void TriangleViewInvisible();

  // ---- backlog view and message-window visibility
  void logView();
  void nextLine();
  void prevLine();
  void batunow();
  void viMessage();
  void hiddenMessage();
  void messagelayerVisible();
  void messagelayerInvisible();

  // ---- sounds
  void SoundRelease();

  // ---- the story
  void GameStory();

  // ---- state (read by tests and the headless reader)
  bool logViewOpen = false;
  bool readyToAdvance = false;
  bool messageHidden = false;
  bool skipEnabled = true;
  bool storyFinished = false;
  bool musicFadeOut = false;  // episode 4
  int lastTouchY = 0;
  int storyStep = 0;
  int logCount = 0;
  std::array<int, slotCount + 1> revealPos{};  // [1] … [7]
  int displayTogetherCode = 0;
  int logCursor = 0;
  std::vector<unsigned> playingEffects;
  float musicVolume = 1.0f;                           // episode 4
  std::array<std::string, slotCount + 1> lineText;    // [1] … [7]
  std::array<std::string, slotCount + 1> queuedLine;  // [2] … [7]
  std::string pendingSoundEffect;
  std::string pendingBackground;
  std::vector<std::string> logEntries;
  std::shared_ptr<engine::KeyListener> keyboardListener;

 protected:
  // Shows or hides every child of the layer whose tag is in [first, last].
  void setTaggedVisible(int first, int last, bool visible);

 private:
  const EpisodeTraits& traits_;
};
