// The pictures and sounds the front scenes (logo, title, episode list) name, in one place so
// that `kaiki check` can look for the same names the scenes load.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace scene_assets {

namespace logo {
inline constexpr const char* black = "logo_black.png";
inline constexpr const char* logo = "logo.png";
}  // namespace logo

namespace title {
inline constexpr const char* background = "top_tile.png";
inline constexpr const char* startButton = "original_button.png";
inline constexpr const char* music = "bgm.ogg";
}  // namespace title

namespace select {
inline constexpr const char* background = "top_original.jpg";
// Episode 1 … 5.
inline constexpr std::array<const char*, 5> episodeButtons{
    "horror01_button.png", "horror02_button.png", "horror03_button.png", "horror04_button.png",
    "horror05_button.png"};
inline constexpr const char* shareButton = "facebook_share.png";
}  // namespace select

struct SceneFiles {
  std::string scene;  // "title scene"
  std::vector<std::string> files;
};

// The files of the logo, title and episode list scenes, one entry per scene.
std::vector<SceneFiles> frontSceneAssets();

}  // namespace scene_assets
