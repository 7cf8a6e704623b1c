/*
 * Follows one episode at a time and compares what its layer shows with what its script says should
 * be there. Once a frame the running scene is looked up first, so an episode that has gone is
 * checked for leftovers and dropped before its pointer could be used; then the step, lines and
 * backlog of the current one are checked. Between frames two callbacks add evidence: a touch
 * listener compares the story with its last snapshot, and a trace subscription collects sounds and
 * steps under a mutex. Both feed one report, which keeps the first broken rule.
 */
#include "tests/fuzz/player_watch.h"

#include <algorithm>

#include "cli/reader.h"
#include "episode/episode_scene.h"
#include "scripts/script_step.h"

namespace player_watch {

using scripts::BacklogMode;
using scripts::ScriptStep;

namespace {

// Both modes move the log count on by one, so the expected count can be summed from the script
// alone.
bool countsEntry(const ScriptStep& s) {
  return s.backlogMode == BacklogMode::newEntry || s.backlogMode == BacklogMode::advanceOnly;
}

// A timed page whose log count moves on with its second picture, a second after the step.
bool countsLate(const ScriptStep& s) {
  const auto* timed = std::get_if<scripts::TimedPage>(&s.special);
  return timed && timed->countLate;
}

// Null when the child is missing or is not a label, which the caller must tell apart from an empty
// text.
const std::string* labelText(const engine::Node& layer, int tag) {
  auto* label = dynamic_cast<const engine::Label*>(layer.childByTag(tag));
  return label ? &label->text() : nullptr;
}

// Weak pointers let the list outlive the tree without keeping it alive, so a node that still locks
// later is held by something else.
void collect(engine::Node& node, std::vector<std::weak_ptr<engine::Node>>& out) {
  out.push_back(node.self());
  for (const auto& child : node.children()) collect(*child, out);
}

}  // namespace

// What is known of the episode being followed: bounds worked out from its script when it is first
// seen, and progress that grows with each check. The raw `ep` may be used only after `layer` is
// found alive.
struct PlayerWatch::Followed {
  std::weak_ptr<engine::Node> layer;
  EpisodeScene* ep = nullptr;  // valid while `layer` has not expired
  int episode = 0;
  const scripts::Script* script = nullptr;
  int lastStep = 0;  // index of the closing step
  int maxStep = 0;   // one past it when the closing step leaves touches on
  int seenStep = 0;
  int pageStep = -1;                   // the last step whose lines were put on `onPage`
  std::array<std::string, 10> onPage;  // by label tag 2 … 9: the line the page puts there
  std::vector<int> logCountAfter;      // log count once steps 0 … n have run
  std::vector<std::weak_ptr<engine::Node>> nodes;  // the episode's tree as last seen
};

// Following starts at once, so an episode already running is picked up before the first frame is
// checked.
PlayerWatch::PlayerWatch(engine::Engine& engine) : engine_(engine) {
  subscription_ = engine.trace().subscribe([this](const engine::TraceEvent& e) { onTrace(e); });
  follow();
}

// Both callbacks capture `this`, so they must be gone before the members are.
PlayerWatch::~PlayerWatch() {
  engine_.trace().unsubscribe(subscription_);
  if (listener_) engine_.director().events().removeListener(listener_.get());
}

void PlayerWatch::fail(const std::string& what) {
  // Later breaks are often consequences of the first, so the first one stands.
  if (broken_) return;
  std::string where = "frame " + std::to_string(engine_.director().frame());
  if (episode_ && !episode_->layer.expired())
    where += ", episode " + std::to_string(episode_->episode) + ", step " +
             std::to_string(episode_->ep->storyStep);
  broken_ = where + ": " + what;
}

void PlayerWatch::onTrace(const engine::TraceEvent& e) {
  const bool effect = e.name == "effect.play";
  // Other events leave before the lock is taken.
  if (!effect && e.name != "music.play" && e.name != "effect.unload" && e.name != "step") return;
  std::lock_guard lock(traceMutex_);
  if (e.name == "effect.unload") {
    released_ = true;
    return;
  }
  if (e.name == "step") {
    if (leftEpisode_) startedAfterLeaving_.push_back("step " + e.text("step"));
    return;
  }
  const std::string file = e.text("file");
  // Music and effects that the left episode does not name may start freely, as the next scene has
  // sounds of its own.
  if (leftEpisode_ && leftFiles_.contains(file))
    startedAfterLeaving_.push_back(e.name + " " + file);
  if (!effect) return;
  // Without an integer id the effect could not be looked up in the audio engine later, so it is
  // not recorded.
  const auto* id = e.find("id");
  if (!id || !std::holds_alternative<std::int64_t>(*id)) return;
  const auto n = static_cast<unsigned>(std::get<std::int64_t>(*id));
  effectsStarted_.emplace_back(n, file);
  if (e.has("loop", "true")) loopingEffects_.insert(n);
}

PlayerWatch::TouchState PlayerWatch::touchState(EpisodeScene& ep) const {
  TouchState s;
  s.step = ep.storyStep;
  s.ready = ep.readyToAdvance;
  std::copy(ep.revealPos.begin(), ep.revealPos.end(), s.reveal.begin());
  for (int tag = EpisodeScene::firstSlotTag; tag <= EpisodeScene::bigLineTag; ++tag)
    if (const std::string* text = labelText(ep, tag))
      s.texts[static_cast<std::size_t>(tag - EpisodeScene::firstSlotTag)] = *text;
  // Judged from the state before a touch arrives, because the touch itself may change the step or
  // the flags.
  s.ignoring = ep.storyFinished || ep.storyStep >= ep.traits().stepCount || !ep.skipEnabled;
  return s;
}

void PlayerWatch::onTouchBegan() {
  // Called after the episode's own handler has had the touch: the scene node is below the
  // layer, so its listener comes last.
  if (!episode_ || episode_->layer.expired()) return;
  TouchState now = touchState(*episode_->ep);
  // The earlier snapshot decides: if step 3 was ignoring touches and the step is now 4, the touch
  // got through. Changed reveal positions or texts at the same step mean it completed lines.
  if (beforeTouch_ && beforeTouch_->ignoring) {
    const TouchState& was = *beforeTouch_;
    if (now.step != was.step) {
      fail("a touch moved the story from step " + std::to_string(was.step) + " to " +
           std::to_string(now.step) + " while the step ignored touches");
    } else if (now.ready != was.ready || now.reveal != was.reveal || now.texts != was.texts) {
      fail("a touch completed lines while the step ignored touches");
    }
  }
  // A second touch in the same frame is compared with the result of this one, not with the start
  // of the frame.
  beforeTouch_ = std::move(now);
}

void PlayerWatch::follow() {
  engine::Director& director = engine_.director();
  EpisodeScene* ep = cli::runningEpisode(director);
  // The expiry test comes first in meaning too: a new layer might reuse the old address, and
  // comparing pointers alone would miss the change.
  if (episode_ && (episode_->layer.expired() || ep != episode_->ep)) {
    checkLeft();
    episode_.reset();
    beforeTouch_.reset();
  }
  engine::Scene* scene = director.runningScene();
  if (scene != scene_) {
    scene_ = scene;
    if (listener_) director.events().removeListener(listener_.get());
    listener_.reset();
    if (scene) {
      listener_ = engine::TouchListener::create();
      listener_->onBegan = [this](engine::Touch&) {
        onTouchBegan();
        return false;  // never claims: the touch goes on as if the watch were not there
      };
      director.events().addWithSceneGraphPriority(listener_, scene);
    }
  }
  // The listener is dropped by scenes that remove every listener before they leave.
  if (listener_ && !listener_->isRegistered() && scene)
    director.events().addWithSceneGraphPriority(listener_, scene);
  if (!ep || episode_) return;

  auto f = std::make_unique<Followed>();
  f->layer = ep->self();
  f->ep = ep;
  f->episode = ep->traits().episode;
  f->script = scripts::episodeScript(f->episode);
  // `episode_` stays empty here, so no later check reads steps that do not exist.
  if (!f->script || f->script->steps.empty()) {
    fail("episode " + std::to_string(f->episode) + " runs without a script");
    return;
  }
  const auto& steps = f->script->steps;
  f->lastStep = static_cast<int>(steps.size()) - 1;
  const auto* closing = std::get_if<scripts::Closing>(&steps.back().special);
  f->maxStep = f->lastStep + (closing && !closing->lockTouches ? 1 : 0);
  int count = 0;
  // A running sum: steps that count, do not count, then count give 1, 1, 2.
  for (const ScriptStep& s : steps) f->logCountAfter.push_back(count += countsEntry(s) ? 1 : 0);
  episode_ = std::move(f);
  ++episodesEntered_;
  // The new episode may play the same files as the last one, so the record of the one left is
  // wiped.
  std::lock_guard lock(traceMutex_);
  effectsStarted_.clear();
  loopingEffects_.clear();
  leftEpisode_ = false;
  leftFiles_.clear();
  startedAfterLeaving_.clear();
}

void PlayerWatch::checkEpisode() {
  Followed& f = *episode_;
  EpisodeScene& ep = *f.ep;
  const auto& steps = f.script->steps;
  const int step = ep.storyStep;
  if (step < f.seenStep) {
    fail("the story went back from step " + std::to_string(f.seenStep));
    return;
  }
  if (step > f.maxStep) {
    fail("the story is past its last step, " + std::to_string(f.lastStep));
    return;
  }
  f.seenStep = step;
  // When the story stands one past the closing step, that step's page is still the one to compare
  // with.
  const int shownStep = std::min(step, f.lastStep);

  // The page on screen: steps that clear start a new one, the others add their lines.
  for (int n = f.pageStep + 1; n <= shownStep; ++n) {
    const ScriptStep& s = steps[static_cast<std::size_t>(n)];
    if (s.clearLines) f.onPage.fill("");
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
      // Slots count from 1 and tags from `firstSlotTag`: with a first tag of 2, start slot 3 puts
      // its second line (i = 1) at tag 5.
      const int tag = s.pageKind == scripts::PageKind::bigLine
                          ? EpisodeScene::bigLineTag
                          : EpisodeScene::firstSlotTag + s.startSlot - 1 + static_cast<int>(i);
      if (tag >= EpisodeScene::firstSlotTag && tag <= EpisodeScene::bigLineTag)
        f.onPage[static_cast<std::size_t>(tag)] = s.lines[i];
    }
  }
  f.pageStep = std::max(f.pageStep, shownStep);
  for (int tag = EpisodeScene::firstSlotTag; tag <= EpisodeScene::bigLineTag; ++tag) {
    const std::string* shown = labelText(ep, tag);
    if (!shown) {
      fail("line slot label " + std::to_string(tag) + " is gone");
      return;
    }
    // An empty label passes, as does a line partly revealed; where the page has no line, only an
    // empty label passes.
    if (!f.onPage[static_cast<std::size_t>(tag)].starts_with(*shown)) {
      fail("label " + std::to_string(tag) + " shows \"" + *shown +
           "\", not a beginning of the page's line \"" + f.onPage[static_cast<std::size_t>(tag)] +
           "\"");
      return;
    }
  }

