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
#include "scripts/script_step.h"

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
  // The big line is driven as an eighth slot: its label has tag 9, its text and reveal
  // position are slot 1's.
  static constexpr int bigLineSlot = 8;
  static constexpr const char* fontName = "HirakakuProN-W6";

  explicit EpisodeScene(const EpisodeTraits& traits)
      : traits_(traits), script_(scripts::episodeScript(traits.episode)) {}
  std::string className() const override { return traits_.className; }
  const EpisodeTraits& traits() const { return traits_; }

  bool init() override;
  void update(float dt) override;
  // The update polls the host command flags; only episode 4's music fade changes by itself.
  bool updateIsIdle() const override { return !(traits_.musicFadeOut && musicFadeOut); }
  void onKeyReleased(int code);
  bool onTouchBegan(engine::Touch& touch);
  void onTouchMoved(engine::Touch& touch);

  void makeBackGround();

  // ---- message window set-up and triangle
  void makeMessage();
  void TriangleView();
  void TriangleViewVisible();
  void TriangleViewInvisible();
  void fontAllClean();

  // ---- line starters: store the text in the slot, then make its first reveal tick at once.
  // The plain ones end the page (the triangle shows when the line is typed).
  void GameSupport1(std::string text) { startLine(1, std::move(text), true); }
  void GameSupport2(std::string text) { startLine(2, std::move(text), true); }
  void GameSupport3(std::string text) { startLine(3, std::move(text), true); }
  void GameSupport4(std::string text) { startLine(4, std::move(text), true); }
  void GameSupport5(std::string text) { startLine(5, std::move(text), true); }
  void GameSupport6(std::string text) { startLine(6, std::move(text), true); }
  void GameSupport7(std::string text) { startLine(7, std::move(text), true); }
  void GameSupport1_no_triangle(std::string text) { startLine(1, std::move(text), false); }
  void GameSupport2_no_triangle(std::string text) { startLine(2, std::move(text), false); }
  void GameSupport3_no_triangle(std::string text) { startLine(3, std::move(text), false); }
  void GameSupport4_no_triangle(std::string text) { startLine(4, std::move(text), false); }
  void GameSupport5_no_triangle(std::string text) { startLine(5, std::move(text), false); }
  void GameSupport6_no_triangle(std::string text) { startLine(6, std::move(text), false); }
  void GameSupport1_bugsize(std::string text) { startLine(bigLineSlot, std::move(text), true); }

  // ---- reveal ticks: one character more of the slot's text, again 0.05 s later until done
  void bun1() { revealTick(1, true); }
  void bun2() { revealTick(2, true); }
  void bun3() { revealTick(3, true); }
  void bun4() { revealTick(4, true); }
  void bun5() { revealTick(5, true); }
  void bun6() { revealTick(6, true); }
  void bun7() { revealTick(7, true); }
  void invisiblebun1() { revealTick(1, false); }
  void invisiblebun2() { revealTick(2, false); }
  void invisiblebun3() { revealTick(3, false); }
  void invisiblebun4() { revealTick(4, false); }
  void invisiblebun5() { revealTick(5, false); }
  void invisiblebun6() { revealTick(6, false); }
  void bug_bun() { revealTick(bigLineSlot, true); }

  // ---- line timers: start a slot's queued line (the float, the scheduler's delta, is unused).
  // A two-digit name fills the slot of its first digit and leaves the page open.
  void NextLine1(float) { startQueuedLine(2, true); }
  void NextLine2(float) { startQueuedLine(2, false); }
  void NextLine3(float) { startQueuedLine(3, true); }
  void NextLine34(float) { startQueuedLine(3, false); }
  void NextLine4(float) { startQueuedLine(4, true); }
  void NextLine45(float) { startQueuedLine(4, false); }
  void NextLine5(float) { startQueuedLine(5, true); }
  void NextLine56(float) { startQueuedLine(5, false); }
  void NextLine6(float) { startQueuedLine(6, true); }
  void NextLine67(float) { startQueuedLine(6, false); }
  void NextLine7(float) { startQueuedLine(7, true); }

  // ---- completing a run of slots at once: the first slot's text, then each further slot's
  void DisplayedTogether1(std::string a) { completeSlots(1, {a}); }
  void DisplayedTogether12(std::string a, std::string b) { completeSlots(1, {a, b}); }
  void DisplayedTogether13(std::string a, std::string b, std::string c) {
    completeSlots(1, {a, b, c});
  }
  void DisplayedTogether14(std::string a, std::string b, std::string c, std::string d) {
    completeSlots(1, {a, b, c, d});
  }
  void DisplayedTogether15(std::string a, std::string b, std::string c, std::string d,
                           std::string e) {
    completeSlots(1, {a, b, c, d, e});
  }
  void DisplayedTogether16(std::string a, std::string b, std::string c, std::string d,
                           std::string e, std::string f) {
    completeSlots(1, {a, b, c, d, e, f});
  }
  void DisplayedTogether17(std::string a, std::string b, std::string c, std::string d,
                           std::string e, std::string f, std::string g) {
    completeSlots(1, {a, b, c, d, e, f, g});
  }
  void DisplayedTogether2(std::string a) { completeSlots(2, {a}); }
  void DisplayedTogether23(std::string a, std::string b) { completeSlots(2, {a, b}); }
  void DisplayedTogether24(std::string a, std::string b, std::string c) {
    completeSlots(2, {a, b, c});
  }
  void DisplayedTogether25(std::string a, std::string b, std::string c, std::string d) {
    completeSlots(2, {a, b, c, d});
  }
  void DisplayedTogether26(std::string a, std::string b, std::string c, std::string d,
                           std::string e) {
    completeSlots(2, {a, b, c, d, e});
  }
  void DisplayedTogether27(std::string a, std::string b, std::string c, std::string d,
                           std::string e, std::string f) {
    completeSlots(2, {a, b, c, d, e, f});
  }
  void DisplayedTogether3(std::string a) { completeSlots(3, {a}); }
  void DisplayedTogether34(std::string a, std::string b) { completeSlots(3, {a, b}); }
  void DisplayedTogether35(std::string a, std::string b, std::string c) {
    completeSlots(3, {a, b, c});
  }
  void DisplayedTogether36(std::string a, std::string b, std::string c, std::string d) {
    completeSlots(3, {a, b, c, d});
  }
  void DisplayedTogether37(std::string a, std::string b, std::string c, std::string d,
                           std::string e) {
    completeSlots(3, {a, b, c, d, e});
  }
  void DisplayedTogether4(std::string a) { completeSlots(4, {a}); }
  void DisplayedTogether45(std::string a, std::string b) { completeSlots(4, {a, b}); }
  void DisplayedTogether46(std::string a, std::string b, std::string c) {
    completeSlots(4, {a, b, c});
  }
  void DisplayedTogether47(std::string a, std::string b, std::string c, std::string d) {
    completeSlots(4, {a, b, c, d});
  }
  void DisplayedTogether5(std::string a) { completeSlots(5, {a}); }
  void DisplayedTogether56(std::string a, std::string b) { completeSlots(5, {a, b}); }
  void DisplayedTogether57(std::string a, std::string b, std::string c) {
    completeSlots(5, {a, b, c});
  }
  void DisplayedTogether6(std::string a) { completeSlots(6, {a}); }
  void DisplayedTogether67(std::string a, std::string b) { completeSlots(6, {a, b}); }
  void DisplayedTogether7(std::string a) { completeSlots(7, {a}); }
  void DisplayedBigTogether(std::string text);

  // ---- backlog view and message-window visibility
  void logView();
  void nextLine();
  void prevLine();
  void batunow();
  void viMessage();
  void hiddenMessage();
  void messagelayerVisible();
  void messagelayerInvisible();

  // ---- backgrounds, picture sequence and sounds
  void ChangeBackGround(std::string name);
  void bg_setTime(float delay, std::string name);
  void bg_watiTime(float);
  void Se_Play(std::string name);
  void se_setTime(float delay, std::string name);
  void se_watiTime(float);
  void Se_Stop();
  void drawPictures();
  void SoundRelease();

  // ---- the story and its ending
  void GameStory();
  void GameEnd();
  // Runs `script` instead of the episode's own (tests of step kinds no episode 1 step has).
  // The script must outlive the scene.
  void useScript(const scripts::Script& script) { script_ = &script; }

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
  // ---- the mechanisms behind the named families
  void startLine(int slot, std::string text, bool endsPage);
  void startQueuedLine(int slot, bool endsPage) { startLine(slot, queuedLine[slot], endsPage); }
  void revealTick(int slot, bool endsPage);
  void scheduleQueuedLine(int slot, bool endsPage, float delay);
  // The line timer that starts `slot`'s queued line (slots 2 … 7), named after its operation.
  static const char* lineTimerName(int slot, bool endsPage);
  void completeSlots(int first, const std::vector<std::string>& texts);
  void completeSlotRange(int first, int last);
  void endRevealChains();

  // ---- touch
  bool onMessageWindow(engine::Point p);
  void advance();
  void skip();

  // ---- the step interpreter
  void runStep(const scripts::ScriptStep& step);
  void applyWindowChange(scripts::WindowChange change);
  void applyMusicChange(const scripts::MusicChange& change);
  void writeBacklog(const scripts::ScriptStep& step);
  void startPage(const scripts::ScriptStep& step);
  void runSpecial(const scripts::ScriptStep& step);
  void runTimedPage(const scripts::ScriptStep& step, const scripts::TimedPage& timed);
  void runOpening(const scripts::Opening& opening);
  void runClosing(const scripts::Closing& closing);

  // The way out to the episode list, from the ending or the host's title-back command.
  void leaveForEpisodeList(bool releaseSounds);

  const EpisodeTraits& traits_;
  const scripts::Script* script_ = nullptr;
  bool leaving_ = false;  // the switch to the episode list is requested; never twice
};
