// png_output: screenshots. Draws a scene with SceneRenderer into an RGBA surface through SDL's
// software renderer, and saves the surface as PNG with SDL2_image. May call SDL, SDL2_image and
// the renderer.
#include <SDL_image.h>

#include "desktop/renderer.h"

namespace desktop {

SurfacePtr renderToSurface(const engine::Scene& scene, FontCache& fonts, int width, int height,
                           std::string& error) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    error = std::string("cannot make a picture of ") + std::to_string(width) + " x " +
            std::to_string(height) + ": " + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  if (!renderer) {
    error = std::string("cannot draw into a picture: ") + SDL_GetError();
    return nullptr;
  }
  {
    SceneRenderer drawing(renderer, fonts);
    drawing.draw(scene);
    SDL_RenderFlush(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

bool renderToPng(const engine::Scene& scene, FontCache& fonts, int width, int height,
                 const std::filesystem::path& file, std::string& error) {
  SurfacePtr surface = renderToSurface(scene, fonts, width, height, error);
  if (!surface) return false;
  if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace desktop
