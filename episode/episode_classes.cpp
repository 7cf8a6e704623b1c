/*
 * Builds the scene for an episode number: the switch picks an EpisodeClass instantiation, whose
 * static functions delegate to the app's factory templates.
 */
#include "episode/episode_classes.h"

#include "app/scene_factory.h"

template <int Episode>
std::shared_ptr<engine::Scene> EpisodeClass<Episode>::createScene() {
  return app::createScene<EpisodeClass<Episode>>();
}

template <int Episode>
std::shared_ptr<EpisodeClass<Episode>> EpisodeClass<Episode>::create() {
  return app::createLayer<EpisodeClass<Episode>>();
}

// The member bodies are defined in this .cpp, so other files can link only against the
// instantiations listed here; a further episode needs its own line as well as a case below.
template class EpisodeClass<1>;
template class EpisodeClass<2>;
template class EpisodeClass<3>;
template class EpisodeClass<4>;
template class EpisodeClass<5>;

std::shared_ptr<engine::Scene> createEpisodeScene(int episode) {
  switch (episode) {
    case 1:
      return horror01warauotoko::createScene();
    case 2:
      return horror02hizumukoe::createScene();
    case 3:
      return horror03chikakaidan::createScene();
    case 4:
      return horror04uba::createScene();
    case 5:
      return horror05tsukuie::createScene();
    default:
      return nullptr;
  }
}
