// An episode's script held against its table, written out in the test in the same columns as the
// episode's table of steps: kind, characters per line, line starts, code, backlog, background,
// sound, music and the window and other operations. One checker reads every episode's table, so
// a script test is its rows and a few calls.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "scripts/script_step.h"

namespace script_test {

// Code column value for "unchanged" (the step leaves the scene's code as it is).
inline constexpr int unchanged = -1;

struct Row {
  int step;
  // opening, first page, page, page kept (no clearing), added at slot N, new screen (same entry),
  // big line, picture, timed picture, timed page, picture sequence, closing
  const char* kind;
  const char* lines;   // characters per line, "/" between lines; empty for a step without text
  const char* starts;  // line starts in seconds, " " between them; empty: the standard spacing
  int code;            // the code stored, or `unchanged`
  // entry0, new, new late (timed page: counted when its page starts), same, blank (a full-width
  // space), space (an ASCII space), linefeed, advance (counted, nothing written), none
  const char* backlog;
  // "a.jpg"; "a.jpg, b.jpg after 1.8" (b by bg_setTime); timed page: "a.jpg then b.jpg";
  // the opening's title picture
  const char* background;
  // ", " between: "stop effects" (Se_Stop first), "x.ogg" (Se_Play), "x.mp3 after 2.5" (se_setTime)
  const char* sound;
  const char* music;  // "once f", "loop f", "fade f" (looped, faded by the update), "stop", or ""
  // ", " between: firstShow, showPanel, hidePanel, showAll, hideAll, "stop effects after 1.56";
  // closing: "remove triangle", "touches stay", "after 3" (the ending's delay)
  const char* other;
};

// Each step of `script` is its row: kind, lines and their lengths (3-byte characters only),
// starts, code, backlog mode and text, pictures, sounds, music, window change and special; and
// no operation the row does not name. The rows list every step, in order.
void expectStepsMatchTable(const scripts::Script& script, const std::vector<Row>& rows);

// Each page is its own text (the backlog text, less the earlier text an added-lines step
// carries) cut by the line form: paragraphs begin a line and are cut every 19 characters, at 18
// where the next line would begin with "。" or "、" or where a last line would be a lone closing
// mark. In `wideSteps` the mark stays instead, making a line of 20 whose last character is the
// mark. `ownBacklog` lists steps whose backlog text is a different text from their page.
void expectPagesFollowTheLineForm(const scripts::Script& script, const std::set<int>& wideSteps,
                                  const std::set<int>& ownBacklog = {});

// Pages with text (lines pages, timed pages included) by their number of lines.
std::map<std::size_t, int> pagesByLineCount(const scripts::Script& script);
// The highest log count the script reaches.
int highestLogCount(const scripts::Script& script);

// The 3-byte characters of `text`, each as its bytes; empty if any character is not 3 bytes.
std::vector<std::string> threeByteCharacters(const std::string& text);
// A paragraph cut by the line form (see above).
std::vector<std::string> cutParagraph(const std::vector<std::string>& chars, bool wide);

}  // namespace script_test
