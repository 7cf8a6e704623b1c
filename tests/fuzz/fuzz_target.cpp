// The libFuzzer target: each input is a whole game (see fuzz_play.h), played on the real asset
// pack under the address and undefined-behaviour sanitizers; a rule a player would see broken
// aborts, so libFuzzer keeps the input. At exit it prints how much was played, for the figures
// of a run (events and frames per second).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_play.h"

namespace {

fuzz_play::PlayStats totals;
std::int64_t inputs = 0;
const auto began = std::chrono::steady_clock::now();

void printTotals() {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::fprintf(stderr,
               "kaiki fuzz: %lld inputs, %lld events, %lld frames, %d episodes entered, %d left "
               "in %.1f s (%.0f events/s, %.0f frames/s)\n",
               static_cast<long long>(inputs), static_cast<long long>(totals.events),
               static_cast<long long>(totals.frames), totals.episodesEntered, totals.episodesLeft,
               seconds, static_cast<double>(totals.events) / seconds,
               static_cast<double>(totals.frames) / seconds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(printTotals);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ++inputs;
  if (auto broken = fuzz_play::play(data, size, KAIKI_DEFAULT_ASSETS, &totals)) {
    std::fprintf(stderr, "kaiki fuzz: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
