// The skip codes: the number a step stores in the scene's displayTogetherCode and a touch on
// a page that is still typing reads to choose which line slots to complete at once.
//
//   1          completes nothing (steps without text)
//   2 … 29     the line slots first … last, numbered by first slot, then last slot:
//              1–1 is 2, 1–2 is 3, …, 1–7 is 8, 2–2 is 9, …, 6–7 is 28, 7–7 is 29
//   30         the big line
//   31         slots 1–6 and the delayed background at once (only where an episode allows it)
#pragma once

#include <optional>

namespace scripts {

inline constexpr int noSkipCode = 1;
inline constexpr int bigLineCode = 30;
inline constexpr int delayedBackgroundCode = 31;
inline constexpr int lineSlotCount = 7;

struct SlotRange {
  int first = 1;
  int last = 1;
  friend bool operator==(const SlotRange&, const SlotRange&) = default;
};

// The code of the line slots first … last (1 ≤ first ≤ last ≤ 7).
int slotRangeCode(int first, int last);
// The slots of codes 2 … 29; nothing for any other code.
std::optional<SlotRange> slotRangeOfCode(int code);

}  // namespace scripts
