/*
 * Hands each call on to the engine's ad module. Creating an ad is followed at once by putting it
 * away, so it waits for a show call.
 */
#include "host/ad_calls.h"

#include "engine/engine.h"
#include "host/build_settings.h"

void AdCalls::createAll() {
  engine::AdModule& ads = engine::ads();
  ads.createBanner(build_settings::bannerApiKey, build_settings::bannerSpotId);
  ads.hideBanner();
  ads.createInterstitial(build_settings::interstitialApiKey, build_settings::interstitialSpotId);
  ads.dismissInterstitial();
}

void AdCalls::showBanner() { engine::ads().showBanner(); }
void AdCalls::hideBanner() { engine::ads().hideBanner(); }
void AdCalls::showInterstitial() { engine::ads().showInterstitial(); }