  // The backlog: entries written as the steps so far say, the cursor within them.
  const int expected = f.logCountAfter[static_cast<std::size_t>(shownStep)];
  // While such a step is the current one, either count is accepted: with 5 expected, 4 passes too.
  // Once the story moves on, the full count is required.
  const bool late = countsLate(steps[static_cast<std::size_t>(shownStep)]) &&
                    countsEntry(steps[static_cast<std::size_t>(shownStep)]);
  if (ep.logCount != expected && !(late && ep.logCount == expected - 1)) {
    fail("the log count is " + std::to_string(ep.logCount) + ", the steps so far wrote " +
         std::to_string(expected));
    return;
  }
  if (ep.logCount < 0 || ep.logCount >= static_cast<int>(ep.logEntries.size())) {
    fail("the log count " + std::to_string(ep.logCount) + " is outside the backlog's " +
         std::to_string(ep.logEntries.size()) + " entries");
    return;
  }
  // The count is itself the index of the newest entry, so a count of 3 allows cursors 0 to 3, four
  // entries.
  if (ep.logCursor < 0 || ep.logCursor > ep.logCount) {
    fail("the backlog cursor " + std::to_string(ep.logCursor) +
         " is outside the entries written (" + std::to_string(ep.logCount + 1) + ")");
    return;
  }

