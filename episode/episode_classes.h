// The five episode scene classes. They share EpisodeScene; each is its row of EpisodeTraits.
#pragma once

#include <memory>

#include "episode/episode_scene.h"

template <int Episode>
class EpisodeClass : public EpisodeScene {
 public:
  EpisodeClass() : EpisodeScene(episodeTraits(Episode)) {}
  static std::shared_ptr<engine::Scene> createScene();
  static std::shared_ptr<EpisodeClass> create();
};

using horror01warauotoko = EpisodeClass<1>;
using horror02hizumukoe = EpisodeClass<2>;
using horror03chikakaidan = EpisodeClass<3>;
using horror04uba = EpisodeClass<4>;
using horror05tsukuie = EpisodeClass<5>;

// The scene of episode 1 … 5, or nullptr for any other number.
std::shared_ptr<engine::Scene> createEpisodeScene(int episode);
