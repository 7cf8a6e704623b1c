// InAppBillingJni: calls into the host activity's static methods (it does no billing). Each
// looks the method up by class path, name and signature, calls it and releases the class
// reference; a method the host does not have makes the call do nothing.
#pragma once

#include <map>
#include <string>

class InAppBillingJni {
 public:
  // Scene code of the scene being initialised: 0 title, 1 episode list, 2 … 6 episodes.
  static void SceneChange(int sceneCode);
  // Scene code of the scene whose menu key was released.
  static void OriginalMenu(int sceneCode);
  static void AppLink(const char* url);
  // Whether the host reports a network connection; false if it cannot be asked.
  static bool network();
  static void facebookShare();
  static void googleplusVisible();
  static void googleplusInvisible();

  // The host activity's static methods the game calls: name → JNI signature.
  static const std::map<std::string, std::string>& hostMethods();
};
