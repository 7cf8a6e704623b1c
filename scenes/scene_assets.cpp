/*
 * Builds the list from the same constants the scenes load from, so a file renamed in the header
 * changes here as well.
 */
#include "scenes/scene_assets.h"

namespace scene_assets {

std::vector<SceneFiles> frontSceneAssets() {
  SceneFiles list{"episode select scene", {select::background}};
  list.files.insert(list.files.end(), select::episodeButtons.begin(), select::episodeButtons.end());
  list.files.push_back(select::shareButton);
  return {{"logo scene", {logo::black, logo::logo}},
          {"title scene", {title::background, title::startButton, title::music}},
          std::move(list)};
}

}  // namespace scene_assets
