// The story step model: an episode is a table of ScriptStep records, run one record at a time
// by the episode scene's GameStory. This header is data only (standard library); the scene
// interprets the records. See scripts/step_builders.h for the shorthand the scripts are written in.
//
// Order in which GameStory performs a record's fields (everything within one call):
//   1 backlog counter (modes newEntry, advanceOnly)   2 clearLines   3 windowChange
//   4 stopEffects   5 musicChange   6 background, delayedBackground   7 effect, delayedEffect
//   8 backlog text (modes same, newEntry)   9 displayTogetherCode   10 the page   11 special
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace scripts {

// How a step writes the backlog; the entry written is the one at the scene's log count.
enum class BacklogMode {
  none,
  same,         // rewrite the current entry
  newEntry,     // add 1 to the log count, then write
  advanceOnly,  // add 1 to the log count, write nothing (the entry keeps its blank)
};

enum class WindowChange {
  none,
  firstShow,  // show the ad banner and the message window panel
  showPanel,  // messagelayerVisible
  hidePanel,  // messagelayerInvisible (also makes the step ready to advance)
  showAll,    // viMessage
  hideAll,    // hiddenMessage
};

enum class PageKind { none, lines, bigLine };

struct MusicChange {
  enum class Kind { none, play, stop };
  Kind kind = Kind::none;
  std::string file;      // for play
  bool loop = false;     // for play
  bool fadeOut = false;  // for play: the per-frame update fades it out (episode 4)
};

// A picture or sound that a one-shot timer brings in later.
struct DelayedFile {
  std::string file;  // empty: no such operation
  float delay = 0;   // seconds after the step
};

// ---- special kinds of step, each with its parameters

// Step 0: the title picture fades out over 5 s, 1 s later step 1 runs by itself.
struct Opening {
  std::string titlePicture;
};
// The window stays hidden for 2 s, then the next step runs by itself (episode 4).
struct TimedPicture {};
// First picture at once with the window hidden; 1 s later the second picture, the window,
// the backlog entry, the code and the page (episode 5). `countLate`: the log count is advanced
// then instead of at the start of the step.
struct TimedPage {
  std::string firstPicture;
  std::string secondPicture;
  bool countLate = false;
};
// Episode 3's picture sequence (drawPictures); the next step runs by itself 6 s later.
struct PictureSequence {};
// Every effect started so far is stopped `delay` seconds after the step.
struct DelayedEffectStop {
  float delay = 0;
};
// The last step: starts the ending, `delay` seconds after the step (episode 5: 3 s).
struct Closing {
  bool removeTriangle = false;  // episode 3 removes the next-page triangle's layer
  bool lockTouches = true;      // sets storyFinished: touches are ignored from now on
  float delay = 0;
};

using Special = std::variant<std::monostate, Opening, TimedPicture, TimedPage, PictureSequence,
                             DelayedEffectStop, Closing>;

// One story step. A field left empty means the step has no such operation.
struct ScriptStep {
  BacklogMode backlogMode = BacklogMode::none;
  std::string backlogText;  // the step's full text, paragraphs separated by line feeds
  bool clearLines = false;  // fontAllClean first
  WindowChange windowChange = WindowChange::none;
  bool stopEffects = false;  // Se_Stop, before this step's own sounds
  MusicChange musicChange;
  std::string background;  // ChangeBackGround
  DelayedFile delayedBackground;
  std::string effect;  // Se_Play
  DelayedFile delayedEffect;
  PageKind pageKind = PageKind::none;
  int startSlot = 1;                       // line slot of the first line, 1 … 7
  std::vector<std::string> lines;          // as shown, one per slot from startSlot on
  std::vector<float> lineStarts;           // seconds after the step; the first is 0
  std::optional<int> displayTogetherCode;  // empty: the scene's code stays as it is
  Special special;

  // Shorthand for the optional operations; each returns the step with the field set.
  ScriptStep showing(std::string picture) &&;
  ScriptStep showingLater(float delay, std::string picture) &&;
  ScriptStep playing(std::string sound) &&;
  ScriptStep playingLater(float delay, std::string sound) &&;
  ScriptStep window(WindowChange change) &&;
  ScriptStep stoppingEffects() &&;
  ScriptStep music(MusicChange change) &&;
  ScriptStep startingAt(std::vector<float> starts) &&;
  ScriptStep keepingLines() &&;  // no fontAllClean (the labels are empty already)
  ScriptStep stoppingEffectsAfter(float delay) &&;  // every effect stopped `delay` s after the step
};

// One episode's script.
struct Script {
  int episode = 0;
  std::vector<ScriptStep> steps;  // indexed by step number
  // Steps whose pages may hold a line of 20 characters (the line form otherwise cuts at 19).
  std::vector<int> wideLineSteps;
};

// The script of episode 1 … 5, or nullptr if that episode has none yet.
const Script* episodeScript(int episode);

}  // namespace scripts
