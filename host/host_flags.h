// The host command flags: stored booleans the host's native methods set and the scenes poll
// once per frame.
#pragma once

namespace host_flags {
inline constexpr const char* titleBack = "TitleBack";
inline constexpr const char* menuHidden = "MenuHidden";
inline constexpr const char* menuLog = "MenuLOg";
}  // namespace host_flags
