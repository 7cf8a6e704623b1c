// ttAnimation: the fades and waits used in action sequences everywhere.
#pragma once

#include "engine/actions.h"

class ttAnimation {
 public:
  // To fully opaque, from transparent.
  static engine::ActionPtr fadein(float seconds) { return engine::fadeIn(seconds); }
  // To fully transparent, from the current opacity.
  static engine::ActionPtr fadeout(float seconds) { return engine::fadeOut(seconds); }
  static engine::ActionPtr delayTime(float seconds) { return engine::wait(seconds); }
};
