// Shorthand in which the scripts are written: one builder per kind of step, each filling the
// fields that kind always has. Codes are given by the script, as its table lists them; the
// content checker compares them with the page's slot range.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scripts/script_step.h"
#include "scripts/skip_codes.h"

namespace scripts {

// Seconds between the starts of two lines of a page, unless the script says otherwise.
inline constexpr float standardLineSpacing = 1.2f;
// Seconds one character takes to appear.
inline constexpr float secondsPerCharacter = 0.05f;

// 0, 1.2, 2.4, … for `count` lines.
std::vector<float> standardStarts(std::size_t count);

// Step 0: code 1 and the title picture's fade.
ScriptStep opening(std::string titlePicture);
// Step 1: banner and panel shown, backlog entry 0 written, lines from slot 1.
ScriptStep firstPage(int code, std::string text, std::vector<std::string> lines);
// A new backlog entry and a cleared window, lines from slot 1.
ScriptStep page(int code, std::string text, std::vector<std::string> lines);
// Lines below the page already shown, from `slot` on; the backlog entry is rewritten with
// `text`, the whole text so far.
ScriptStep addedLines(int slot, int code, std::string text, std::vector<std::string> lines);
// The window was full: a cleared window, lines from slot 1, the same backlog entry growing.
ScriptStep newScreenSameEntry(int code, std::string text, std::vector<std::string> lines);
// One line in the big line (code 30), a new backlog entry, a cleared window.
ScriptStep bigLine(std::string text, std::string line);
// No text: the panel is hidden over a new picture with a sound; the next touch advances.
// Either name may be empty (the step keeps the picture on screen, or plays nothing).
ScriptStep pictureStep(std::string picture, std::string sound);
// No text: the window is hidden over `picture` for 2 s, then the next step runs by itself; the
// log count advances and the entry keeps its blank.
ScriptStep timedPictureStep(std::string picture);
// `firstPicture` at once with the window hidden; 1 s later `secondPicture`, the window, the
// backlog entry, the code and the page. `countLate`: the log count advances then, not at once.
ScriptStep timedPage(int code, std::string text, std::vector<std::string> lines,
                     std::string firstPicture, std::string secondPicture, bool countLate);
// No text: music starts and the picture sequence runs; the next step runs by itself 6 s later.
ScriptStep pictureSequenceStep(MusicChange music);

// The last step, by episode: each starts the ending.
// Episodes 1 and 2: a blank entry, the window hidden over black, touches locked.
ScriptStep closingStep();
// Episode 3: the same with an ASCII space as its entry, and the next-page triangle removed.
ScriptStep closingStepRemovingTriangle();
// Episode 4: a line feed as its entry, the panel hidden over the picture shown; touches stay on.
ScriptStep closingStepLeavingTouches();
// Episode 5: no entry and no code; the whole window hidden, touches locked, the ending `delay`
// seconds later.
ScriptStep delayedClosingStep(float delay);

// Music changes a step may carry.
MusicChange playMusicOnce(std::string file);
MusicChange playMusicLooped(std::string file);
// Looped, and faded out by the episode's per-frame update.
MusicChange playFadingMusic(std::string file);
MusicChange stopMusic();

}  // namespace scripts
