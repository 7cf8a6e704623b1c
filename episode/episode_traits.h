// What differs between the five episodes: one row per episode. Everything else about an
// episode scene is the same design.
#pragma once

#include <string>
#include <vector>

struct EpisodeTraits {
  int episode;                        // 1 … 5
  std::string className;              // the episode scene's class name
  int sceneCode;                      // told to the host: SceneChange, OriginalMenu
  int stepCount;                      // steps of the script = backlog entries
  std::vector<std::string> effects;   // preloaded at initialisation, in order
  std::vector<std::string> music;     // preloaded at initialisation, in order
  std::vector<std::string> released;  // effects unloaded when the episode is left, in order
  bool musicFadeOut;                  // the per-frame update fades the music out (episode 4)
  std::string preloadedPicture;       // put in the texture cache at initialisation, or empty
  std::string titlePicture;           // the opening step's picture
};

// The row of episode 1 … 5.
const EpisodeTraits& episodeTraits(int episode);
