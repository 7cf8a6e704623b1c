// png_output: screenshots. Draws a scene with SceneRenderer into an RGBA surface through SDL's
// software renderer, encodes the surface as PNG with SDL2_image into memory, and writes the file
// whole through the engine's file output, so a failed write (a full disk) is an error and leaves
// no cut PNG behind. May call SDL, SDL2_image, the renderer and the engine's file output.
#include <SDL_image.h>

#include <new>
#include <vector>

#include "desktop/renderer.h"
#include "engine/file_io.h"

namespace desktop {

namespace {

// An SDL stream that appends what is written to a byte vector.
SDL_RWops* memoryWriter(std::vector<char>& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<char>*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* out = static_cast<std::vector<char>*>(self->hidden.unknown.data1);
    const char* bytes = static_cast<const char*>(data);
    try {
      out->insert(out->end(), bytes, bytes + size * count);
    } catch (const std::bad_alloc&) {
      return 0;  // the encoder reports a short write; no exception crosses its C code
    }
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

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
  std::vector<char> png;
  SDL_RWops* writer = memoryWriter(png);
  if (!writer || IMG_SavePNG_RW(surface.get(), writer, 1) != 0) {
    error = "cannot encode the picture as PNG: " + std::string(IMG_GetError());
    return false;
  }
  if (!engine::writeWholeFile(file, std::string_view(png.data(), png.size()), error)) {
    error = "cannot write " + file.string() + ": " + error;
    return false;
  }
  return true;
}

}  // namespace desktop
