// A whole game played from bytes: the first byte picks where the game starts (the logo, or an
// episode that has a script) and whether the host is online; every later event is one opcode
// byte and its arguments. Events are touches with ids and positions anywhere on and off the
// screen, taps, drags, several touches in one frame, the back and menu keys, the host's three
// commands from a thread of its own, the app going to the background and back, waits of 0 to
// 511 frames, taps on the places a player aims at, runs of hasty taps and stretches of patient
// reading. Missing argument bytes read as 0, so every byte string is a game. After every
// frame the player watch checks what a player would notice; the first rule broken ends the game.
// The real asset pack is used; frames are the engine's virtual 1/60 s, as in a headless run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace fuzz_play {

// The opcodes; an opcode byte's value modulo `opcodeCount` is its kind, the rest (value divided
// by `opcodeCount`, 0 … 21) a small parameter.
enum class Op : std::uint8_t {
  wait,     // 1 byte: frames (+256 when the parameter is odd)
  frame,    // one frame
  touch,    // 4 bytes, a point; parameter: phase (mod 4), then id (div 4, mod 5)
  tap,      // 4 bytes, a point; parameter: id (mod 5). Began, a frame, ended
  drag,     // 9 bytes: from, to, frames (mod 61); parameter: id. A move every frame
  several,  // parameter: 2 … 5 touches (mod 4, + 2), 4 bytes each, began in one frame
  key,      // parameter: released back, released menu, pressed back, pressed menu (mod 4)
  host,     // parameter: logView, hiddeMessage, TitleBack (mod 3), from the host's thread
  app,      // parameter: background, foreground (mod 2)
  place,    // 1 byte: which of the places a player aims at (a tap there)
  hasty,    // 1 byte: taps on the message window; parameter: frames between them (mod 8, + 1)
  read,     // 1 byte: pages to read (mod 32, + 1); parameter: reading time, 0.1 s steps
};
inline constexpr int opcodeCount = 12;

// The places of `Op::place`, in order.
inline constexpr int placeCount = 15;

// The most frames one input may run, so that every input ends in bounded time; the frames an
// input leaves for the game to settle after its last event, within the same bound.
inline constexpr std::int64_t maxFrames = 30000;
inline constexpr std::int64_t settleFrames = 180;

struct PlayStats {
  std::int64_t events = 0;  // opcodes played
  std::int64_t frames = 0;  // frames stepped
  int episodesEntered = 0;
  int episodesLeft = 0;  // by their ending or the host's command
};

// Plays `data` on a fresh game on the asset pack at `assets`; the first rule a player would see
// broken, or nothing. With `trace`, the game's trace is written there as JSON Lines.
std::optional<std::string> play(const std::uint8_t* data, std::size_t size,
                                const std::filesystem::path& assets, PlayStats* stats = nullptr,
                                std::ostream* trace = nullptr);

// Writes inputs in the form `play` reads, for seeds and tests.
class InputWriter {
 public:
  // `start`: 0 the logo, N episode N.
  explicit InputWriter(int start, bool online = false);
  InputWriter& op(Op kind, int parameter = 0);
  InputWriter& byte(int value);
  // A point on the screen (0 … 720, 0 … 1280, quarter points), as `Op::touch` and others read it.
  InputWriter& point(float x, float y);
  InputWriter& wait(int frames);
  InputWriter& place(int which);
  InputWriter& hasty(int taps, int gap);
  InputWriter& read(int pages, int tenths);
  InputWriter& host(int which);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Inputs a fuzzing run starts from: into every episode from the logo, each episode read through
// hastily and patiently, with host commands, backlog drags and a trip to the background. Named
// for the files they are written to.
struct Seed {
  std::string name;
  std::vector<std::uint8_t> bytes;
};
std::vector<Seed> seedInputs();

}  // namespace fuzz_play
