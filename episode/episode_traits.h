// What differs between the five episodes: one row per episode. Everything else about an
// episode scene is the same design.
#pragma once

#include <string>
#include <vector>

// One picture of an ending and what is done to it, in order: wait, sound, fade out, wait, leave.
struct EndingTrack {
  std::string picture;  // created centred on the screen; empty: the background node itself
  int z = 6;            // z-order of a created picture
  float wait = 0;       // seconds before the sound and the fade
  std::string sound;    // played with Se_Play after the wait, or empty
  float fade = 0;       // seconds of the fade-out (0: it vanishes at once)
  float waitAfter = 0;  // seconds after the fade
  bool leaves = false;  // the episode is left at the end of this track
};

// The closing picture sequence of an episode, started by the closing step.
struct Ending {
  std::string sound;                // played at once, or empty
  bool soundIsListed = true;        // played with Se_Play (Se_Stop can stop it) or directly
  std::string background;           // shown on the background node at once, or empty
  std::vector<EndingTrack> tracks;  // pictures created in this order (the last on top)
  bool releasesSounds = true;       // the banner is hidden and the effects released on leaving
};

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
  bool skipShowsDelayedBackground;    // skip code 31: slots 1–6 and the delayed background
  Ending ending;
};

// Every picture and sound the episode scene itself names (not its script): preloads, the
// title picture, the ending, the close button, the black background, episode 3's corridor.
std::vector<std::string> episodeSceneAssets(int episode);

// Episode 3's picture sequence (drawPictures): each shown 2 s, the last with the window back.
inline constexpr const char* corridorPictures[] = {"h03rouka.jpg", "h03roukakage.jpg",
                                                   "h03rouka.jpg", "h03nurse.jpg"};

// The row of episode 1 … 5.
const EpisodeTraits& episodeTraits(int episode);
