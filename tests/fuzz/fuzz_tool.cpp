// The fuzzer's companion: writes its seed inputs, and replays inputs it found to say what broke.
//   kaiki_fuzz_tool seeds DIR             the seed inputs, one file each
//   kaiki_fuzz_tool replay FILE [--trace] the rule the input breaks (exit 1), or "ok"; with
//                                         --trace the game's trace as JSON Lines on stdout
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/fuzz/fuzz_play.h"
#include "tests/support/test_support.h"

namespace {

int writeSeeds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const auto& seed : fuzz_play::seedInputs()) {
    std::ofstream out(dir / seed.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()),
              static_cast<std::streamsize>(seed.bytes.size()));
    if (!out.flush()) {
      std::cerr << "kaiki_fuzz_tool: cannot write " << (dir / seed.name).string() << "\n";
      return 1;
    }
  }
  return 0;
}

int replay(const std::filesystem::path& file, bool trace) {
  const std::string bytes = test_support::readFile(file);
  fuzz_play::PlayStats stats;
  const auto broken =
      fuzz_play::play(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                      KAIKI_DEFAULT_ASSETS, &stats, trace ? &std::cout : nullptr);
  std::cerr << file.string() << ": " << stats.events << " events, " << stats.frames
            << " frames: " << broken.value_or("ok") << "\n";
  return broken ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "seeds" && argc == 3) return writeSeeds(argv[2]);
  if (command == "replay" && (argc == 3 || (argc == 4 && std::string(argv[3]) == "--trace")))
    return replay(argv[2], argc == 4);
  std::cerr << "usage: kaiki_fuzz_tool seeds DIR | replay FILE [--trace]\n";
  return 2;
}
