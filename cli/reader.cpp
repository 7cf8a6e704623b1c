/*
 * Plays an episode by touching the message window, and writes down what was shown and heard. The
 * reader is polled before each frame: one call queues the start of a touch, the next call its end.
 * The transcript is driven by the engine's trace instead: a step event opens a block, later events
 * add cues to it, and the next step, a scene change or finish closes and prints it. Both look the
 * episode layer up afresh through runningEpisode, so neither keeps a pointer to a layer that may
 * be gone.
 */
#include "cli/reader.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/node_kinds.h"
#include "episode/episode_scene.h"

namespace cli {

// The episode layer is looked for only as the scene's first child; a first child of another type
// gives nullptr. The scene keeps ownership.
EpisodeScene* runningEpisode(engine::Director& director) {
  engine::Scene* scene = director.runningScene();
  if (!scene || scene->children().empty()) return nullptr;
  return dynamic_cast<EpisodeScene*>(scene->children().front().get());
}

// Rounds to the nearest frame: 1.0 second at 1/60 second a frame is 60, even if the division comes
// out a hair below.
std::int64_t Reader::readingFrames(const engine::Director& director) const {
  return static_cast<std::int64_t>(std::llround(readingSeconds_ / director.frameInterval()));
}

// Must agree with beforeFrame. Ready in frame 100 with 60 frames to read gives 159: there
// beforeFrame looks at frame 160, and 160 - 100 reaches 60.
std::optional<std::int64_t> Reader::nextActionAt(const engine::Director& director) const {
  if (releasePending_) return director.frame();
  if (!readySince_) return std::nullopt;
  // beforeFrame touches once the frame about to be stepped is a reading time past readiness.
  return *readySince_ + readingFrames(director) - 1;
}

void Reader::release(engine::Director& director) {
  if (!releasePending_) return;
  director.queueTouch(engine::TouchPhase::ended, 0, touchPoint);
  releasePending_ = false;
}

// The pending touch is ended first, so a new one never begins while the last is still down.
void Reader::beforeFrame(engine::Director& director) {
  release(director);
  EpisodeScene* episode = runningEpisode(director);
  const bool ready = episode && episode->readyToAdvance && !episode->storyFinished &&
                     !episode->logViewOpen && !episode->messageHidden &&
                     episode->storyStep < episode->traits().stepCount;
  // Losing readiness throws away the time already waited; opening the backlog halfway starts the
  // reading time over.
  if (!ready) {
    readySince_.reset();
    return;
  }
  // Reading time counts from the frame in which the step became ready; a new step starts a
  // new reading time.
  const std::int64_t frame = director.frame() + 1;
  if (!readySince_ || readyStep_ != episode->storyStep) {
    readySince_ = director.frame();
    readyStep_ = episode->storyStep;
  }
  if (frame - *readySince_ < readingFrames(director)) return;
  director.queueTouch(engine::TouchPhase::began, 0, touchPoint);
  releasePending_ = true;
  // If the touch does not move the story on, the same step gets another full reading time before
  // the next touch.
  readySince_.reset();
  ++touches_;
}

namespace {

std::string timeStamp(double seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "[%8.2f]", seconds);
  return buffer;
}

}  // namespace

Transcript::Transcript(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
  subscription_ = engine.trace().subscribe([this](const engine::TraceEvent& e) { onEvent(e); });
}

// Unsubscribes before the last block is written. That block reads the running scene, so the engine
// must outlive the transcript.
Transcript::~Transcript() {
  engine_.trace().unsubscribe(subscription_);
  finish();
}

void Transcript::open(double seconds, std::string heading) {
  closeBlock();
  block_ = Block{seconds, std::move(heading), {}, {}};
}

// Called from inside the trace sink: it reads the scene, and must not emit.
void Transcript::onEvent(const engine::TraceEvent& e) {
  if (finished_) return;
  if (e.name == "step") {
    open(e.seconds, "episode " + e.text("episode") + ", step " + e.text("step"));
    return;
  }
  if (e.name == "scene") {
    closeBlock();
    out_ << timeStamp(e.seconds) << " scene " << e.text("layer") << '\n';
    return;
  }
  // Cues between a scene change and the next step belong to no block and are dropped.
  if (!block_) return;
  if (e.name == "picture" && e.has("node", "0")) {
    block_->cues.push_back("background " + e.text("file"));
  } else if (e.name == "add" && e.has("kind", "sprite") && !e.text("file").empty()) {
    block_->cues.push_back("picture " + e.text("file"));
  } else if (e.name == "effect.play") {
    block_->cues.push_back("sound " + e.text("file"));
  } else if (e.name == "music.play") {
    block_->cues.push_back("music " + e.text("file"));
  } else if (e.name == "music.stop") {
    block_->cues.push_back("music stops");
  } else if (e.name == "visible" && e.has("node", "1") && e.has("on", "false")) {
    block_->cues.push_back("window hidden");
  }
}

void Transcript::closeBlock() {
  if (!block_) return;
  // The page as it stands when the next step begins: the step before has not cleared it yet.
  if (EpisodeScene* episode = runningEpisode(engine_.director())) {
    for (int tag = EpisodeScene::firstSlotTag; tag <= EpisodeScene::bigLineTag; ++tag) {
      auto* label = dynamic_cast<engine::Label*>(episode->childByTag(tag));
      if (!label || label->text().empty()) continue;
      block_->page.push_back((tag == EpisodeScene::bigLineTag ? "(big) " : "") + label->text());
    }
  }
  out_ << timeStamp(block_->seconds) << ' ' << block_->heading;
  for (const std::string& cue : block_->cues) out_ << "  | " << cue;
  out_ << '\n';
  for (const std::string& line : block_->page) out_ << "           " << line << '\n';
  // Flushed block by block, so a run cut short still leaves its finished steps in the output.
  out_.flush();
  block_.reset();
}

void Transcript::finish() {
  if (finished_) return;
  closeBlock();
  finished_ = true;
}

}  // namespace cli
