// ads: the ad module's six operations. One bottom banner and one interstitial, created once
// with an API key and a spot id, then shown and hidden. No network is contacted: the module
// keeps the state (which a window may draw as a placeholder) and reports each call to the
// trace, API keys shortened to their last four characters. Main loop only.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Trace;

class AdModule {
 public:
  explicit AdModule(Trace& trace) : trace_(trace) {}

  void createBanner(const std::string& apiKey, const std::string& spotId);
  void showBanner();
  void hideBanner();
  void createInterstitial(const std::string& apiKey, const std::string& spotId);
  void showInterstitial();
  void dismissInterstitial();

  bool bannerCreated() const { return bannerCreated_; }
  // Shown: created and not hidden.
  bool bannerShown() const { return bannerCreated_ && bannerVisible_; }
  bool interstitialCreated() const { return interstitialCreated_; }
  bool interstitialShown() const { return interstitialCreated_ && interstitialVisible_; }

  // "…" and the key's last four characters: enough to tell keys apart in a trace.
  static std::string maskKey(const std::string& apiKey);

 private:
  void report(const char* op, std::vector<std::string> args);
  Trace& trace_;
  bool bannerCreated_ = false;
  bool bannerVisible_ = false;
  bool interstitialCreated_ = false;
  bool interstitialVisible_ = false;
};

}  // namespace engine
