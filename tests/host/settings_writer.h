// What the settings writer of the crash test writes, shared by the writer and the test: the
// three host command flags, set from the bits of a round number that is stored beside them.
#pragma once

#include "host/host_flags.h"

namespace settings_writer {

inline constexpr const char* flags[] = {host_flags::titleBack, host_flags::menuHidden,
                                        host_flags::menuLog};
inline constexpr const char* roundKey = "round";  // which state of the writer the file holds

inline bool flagOf(long long round, int which) { return (round >> which & 1) != 0; }

}  // namespace settings_writer
