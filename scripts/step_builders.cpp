/*
 * Builds ScriptStep records by value; nothing here runs a step. A builder fills the fields of its
 * kind of step, the text pages through linesPage and the plain textless ones through textless, and
 * leaves the rest at their "no operation" defaults. The chained methods then each set one field
 * and pass the step on by move. Their order matters only when two calls set the same field, where
 * the last one wins.
 */
#include "scripts/step_builders.h"

#include <utility>

namespace scripts {

namespace {

// A single full-width space: the backlog entry of a step without text.
constexpr const char* blankEntry = "\xE3\x80\x80";

// Common base of the text pages: `mode` and `clear` separate a fresh entry from one that grows,
// and `slot` is where the first line goes.
ScriptStep linesPage(BacklogMode mode, bool clear, int slot, int code, std::string text,
                     std::vector<std::string> lines) {
  ScriptStep step;
  step.backlogMode = mode;
  step.backlogText = std::move(text);
  step.clearLines = clear;
  step.pageKind = PageKind::lines;
  step.startSlot = slot;
  // Has to come before `lines` is moved from below, because it needs their count.
  step.lineStarts = standardStarts(lines.size());
  step.lines = std::move(lines);
  step.displayTogetherCode = code;
  return step;
}

// A step without text that writes `entry` as a new backlog entry and sets code 1.
ScriptStep textless(const char* entry) {
  ScriptStep step;
  step.backlogMode = BacklogMode::newEntry;
  step.backlogText = entry;
  step.clearLines = true;
  step.displayTogetherCode = noSkipCode;
  return step;
}

}  // namespace

// Each start is multiplied out instead of added up, so rounding does not build up from line to
// line. No lines give an empty list.
std::vector<float> standardStarts(std::size_t count) {
  std::vector<float> starts;
  for (std::size_t k = 0; k < count; ++k)
    starts.push_back(static_cast<float>(standardLineSpacing * static_cast<double>(k)));
  return starts;
}

// The && lets this run only on a temporary or a moved step; a named step must go through std::move
// first, as in pictureStep.
ScriptStep ScriptStep::showing(std::string picture) && {
  background = std::move(picture);
  return std::move(*this);
}
ScriptStep ScriptStep::showingLater(float delay, std::string picture) && {
  delayedBackground = {std::move(picture), delay};
  return std::move(*this);
}
ScriptStep ScriptStep::playing(std::string sound) && {
  effect = std::move(sound);
  return std::move(*this);
}
ScriptStep ScriptStep::playingLater(float delay, std::string sound) && {
  delayedEffect = {std::move(sound), delay};
  return std::move(*this);
}
ScriptStep ScriptStep::window(WindowChange change) && {
  windowChange = change;
  return std::move(*this);
}
ScriptStep ScriptStep::stoppingEffects() && {
  stopEffects = true;
  return std::move(*this);
}
ScriptStep ScriptStep::music(MusicChange change) && {
  musicChange = std::move(change);
  return std::move(*this);
}
// Replaces the whole list of standard starts, not single entries.
ScriptStep ScriptStep::startingAt(std::vector<float> starts) && {
  lineStarts = std::move(starts);
  return std::move(*this);
}
// Takes back the clearing that page or bigLine switched on and leaves the other fields alone.
ScriptStep ScriptStep::keepingLines() && {
  clearLines = false;
  return std::move(*this);
}
// A step has a single `special`, so calling this on a timed page or a closing step would replace
// what makes it one.
ScriptStep ScriptStep::stoppingEffectsAfter(float delay) && {
  special = DelayedEffectStop{delay};
  return std::move(*this);
}

ScriptStep opening(std::string titlePicture) {
  ScriptStep step;
  step.displayTogetherCode = noSkipCode;
  step.special = Opening{std::move(titlePicture)};
  return step;
}

ScriptStep firstPage(int code, std::string text, std::vector<std::string> lines) {
  return linesPage(BacklogMode::same, false, 1, code, std::move(text), std::move(lines))
      .window(WindowChange::firstShow);
}

ScriptStep page(int code, std::string text, std::vector<std::string> lines) {
  return linesPage(BacklogMode::newEntry, true, 1, code, std::move(text), std::move(lines));
}

// `slot` is taken as given: after a page of two lines, 3 puts the new text directly below.
ScriptStep addedLines(int slot, int code, std::string text, std::vector<std::string> lines) {
  return linesPage(BacklogMode::same, false, slot, code, std::move(text), std::move(lines));
}

ScriptStep newScreenSameEntry(int code, std::string text, std::vector<std::string> lines) {
  return linesPage(BacklogMode::same, true, 1, code, std::move(text), std::move(lines));
}

ScriptStep bigLine(std::string text, std::string line) {
  ScriptStep step;
  step.backlogMode = BacklogMode::newEntry;
  step.backlogText = std::move(text);
  step.clearLines = true;
  step.pageKind = PageKind::bigLine;
  step.lines = {std::move(line)};
  step.lineStarts = {0};
  step.displayTogetherCode = bigLineCode;
  return step;
}

ScriptStep pictureStep(std::string picture, std::string sound) {
  ScriptStep step = textless(blankEntry);
  return std::move(step)
      .window(WindowChange::hidePanel)
      .showing(std::move(picture))
      .playing(std::move(sound));
}

// No code is set, so the scene keeps the one from an earlier step.
ScriptStep timedPictureStep(std::string picture) {
  ScriptStep step;
  step.backlogMode = BacklogMode::advanceOnly;
  step.clearLines = true;
  step.special = TimedPicture{};
  return std::move(step).window(WindowChange::hideAll).showing(std::move(picture));
}

// Both pictures travel in the special and `background` stays empty, so no picture changes as part
// of the step's ordinary fields.
ScriptStep timedPage(int code, std::string text, std::vector<std::string> lines,
                     std::string firstPicture, std::string secondPicture, bool countLate) {
  ScriptStep step = page(code, std::move(text), std::move(lines));
  step.special = TimedPage{std::move(firstPicture), std::move(secondPicture), countLate};
  return step;
}

// The backlog mode stays none and no code is set, so the log count and the scene's code are left
// as they were.
ScriptStep pictureSequenceStep(MusicChange music) {
  ScriptStep step;
  step.clearLines = true;
  step.special = PictureSequence{};
  return std::move(step).music(std::move(music));
}

ScriptStep closingStep() {
  ScriptStep step = textless(blankEntry);
  step.special = Closing{};
  return std::move(step).window(WindowChange::hidePanel).showing("bg_black.png");
}

ScriptStep closingStepRemovingTriangle() {
  ScriptStep step = textless(" ");
  step.special = Closing{.removeTriangle = true};
  return std::move(step).window(WindowChange::hidePanel).showing("bg_black.png");
}

// No background is named here, which is what keeps the current picture on screen.
ScriptStep closingStepLeavingTouches() {
  ScriptStep step = textless("\n");
  step.special = Closing{.lockTouches = false};
  return std::move(step).window(WindowChange::hidePanel);
}

// clearLines stays false as well: the lines are hidden with the window, not emptied.
ScriptStep delayedClosingStep(float delay) {
  ScriptStep step;
  step.special = Closing{.delay = delay};
  return std::move(step).window(WindowChange::hideAll);
}

// The values follow the member order kind, file, loop, fadeOut; the two flags at the end are easy
// to swap unnoticed.
MusicChange playMusicOnce(std::string file) {
  return {MusicChange::Kind::play, std::move(file), false, false};
}
MusicChange playMusicLooped(std::string file) {
  return {MusicChange::Kind::play, std::move(file), true, false};
}
MusicChange playFadingMusic(std::string file) {
  return {MusicChange::Kind::play, std::move(file), true, true};
}
MusicChange stopMusic() { return {MusicChange::Kind::stop, {}, false, false}; }

}  // namespace scripts
