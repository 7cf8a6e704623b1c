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
ScriptStep pictureStep(std::string picture, std::string sound);
// The last step of episodes 1 and 2: a blank entry, the window hidden over black, the ending.
ScriptStep closingStep();

}  // namespace scripts
