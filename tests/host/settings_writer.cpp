// The crash test's writer, a process of its own so that it is quick to start and to kill:
//   host_settings_writer FILE FD [--limit-file-size]
// From the round in FILE on, writes round n+1, n+2, … with the flags its bits say, a flush
// each, until it is killed; after each flush "F" on descriptor FD, and "W<warning>\n" for each
// warning. --limit-file-size makes every write fail, as on a full disk.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/settings.h"
#include "tests/host/settings_writer.h"

using namespace settings_writer;

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--limit-file-size") != 0))
    return 2;
  const int report = std::atoi(argv[2]);
  if (argc == 4) {
    // The settings fit in no file this small: every write of the temporary fails.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  auto say = [report](const std::string& text) {
    if (::write(report, text.data(), text.size()) < 0) ::_exit(3);
  };
  engine::Settings store(argv[1], nullptr, [&](const std::string& w) { say("W" + w + "\n"); });
  for (long long n = store.getInt(roundKey, 0) + 1;; ++n) {
    for (int i = 0; i < 3; ++i) store.setBool(flags[i], flagOf(n, i));
    store.setInt(roundKey, n);
    store.flush();
    say("F");
  }
}
