// An episode read through by the headless reader and held against its script, and the same
// episode under a storm of awkward touches and host commands. Each episode's playthrough test
// calls these, then tests the moments particular to its script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/story_fixture.h"

namespace script_test {

// What a reader saw of one step: when it ran and, at its last frame on screen, the page, the
// code and the backlog.
struct StepSeen {
  std::int64_t frame = -1;
  std::vector<std::string> page;  // labels 2 … 9
  int code = 0;
  int logCount = 0;
  std::string entry;  // the backlog entry at the log count
};

// Reads the episode of `g`, whose script is `script`, from its opening to the episode list as the
// headless reader does (a touch on the window `readingTime` seconds after each page is typed),
// recording every step.
std::vector<StepSeen> readToTheEnd(game_test::StoryGame& g, const scripts::Script& script,
                                   double readingTime = 1.0);

// Every step ran once, in order, and did what its record says at the moment it says: each line
// started on its timer (after the second picture for a timed page), the complete page showed the
// record's lines in their slots with the slots below empty, the code, log count and entry, the
// pictures, effects and music of the step in its frame and its delayed cues at their time.
void expectEveryStepAsItsRecordSays(const game_test::StoryGame& g, const scripts::Script& script,
                                    const std::vector<StepSeen>& seen);

// Touches at awkward moments (skips and advances a frame or two apart, taps anywhere, backlog
// drags, the close button, the host's hide and log commands) from a fixed pseudo-random
// schedule, until the episode is back at the list. After every frame each label shows only a
// beginning of the line the script puts in its slot on the page now shown, the step never goes
// back, and the backlog cursor stays within the written entries.
void expectAwkwardTouchesKeepEveryPageWhole(int episode, std::uint32_t seed);

}  // namespace script_test
