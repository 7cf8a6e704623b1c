/*
 * Plays the game from a string of bytes and reports the first thing found wrong. The first byte
 * picks the starting scene and whether the host answers as online; after that each event is an
 * opcode byte, followed by whatever arguments its case reads. Events queue input or step frames,
 * and the watch looks at the game after each frame; its first finding ends the play. The writer at
 * the end produces the same byte form for the seed inputs, so reading and writing must be changed
 * together.
 */
#include "tests/fuzz/fuzz_play.h"

#include <array>
#include <memory>
#include <thread>

#include "app/game_app.h"
#include "cli/headless_runner.h"
#include "cli/reader.h"
#include "engine/engine.h"
#include "engine/recording_host.h"
#include "episode/episode_scene.h"
#include "host/build_settings.h"
#include "host/in_app_billing_jni.h"
#include "scripts/script_step.h"
#include "tests/fuzz/player_watch.h"

namespace fuzz_play {

namespace {

// Values either axis may take besides the screen and its margin: far away, and the edges of
// the screen and of the message window's box, on and just off them.
constexpr std::array<float, 16> awkwardCoordinates{-1e6f, 1e6f,    -1e5f,   1e5f,   -1,     0,
                                                   720,   721,     1280,    1281,   17.99f, 18,
                                                   702,   702.01f, 112.64f, 496.64f};
// A coordinate value at or above this picks from the awkward ones.
constexpr unsigned awkwardFrom = 0xF000;
// How far beyond the screen an ordinary coordinate may lie. Reading and writing both use it, so
// changing it shifts the points in inputs already stored.
constexpr float margin = 60;

// Where a player aims: the message window (centre, corners, just outside), the title's start
// button, the five episode buttons, the share button, the backlog's close button, the middle of
// the screen and a point off it.
constexpr std::array<engine::Point, placeCount> places{{
    {360, 304.64f},
    {18, 112.64f},
    {702, 496.64f},
    {17.9f, 112.6f},
    {360, 544},
    {360, 979.2f},
    {360, 864},
    {360, 748.8f},
    {360, 633.6f},
    {360, 518.4f},
    {360, 409.6f},
    {687.6f, 1241.6f},
    {360, 640},
    {360, 1279},
    {-5, -5},
}};

// The host event selects by position, so reordering these changes what existing inputs do.
constexpr const char* hostCommands[] = {"logView", "hiddeMessage", "TitleBack"};

// The bytes of one input, read front to back; past the end every byte is 0.
class Bytes {
 public:
  // Keeps only the pointer, so the data must outlive this object.
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  // The position advances past the end too, so an event that is cut short completes with zeros and
  // `done()` stays true.
  int byte() { return at_ < size_ ? data_[at_++] : (++at_, 0); }
  // High byte first. The first read has its own statement because the order of two calls within
  // one expression would not be fixed.
  unsigned word() {
    const unsigned hi = static_cast<unsigned>(byte());
    return hi << 8 | static_cast<unsigned>(byte());
  }
  float coordinate(float extent) {
    const unsigned v = word();
    // The low four bits index the table, which ties the mask to its 16 entries. For example,
    // 0xF003 gives 1e5.
    if (v >= awkwardFrom) return awkwardCoordinates[v & 15];
    // Ordinary values move in quarter pixels. For an extent of 720 there are (720 + 120) * 4 =
    // 3360 steps, from -60 to 779.75, and a word of 1680 gives 420 - 60 = 360.
    const auto quarters = static_cast<unsigned>((extent + 2 * margin) * 4);
    return -margin + static_cast<float>(v % quarters) / 4.0f;
  }
  engine::Point point() {
    // x is read before y, matching the order in which `InputWriter::point` writes them.
    const float x = coordinate(720);
    return {x, coordinate(1280)};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

class Game {
 public:
  Game(int start, bool online, const std::filesystem::path& assets, std::ostream* trace) {
    auto host = std::make_unique<engine::RecordingHost>(build_settings::hostClassPath,
                                                        InAppBillingJni::hostMethods());
    host->setAnswer("isConnected", online);
    engine::Backends backends;
    backends.host = std::move(host);
    engine_ = std::make_unique<engine::Engine>(std::move(backends));
    // Connected before booting, so that the events of the start are in the trace as well.
    if (trace) engine_->trace().writeJsonLines(*trace);
    engine_->files().setRoot(assets);
    // A start of 0, or a number without a script, begins at the logo.
    const std::string first =
        start > 0 && scripts::episodeScript(start) ? "episode:" + std::to_string(start) : "logo";
    auto scene = *cli::firstSceneFor(first);
    engine_->boot([&] { kaikiStartup(scene); });
    watch_ = std::make_unique<player_watch::PlayerWatch>(*engine_);
  }
  ~Game() {
    // The watch was built on the engine, so it has to go first.
    watch_.reset();
    engine_.reset();
  }

  engine::Director& director() { return engine_->director(); }
  bool broken() const { return broken_.has_value(); }
  bool outOfFrames() const { return frames_ >= maxFrames; }
  const std::optional<std::string>& result() const { return broken_; }
  std::int64_t frames() const { return frames_; }
  const player_watch::PlayerWatch& watch() const { return *watch_; }

  // One frame, as the headless runner steps it: none while the app is in the background.
  bool tick() {
    // False covers a finding, a spent frame budget and a stopped frame loop alike; the loops that
    // call this stop in each case. Because a broken game is not stepped again, the first finding
    // is never overwritten.
    if (broken() || outOfFrames() || !director().frameLoopRunning()) return false;
    director().tick();
    ++frames_;
    broken_ = watch_->afterFrame();
    return !broken();
  }
  void ticks(int frames) {
    for (int i = 0; i < frames && tick(); ++i) {
    }
  }
  void touch(engine::TouchPhase phase, int id, engine::Point p) {
    director().queueTouch(phase, id, p);
  }
  // The frame in between puts the press and the release in different frames. The release stays
  // queued until the next frame is stepped.
  void tap(int id, engine::Point p) {
    touch(engine::TouchPhase::began, id, p);
    tick();
    touch(engine::TouchPhase::ended, id, p);
  }
  // As the host does: from its own thread, the game waiting until the call returns.
  void hostCalls(const char* name) {
    std::thread host([this, name] { engine_->host().callNative(name); });
    host.join();
  }
  void app(bool background) {
    if (background) {
      engine_->enterBackground();
    } else {
      engine_->enterForeground();
    }
  }
  // Pages read as the headless reader reads them, while an episode is on screen.
  void read(int pages, double readingSeconds) {
    cli::Reader reader(readingSeconds);
    // A page that does not come within two minutes will not come by reading.
    for (int idle = 0; reader.touches() < pages && idle < 60 * 120;) {
      // Asked again before each frame, because reading on can end the episode.
      if (!cli::runningEpisode(director())) return;
      const int before = reader.touches();
      reader.beforeFrame(director());
      if (!tick()) return;
      // Counts the frames since the last touch, so a long read goes on as long as pages keep
      // coming.
      idle = reader.touches() > before ? 0 : idle + 1;
    }
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<player_watch::PlayerWatch> watch_;
  std::optional<std::string> broken_;
  std::int64_t frames_ = 0;
};

const engine::TouchPhase phases[] = {engine::TouchPhase::began, engine::TouchPhase::moved,
                                     engine::TouchPhase::ended, engine::TouchPhase::cancelled};

// Decodes and carries out one event. The opcode byte holds two numbers: its remainder by
// `opcodeCount` picks the case, and the quotient is a parameter that each case reads in its own
// way.
void playOne(Game& g, Bytes& in) {
  const int code = in.byte();
  const int parameter = code / opcodeCount;
  switch (static_cast<Op>(code % opcodeCount)) {
    case Op::wait:
      // An odd parameter adds 256, so one event can wait from 0 to 511 frames.
      g.ticks(in.byte() + (parameter % 2) * 256);
      break;
    case Op::frame:
      g.tick();
      break;
    case Op::touch: {
      const engine::Point p = in.point();
      // A parameter of 6 ends touch 1, since 6 % 4 = 2 and 6 / 4 % 5 = 1. No matching press is
      // required, so a touch may also move or end without having begun.
      g.touch(phases[parameter % 4], parameter / 4 % 5, p);
      break;
    }
    case Op::tap:
      g.tap(parameter % 5, in.point());
      break;
    case Op::drag: {
      const int id = parameter % 5;
      const engine::Point from = in.point();
      const engine::Point to = in.point();
      const int frames = in.byte() % 61;
      g.touch(engine::TouchPhase::began, id, from);
      // Counting from 1 makes the last move land exactly on the target. With 0 frames the loop is
      // skipped, and so is the division by zero, and the touch ends at the target without any
      // moves.
      for (int i = 1; i <= frames; ++i) {
        g.tick();
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        g.touch(engine::TouchPhase::moved, id,
                {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
      }
      g.tick();
      g.touch(engine::TouchPhase::ended, id, to);
      break;
    }
    case Op::several: {
      // Between two and five touches, which is what the array has room for.
      const int count = 2 + parameter % 4;
      std::array<engine::Point, 5> at{};
      for (int i = 0; i < count; ++i) {
        at[static_cast<std::size_t>(i)] = in.point();
        g.touch(engine::TouchPhase::began, i, at[static_cast<std::size_t>(i)]);
      }
      g.tick();
      for (int i = 0; i < count; ++i)
        g.touch(engine::TouchPhase::ended, i, at[static_cast<std::size_t>(i)]);
      break;
    }
    case Op::key:
      // Parameters 0 and 1 pass false, 2 and 3 pass true; even ones use the back key and odd ones
      // the menu key.
      g.director().queueKey(parameter % 4 >= 2,
                            parameter % 2 ? engine::keys::menu : engine::keys::back);
      break;
    case Op::host:
      g.hostCalls(hostCommands[parameter % 3]);
      break;
    case Op::app:
      g.app(parameter % 2 == 0);
      break;
    case Op::place:
      g.tap(0, places[static_cast<std::size_t>(in.byte() % placeCount)]);
      break;
    case Op::hasty: {
      const int taps = in.byte();
      const int gap = 1 + parameter % 8;
      // Each round takes one frame for the tap plus `gap` more. The checks end the loop early once
      // no further frame can be stepped.
      for (int i = 0; i < taps && !g.broken() && !g.outOfFrames(); ++i) {
        g.tap(0, places[0]);
        g.ticks(gap);
      }
      break;
    }
    case Op::read:
      g.read(1 + in.byte() % 32, parameter / 10.0);
      break;
  }
}

}  // namespace

std::optional<std::string> play(const std::uint8_t* data, std::size_t size,
                                const std::filesystem::path& assets, PlayStats* stats,
                                std::ostream* trace) {
  Bytes in(data, size);
  const int header = in.byte();
  // A header of 8 means start 2 and online, since 8 % 6 = 2 and 8 / 6 = 1.
  Game g(header % 6, header / 6 % 2 == 1, assets, trace);
  std::int64_t events = 0;
  while (!in.done() && !g.broken() && !g.outOfFrames()) {
    playOne(g, in);
    ++events;
  }
  // Whatever the last event left going (a delayed cue, the ending) has its time to show.
  if (!g.director().frameLoopRunning()) g.app(false);
  g.ticks(static_cast<int>(settleFrames));
  // The numbers are added to what is there, so one object can total many plays.
  if (stats) {
    stats->events += events;
    stats->frames += g.frames();
    stats->episodesEntered += g.watch().episodesEntered();
    stats->episodesLeft += g.watch().episodesLeft();
  }
  return g.result();
}

// ---- InputWriter

InputWriter::InputWriter(int start, bool online) { byte(start + (online ? 6 : 0)); }

// The inverse of the split in `playOne`. The sum must stay below 256, because `byte` keeps only
// the low eight bits.
InputWriter& InputWriter::op(Op kind, int parameter) {
  return byte(static_cast<int>(kind) + opcodeCount * parameter);
}

InputWriter& InputWriter::byte(int value) {
  bytes_.push_back(static_cast<std::uint8_t>(value));
  return *this;
}

// For 360 this gives (360 + 60) * 4 = 1680, written as 6 and 144, which reads back as 360. Values
// between quarter pixels are rounded down.
InputWriter& InputWriter::point(float x, float y) {
  for (const float v : {x, y}) {
    const auto quarters = static_cast<unsigned>((v + margin) * 4);
    byte(static_cast<int>(quarters >> 8));
    byte(static_cast<int>(quarters & 255));
  }
  return *this;
}

// One event holds at most 511 frames, so longer waits are split: 600 becomes 511 and 89.
InputWriter& InputWriter::wait(int frames) {
  while (frames > 0) {
    const int now = std::min(frames, 511);
    op(Op::wait, now >= 256 ? 1 : 0).byte(now % 256);
    frames -= now;
  }
  return *this;
}

InputWriter& InputWriter::place(int which) { return op(Op::place).byte(which); }

InputWriter& InputWriter::hasty(int taps, int gap) {
  // Subtracting 1 undoes the 1 that playing adds, so gaps from 1 to 8 survive the trip.
  return op(Op::hasty, (gap - 1) % 8).byte(taps);
}

InputWriter& InputWriter::read(int pages, int tenths) {
  return op(Op::read, tenths).byte((pages - 1) % 32);
}

InputWriter& InputWriter::host(int which) { return op(Op::host, which); }

std::vector<Seed> seedInputs() {
  std::vector<Seed> seeds;
  for (int n = 1; n <= 5; ++n) {
    if (!scripts::episodeScript(n)) continue;
    const std::string e = "episode" + std::to_string(n);
    // From the logo: the title after 5 s, its start button 1.5 s later, the list's buttons
    // 1.5 s after that.
    seeds.push_back(
        {"logo-" + e,
         InputWriter(0).wait(330).wait(100).place(4).wait(100).place(4 + n).hasty(255, 2).bytes()});
    seeds.push_back(
        {e + "-hasty", InputWriter(n).hasty(255, 1).hasty(255, 3).wait(511).wait(511).bytes()});
    seeds.push_back(
        {e + "-reader", InputWriter(n).read(32, 0).read(32, 0).read(32, 0).read(32, 0).bytes()});
    InputWriter busy(n, true);
    busy.read(6, 5).host(0).op(Op::drag).point(360, 900).point(360, 200).byte(20);
    // The wait between the two app events steps no frames, because the game is in the background
    // until the second one.
    busy.place(11).host(1).place(0).read(4, 2).op(Op::app, 0).wait(60).op(Op::app, 1);
    // Parameter 1 means three touches, so exactly three points must follow; with another number,
    // the rest of the input would be read out of step.
    busy.op(Op::several, 1).point(360, 300).point(100, 1200).point(700, 120);
    busy.op(Op::key, 1).op(Op::key, 0).read(8, 0).host(2).wait(200);
    seeds.push_back({e + "-commands", busy.bytes()});
  }
  return seeds;
}

}  // namespace fuzz_play
