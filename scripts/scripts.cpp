/*
 * Turns an episode number into its step table: each case hands back the address of what that
 * episode's function refers to, so nothing is copied here.
 */
#include "scripts/script_step.h"

namespace scripts {

const Script& episode1Script();
const Script& episode2Script();
const Script& episode3Script();
const Script& episode4Script();
const Script& episode5Script();

const Script* episodeScript(int episode) {
  switch (episode) {
    case 1:
      return &episode1Script();
    case 2:
      return &episode2Script();
    case 3:
      return &episode3Script();
    case 4:
      return &episode4Script();
    case 5:
      return &episode5Script();
    default:
      return nullptr;  // there are five episodes
  }
}

}  // namespace scripts
