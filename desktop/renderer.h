// renderer: draws the running scene's node tree with an SDL renderer onto its current target,
// the 720 × 1280 logical screen stretched to the target's pixel size (x and y independently).
// It keeps the pictures of the nodes in the tree (hidden ones too) and the rasterised texts of
// the labels shown, both tied to the SDL renderer it was made with; a picture no node uses any
// more is released at once. On the software renderer a picture drawn scaled is decoded
// straight to the size shown and kept only so (picture_decode), its full size only while it
// is drawn one to one; a picture of one colour is drawn as a filled rectangle. Each draw
// first lists what the tree shows (a display list: per item its output rectangle and a key of
// everything its pixels depend on); drawChanges compares that with the previous list and redraws
// only where they differ, for a target that keeps its pixels between frames (a window surface). On
// SDL's software renderer every picture is copied one to one from a copy scaled to its output size,
// so a redraw under a clip gives the same pixels as a full one. Screenshots go through the same
// drawing code, into an RGBA surface with SDL's software renderer (png_output.cpp). It may call the
// engine's node tree, SDL, SDL2_image and the fonts.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "desktop/fonts.h"
#include "desktop/picture_decode.h"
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

  // Clears the target to black and draws the tree. Label texts not shown in this frame are
  // released, and so are the pictures no node of the tree uses.
  void draw(const engine::Scene& scene) override;

  // Redraws only what changed since the last draw onto the same target, and returns the
  // rectangles redrawn (output pixels, disjoint); empty when nothing changed, and then nothing
  // is drawn. Draws everything (one rectangle, the whole target) after invalidate(), on the
  // first call, or when the target or its size changed.
  std::vector<SDL_Rect> drawChanges(const engine::Scene& scene);
  // The target's pixels are no longer what was drawn: the next drawChanges draws everything.
  void invalidate() { remembered_ = false; }

  // A picture file at the size a draw decodes it (0 × 0: whole).
  struct PictureRequest {
    std::string file;
    int width = 0;
    int height = 0;
    auto operator<=>(const PictureRequest&) const = default;
  };
  // The pictures a first draw of `scene` on the software renderer at width × height decodes,
  // worked out without drawing (and without any SDL renderer), so they can be decoded ahead.
  static std::vector<PictureRequest> picturesToDecode(const engine::Scene& scene, FontCache& fonts,
                                                      int width, int height);
  // A decode of that picture already under way (decodePicture on another thread): taken by
  // the next draw instead of decoding the file, if it needs the picture at that size; what it
  // does not take is dropped after it.
  void expect(PictureRequest request, std::future<DecodedPicture> decoding);

  // At most this many rectangles are redrawn per frame; nearby ones are merged.
  static constexpr std::size_t maxRedrawRects = 4;

  // For tests: how many label texts were rasterised so far, and what is held now; how many
  // scaled copies of pictures were made (software renderer only).
  std::uint64_t labelBuilds() const { return labelBuilds_; }
  std::size_t labelsHeld() const { return labels_.size(); }
  std::size_t picturesHeld() const { return pictures_.size(); }
  std::uint64_t scaledBuilds() const { return scaledBuilds_; }
  // How many times a picture file was decoded.
  std::uint64_t pictureDecodes() const { return pictureDecodes_; }
  // Bytes of pixels held after the last draw, and the most held after any draw.
  struct Held {
    std::size_t pictures = 0;  // decoded pictures and their scaled copies
    std::size_t labels = 0;    // label texts and their scaled copies
  };
  Held held() const { return held_; }
  Held peakHeld() const { return peak_; }

 private:
  struct Output;
  struct Item;
  // Pixels to copy: a decoded picture or a label text, and on the software renderer its copies
  // scaled to the sizes shown in this frame.
  struct Source {
    SDL_Texture* texture = nullptr;  // the whole picture; nullptr: not decoded now
    int width = 0;
    int height = 0;
    std::map<std::pair<int, int>, SDL_Texture*> scaled;  // by output size; nullptr: not made yet
    std::map<std::pair<int, int>, std::uint64_t> shown;  // frame in which each size was listed
    std::string file;                                    // a picture's file; empty for a label text
    std::optional<SDL_Color> uniform;  // a picture of this one colour: drawn as a fill
    bool failed = false;               // a picture that cannot be decoded: drawn as nothing
  };
  struct Picture {
    Source source;
    bool usedWhole = false;  // this frame draws the decoded pixels themselves
  };
  struct LabelText {
    std::uint64_t revision = 0;
    float scale = 0;
    Source source;
    std::uint64_t lastDrawn = 0;
  };
  // What the previous frame showed, to compare with.
  struct Mark {
    SDL_Rect bounds;
    std::uint64_t key;
  };

  // Lists the tree into items_ for a target of w × h pixels.
  void list(const engine::Scene& scene, int w, int h);
  void visit(const engine::Node& node, const Output& out);
  void listOwn(const engine::Node& node, const Output& out);
  void listPicture(const engine::Node& node, const engine::Texture* texture, engine::Color tint,
                   const Output& out);
  void listColorLayer(const engine::ColorLayer& layer, const Output& out);
  void listPolygons(const engine::DrawingNode& drawing, const Output& out);
  void listLabel(const engine::Label& label, const Output& out);
  // Adds the copy item; the item added, or nullptr when nothing is drawn.
  const Item* listCopy(Item item, Source& source, const Output& out);
  // The pictures every node of the tree uses, shown or not, into used_.
  void collectUsed(const engine::Node& node);
  // Draws the items that meet `clip` (all with nullptr), in order.
  void drawItems(const SDL_Rect* clip);
  void drawItem(const Item& item);
  void prepareScaled(const SDL_Rect* clip);
  void drawPolygons(const Item& item);
  // Damage: the rectangles of the items that differ between previous_ and items_.
  std::vector<SDL_Rect> damage() const;
  static std::vector<SDL_Rect> merged(std::vector<SDL_Rect> rects);
  void remember();
  bool sameTarget(int& w, int& h);
  Picture* picture(const engine::Texture& texture);
  // Decodes a picture's file whole into its texture (or finds it uniform); false when it
  // cannot be.
  bool decodeWhole(Source& source);
  // The picture at that size: an expected decode, or the file decoded now.
  DecodedPicture decoded(const std::string& file, int w, int h);
  // Makes its copy at w × h (decoded from the file for a picture); nullptr when it cannot.
  SDL_Texture* makeScaled(Source& source, int w, int h);
  void releaseScaled(Source& source, bool all);
  static std::size_t bytesOf(const Source& source);
  void sweep();

  SDL_Renderer* renderer_;  // nullptr: listing only, nothing drawn (picturesToDecode)
  FontCache& fonts_;
  bool software_ = false;
  std::map<PictureRequest, std::future<DecodedPicture>> expected_;
  std::uint64_t frame_ = 0;
  std::uint64_t labelBuilds_ = 0;
  std::uint64_t scaledBuilds_ = 0;
  std::uint64_t pictureDecodes_ = 0;
  Held held_;
  Held peak_;
  std::map<std::string, Picture> pictures_;
  std::set<std::string> used_;                 // the files the tree's nodes use, this frame
  std::map<std::uint64_t, LabelText> labels_;  // by node id
  std::vector<Item> items_;                    // this frame's display list
  std::vector<Mark> previous_;                 // the last frame drawn
  bool remembered_ = false;                    // false: the target holds something else
  SDL_Texture* previousTarget_ = nullptr;
  int previousW_ = 0;
  int previousH_ = 0;
};

// The scene drawn into a new RGBA32 surface of width × height, or nullptr with `error`. Needs an
// SdlSession; no video subsystem is required. The same scene state gives the same pixels.
SurfacePtr renderToSurface(const engine::Scene& scene, FontCache& fonts, int width, int height,
                           std::string& error);

// The same, saved as a PNG file; the same state gives the same file, byte for byte.
bool renderToPng(const engine::Scene& scene, FontCache& fonts, int width, int height,
                 const std::filesystem::path& file, std::string& error);

}  // namespace desktop
