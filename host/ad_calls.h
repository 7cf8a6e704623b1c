// The ad module calls the game makes, with the keys and spot ids of the build settings.
#pragma once

class AdCalls {
 public:
  // Once per process: the banner created and hidden, the interstitial created and dismissed.
  static void createAll();
  static void showBanner();
  static void hideBanner();
  static void showInterstitial();
};
