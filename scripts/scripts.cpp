#include "scripts/script_step.h"

namespace scripts {

const Script& episode1Script();
const Script& episode2Script();

const Script* episodeScript(int episode) {
  switch (episode) {
    case 1:
      return &episode1Script();
    case 2:
      return &episode2Script();
    default:
      return nullptr;  // episodes 3 to 5 are not in this tree yet
  }
}

}  // namespace scripts
