/*
 * Each operation is first reported to the trace and then recorded in flags; both create calls mask
 * the key before it reaches report.
 */
#include "engine/ads.h"

#include "engine/trace.h"

namespace engine {

std::string AdModule::maskKey(const std::string& apiKey) {
  // A key this short would be shown whole by the line below.
  if (apiKey.size() <= 4) return "…";
  return "…" + apiKey.substr(apiKey.size() - 4);
}

void AdModule::report(const char* op, std::vector<std::string> args) {
  trace_.emit("ad", {{"op", op}, {"args", std::move(args)}});
}

void AdModule::createBanner(const std::string& apiKey, const std::string& spotId) {
  report("createBanner", {maskKey(apiKey), spotId});
  bannerCreated_ = true;
  // A banner shows from its creation, while an interstitial waits for a show call made after it:
  // creating one clears any earlier show.
  bannerVisible_ = true;
}

void AdModule::showBanner() {
  report("showBanner", {});
  bannerVisible_ = true;
}

void AdModule::hideBanner() {
  report("hideBanner", {});
  bannerVisible_ = false;
}

void AdModule::createInterstitial(const std::string& apiKey, const std::string& spotId) {
  report("createInterstitial", {maskKey(apiKey), spotId});
  interstitialCreated_ = true;
  interstitialVisible_ = false;
}

void AdModule::showInterstitial() {
  report("showInterstitial", {});
  interstitialVisible_ = true;
}

void AdModule::dismissInterstitial() {
  report("dismissInterstitial", {});
  interstitialVisible_ = false;
}

}  // namespace engine
