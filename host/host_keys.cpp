/*
 * Turns a key code into one host call; a code other than menu or back does nothing.
 */
#include "host/host_keys.h"

#include "engine/engine.h"
#include "host/in_app_billing_jni.h"

void handleHostKey(int code, int sceneCode) {
  if (code == engine::keys::menu) {
    InAppBillingJni::OriginalMenu(sceneCode);
  } else if (code == engine::keys::back) {
    engine::host().showMessageBox("ExitAd", "command");
  }
}
