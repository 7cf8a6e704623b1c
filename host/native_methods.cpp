/*
 * Registers one handler per table row, which stores true under that row's flag.
 */
#include "host/native_methods.h"

#include "engine/engine.h"
#include "host/host_flags.h"

void registerNativeMethods() {
  static const std::pair<const char*, const char*> methods[] = {
      {"logView", host_flags::menuLog},
      {"hiddeMessage", host_flags::menuHidden},
      {"TitleBack", host_flags::titleBack},
  };
  for (const auto& [name, flag] : methods) {
    // Captures the pointer by value; the literal it points to outlives the loop.
    engine::host().registerNative(name, [flag] {
      engine::settings().setBool(flag, true);
      engine::settings().flush();
    });
  }
}