  // Taken anew every frame from the whole scene, so nodes added during play are covered when the
  // episode is left.
  f.nodes.clear();
  if (engine::Scene* scene = engine_.director().runningScene()) collect(*scene, f.nodes);
}

void PlayerWatch::checkLeft() {
  Followed& f = *episode_;
  for (const auto& node : f.nodes) {
    if (auto alive = node.lock()) {
      fail("after leaving episode " + std::to_string(f.episode) + ", its " + alive->kind() + " " +
           alive->traceName() + " lives on (with its timers and actions)");
      return;
    }
  }
  engine::AudioEngine& audio = engine_.audio();
  // Paused music counts as well, since it could be resumed.
  if (audio.isMusicPlaying() || audio.isMusicPaused()) {
    fail("after leaving episode " + std::to_string(f.episode) + ", its music " + audio.music() +
         " plays on");
    return;
  }
  std::lock_guard lock(traceMutex_);
  for (const auto& [id, file] : effectsStarted_) {
    if (!audio.isEffectPlaying(id)) continue;
    // A one-shot effect may ring out after the episode, unless its sounds were unloaded since the
    // last check; a looping one would never end by itself.
    if (loopingEffects_.contains(id) || released_) {
      fail("after leaving episode " + std::to_string(f.episode) + ", its effect " + file + " (" +
           std::to_string(id) + ")" +
           (released_ ? " sounds on although its sounds were released" : " loops on"));
      return;
    }
  }
  // Set under the same lock as the file list, so a sound starting on another thread sees both or
  // neither.
  leftEpisode_ = true;
  ++episodesLeft_;
  const EpisodeTraits& traits = episodeTraits(f.episode);
  leftFiles_.insert(traits.effects.begin(), traits.effects.end());
  leftFiles_.insert(traits.released.begin(), traits.released.end());
  leftFiles_.insert(traits.music.begin(), traits.music.end());
  if (!traits.ending.sound.empty()) leftFiles_.insert(traits.ending.sound);
  for (const EndingTrack& track : traits.ending.tracks)
    if (!track.sound.empty()) leftFiles_.insert(track.sound);
}

std::optional<std::string> PlayerWatch::afterFrame() {
  follow();
  if (episode_ && !broken_) checkEpisode();
  {
    std::lock_guard lock(traceMutex_);
    // Cleared only after `follow` has run, because the check on leaving needs to know of an unload
    // in this frame.
    released_ = false;
    if (!startedAfterLeaving_.empty())
      fail("after leaving the episode, " + startedAfterLeaving_.front() + " started");
    startedAfterLeaving_.clear();
  }
  // The snapshot for the next frame's first touch; changes the story makes by itself up to here
  // are not blamed on it.
  if (episode_ && !episode_->layer.expired()) beforeTouch_ = touchState(*episode_->ep);
  return broken_;
}

}  // namespace player_watch
