// An episode read through by the headless reader and held against its script, and the same
// episode under a storm of awkward touches and host commands. Each episode's playthrough test
// calls these, then tests the moments particular to its script.
#pragma once

#include <cstdint>
#include <functional>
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
// schedule, until the episode is back at the list. After every frame the player watch holds
// the game to what a player would notice (tests/fuzz/player_watch.h): each label shows only a
// beginning of the line the script puts in its slot on the page now shown, the step never goes
// back or past the end, the backlog cursor stays within the written entries, no touch is taken
// while a step ignores touches, and nothing of the episode runs on once it is left.
void expectAwkwardTouchesKeepEveryPageWhole(int episode, std::uint32_t seed);

// ---- reading on to a moment of an episode, for the tests of its particular steps

// Reads on at the headless reader's pace (a touch `readingTime` seconds after each page is typed)
// until `done` holds, at most ten minutes of game time; then one more frame, so that the touch
// the reader may have begun ends.
void readUntil(game_test::StoryGame& g, const std::function<bool()>& done,
               double readingTime = 1.0);
// Reads on until step `step` has run; the frame it ran in, or -1.
std::int64_t readOnUntilStep(game_test::StoryGame& g, int step, double readingTime = 1.0);
// Reads on until step `step` is on screen and complete, so that the next touch advances; false if
// it is not reached.
bool readOnUntilComplete(game_test::StoryGame& g, int step);
// Two touches on the window delivered in the next frame.
void touchTwiceInOneFrame(game_test::StoryGame& g);
// Frames of the `event` events naming `file` (any file if empty); pictures only those set on the
// background.
std::vector<std::int64_t> framesOf(const game_test::StoryGame& g, const std::string& event,
                                   const std::string& file = "");

}  // namespace script_test
