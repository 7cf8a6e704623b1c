// The app-link strip of the title and the episode list: a web view with the app-link page
// when the host is online, a black band when it is not. A link followed inside the page is
// handed to the host, and the strip goes back to the app-link page.
#pragma once

#include "engine/node.h"

namespace link_strip {

inline constexpr int webViewTag = 9999;

// Asks the host whether it is online and adds the matching strip to `layer` with z 1.
// Returns the web view, or nullptr for the black band.
engine::Node* add(engine::Node& layer);

}  // namespace link_strip
