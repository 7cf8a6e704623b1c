/*
 * Each public call goes through callHost, which reads the signature from the hostMethods table,
 * looks the static method up on the host class and calls it with the arguments wrapped as host
 * values.
 */
#include "host/in_app_billing_jni.h"

#include <vector>

#include "engine/engine.h"
#include "host/build_settings.h"

namespace {

engine::HostValue callHost(const std::string& name, std::vector<engine::HostValue> args = {}) {
  // at() throws for a name that is not in the table, so a new call needs its entry there first.
  const std::string& signature = InAppBillingJni::hostMethods().at(name);
  auto method = engine::host().findStaticMethod(build_settings::hostClassPath, name, signature);
  if (!method) return std::monostate{};
  return engine::host().call(*method, args);
}  // the method, and with it the class reference, is released here

}  // namespace

const std::map<std::string, std::string>& InAppBillingJni::hostMethods() {
  static const std::map<std::string, std::string> methods{
      {"SceneChange", "(I)V"},
      {"OriginalMenu", "(I)V"},
      {"AppLink", "(Ljava/lang/String;)V"},
      {"isConnected", "()Z"},
      {"facebookShare", "()V"},
      {"googleplusVisible", "()V"},
      {"googleplusInvisible", "()V"},
  };
  return methods;
}

void InAppBillingJni::SceneChange(int sceneCode) { callHost("SceneChange", {sceneCode}); }
void InAppBillingJni::OriginalMenu(int sceneCode) { callHost("OriginalMenu", {sceneCode}); }
void InAppBillingJni::AppLink(const char* url) {
  // Building a std::string from a null pointer is undefined, so null goes out as empty text.
  callHost("AppLink", {std::string(url ? url : "")});
}
bool InAppBillingJni::network() {
  const engine::HostValue answer = callHost("isConnected");
  // Null when the answer holds no bool, as after a failed lookup.
  const bool* connected = std::get_if<bool>(&answer);
  return connected && *connected;
}
void InAppBillingJni::facebookShare() { callHost("facebookShare"); }
void InAppBillingJni::googleplusVisible() { callHost("googleplusVisible"); }
void InAppBillingJni::googleplusInvisible() { callHost("googleplusInvisible"); }
