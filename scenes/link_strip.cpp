/*
 * Builds the strip near the bottom of a layer, choosing web view or black band by one question to
 * the host at the time of the call; a later change of connection does not swap them.
 */
#include "scenes/link_strip.h"

#include "engine/engine.h"
#include "host/build_settings.h"
#include "host/in_app_billing_jni.h"

namespace link_strip {

engine::Node* add(engine::Node& layer) {
  const engine::Size size = engine::director().visibleSize();
  const float height = static_cast<float>(size.height * 0.118);
  if (InAppBillingJni::network()) {
    auto web = engine::WebView::create();
    web->setAnchorPoint({0.5f, 0.5f});
    web->setContentSize({size.width, height});
    // The position is the centre: on a screen 1000 high the view is 118 high and spans 88 to 206.
    web->setPosition(static_cast<float>(size.width * 0.5), static_cast<float>(size.height * 0.147));
    web->loadUrl(build_settings::appLinkUrl);
    web->setScalesPageToFit(true);
    web->shouldStart = [](engine::WebView& view, const std::string& url) {
      view.loadUrl(build_settings::appLinkUrl);
      InAppBillingJni::AppLink(url.c_str());
      return true;
    };
    web->didFinish = [](engine::WebView&, const std::string&) {};
    web->didFail = [](engine::WebView&, const std::string&) {};
    // The returned pointer does not own the view. Only the web view carries webViewTag, by which
    // the scenes remove it later.
    engine::Node* raw = web.get();
    layer.addChild(web, 1, webViewTag);
    return raw;
  }
  auto band = engine::ColorLayer::create({0, 0, 0, 255}, {size.width, height});
  band->setPosition(0, static_cast<float>(size.height * 0.085));
  layer.addChild(band, 1);
  return nullptr;
}

}  // namespace link_strip
