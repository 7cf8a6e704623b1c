#include "scripts/script_step.h"

namespace scripts {

const Script& episode1Script();

const Script* episodeScript(int episode) {
  switch (episode) {
    case 1:
      return &episode1Script();
    default:
      return nullptr;  // episodes 2 to 5 are not written yet
  }
}

}  // namespace scripts
