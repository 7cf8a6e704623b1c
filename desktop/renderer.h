// renderer: draws the running scene's node tree with an SDL renderer onto its current target,
// the 720 × 1280 logical screen stretched to the target's pixel size (x and y independently).
// It keeps the decoded pictures and the rasterised label texts, both tied to the SDL renderer
// it was made with. Screenshots go through the same drawing code, into an RGBA surface with
// SDL's software renderer (png_output.cpp). It may call the engine's node tree, SDL, SDL2_image
// and the fonts.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "desktop/fonts.h"
#include "engine/director.h"
#include "engine/node_kinds.h"

namespace desktop {

class SceneRenderer : public engine::Renderer {
 public:
  // The SDL renderer must outlive this object and draw with scale 1 and no logical size.
  SceneRenderer(SDL_Renderer* renderer, FontCache& fonts);
  ~SceneRenderer() override;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears the target to black and draws the tree. Label texts not drawn in this frame are
  // released; a picture not drawn for pictureKeepFrames draws is.
  void draw(const engine::Scene& scene) override;

  static constexpr std::uint64_t pictureKeepFrames = 600;

  // For tests: how many label texts were rasterised so far, and what is held now.
  std::uint64_t labelBuilds() const { return labelBuilds_; }
  std::size_t labelsHeld() const { return labels_.size(); }
  std::size_t picturesHeld() const { return pictures_.size(); }

 private:
  struct Output;
  struct Picture {
    SDL_Texture* texture = nullptr;  // nullptr: the file could not be decoded
    std::uint64_t lastDrawn = 0;
  };
  struct LabelText {
    std::uint64_t revision = 0;
    float scale = 0;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastDrawn = 0;
  };

  void visit(const engine::Node& node, const Output& out);
  void drawOwn(const engine::Node& node, const Output& out);
  void drawPicture(const engine::Node& node, const engine::Texture* texture, engine::Color tint,
                   const Output& out);
  void drawColorLayer(const engine::ColorLayer& layer, const Output& out);
  void drawPolygons(const engine::DrawingNode& drawing, const Output& out);
  void drawLabel(const engine::Label& label, const Output& out);
  SDL_Texture* picture(const std::string& path);
  void sweep();

  SDL_Renderer* renderer_;
  FontCache& fonts_;
  std::uint64_t frame_ = 0;
  std::uint64_t labelBuilds_ = 0;
  std::map<std::string, Picture> pictures_;
  std::map<std::uint64_t, LabelText> labels_;  // by node id
};

// The scene drawn into a new RGBA32 surface of width × height, or nullptr with `error`. Needs an
// SdlSession; no video subsystem is required. The same scene state gives the same pixels.
SurfacePtr renderToSurface(const engine::Scene& scene, FontCache& fonts, int width, int height,
                           std::string& error);

// The same, saved as a PNG file; the same state gives the same file, byte for byte.
bool renderToPng(const engine::Scene& scene, FontCache& fonts, int width, int height,
                 const std::filesystem::path& file, std::string& error);

}  // namespace desktop
