/*
 * Numbers the line slot ranges and reverses the numbering by trying each range through
 * slotRangeCode, so the formula stands in one place.
 */
#include "scripts/skip_codes.h"

#include <cassert>

namespace scripts {

int slotRangeCode(int first, int last) {
  assert(first >= 1 && first <= last && last <= lineSlotCount &&
         "a slot range lies within slots 1 to 7");
  int code = 2;
  // For 3–5: 2 + 7 + 6 = 15, and 5 - 3 makes it 17.
  for (int a = 1; a < first; ++a) code += lineSlotCount + 1 - a;  // the ranges starting at a
  return code + (last - first);
}

std::optional<SlotRange> slotRangeOfCode(int code) {
  for (int first = 1; first <= lineSlotCount; ++first)
    for (int last = first; last <= lineSlotCount; ++last)
      if (slotRangeCode(first, last) == code) return SlotRange{first, last};
  return std::nullopt;
}

}  // namespace scripts
