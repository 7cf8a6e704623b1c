#include "desktop/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace desktop {

// Target pixels per logical point, and the logical height for the flip to y down.
struct SceneRenderer::Output {
  float sx = 1;
  float sy = 1;
  float logicalHeight = 1280;

  SDL_FPoint point(engine::Point p) const { return {p.x * sx, (logicalHeight - p.y) * sy}; }
  SDL_FRect rect(const engine::Rect& r) const {
    return {r.minX() * sx, (logicalHeight - r.maxY()) * sy, r.size.width * sx, r.size.height * sy};
  }
};

namespace {

Uint8 alphaOf(float fraction) {
  return static_cast<Uint8>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255.0f));
}

Uint8 scaled(Uint8 alpha, float opacity) {
  return alphaOf(static_cast<float>(alpha) / 255.0f * opacity);
}

// The node's content rectangle on the target; empty when it has no area.
SDL_FRect contentRect(const engine::Node& node, const engine::Transform& world,
                      const SDL_FPoint& scale, float logicalHeight) {
  const engine::Rect r = world.apply(engine::Rect{{0, 0}, node.contentSize()});
  return {r.minX() * scale.x, (logicalHeight - r.maxY()) * scale.y, r.size.width * scale.x,
          r.size.height * scale.y};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontCache& fonts)
    : renderer_(renderer), fonts_(fonts) {}

SceneRenderer::~SceneRenderer() {
  for (auto& [path, p] : pictures_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  for (auto& [id, l] : labels_)
    if (l.texture) SDL_DestroyTexture(l.texture);
}

void SceneRenderer::draw(const engine::Scene& scene) {
  ++frame_;
  int w = 0, h = 0;
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  else
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  const engine::Size logical = scene.contentSize();
  Output out;
  out.logicalHeight = logical.height > 0 ? logical.height : 1280;
  out.sx = static_cast<float>(w) / (logical.width > 0 ? logical.width : 720);
  out.sy = static_cast<float>(h) / out.logicalHeight;

  SDL_BlendMode oldMode = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawBlendMode(renderer_, &oldMode);
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (w > 0 && h > 0) visit(scene, out);
  SDL_SetRenderDrawBlendMode(renderer_, oldMode);
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
  sweep();
}

void SceneRenderer::visit(const engine::Node& node, const Output& out) {
  if (!node.isVisible()) return;
  const std::vector<engine::Node*> children = node.childrenInDrawOrder();
  auto it = children.begin();
  for (; it != children.end() && (*it)->z() < 0; ++it) visit(**it, out);
  drawOwn(node, out);
  for (; it != children.end(); ++it) visit(**it, out);
}

void SceneRenderer::drawOwn(const engine::Node& node, const Output& out) {
  if (const auto* layer = dynamic_cast<const engine::ColorLayer*>(&node)) {
    drawColorLayer(*layer, out);
  } else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
    drawPicture(node, sprite->texture().get(), sprite->tint(), out);
  } else if (const auto* button = dynamic_cast<const engine::Button*>(&node)) {
    const engine::Texture* texture = button->picture().get();
    engine::Color tint = engine::colors::white;
    if (button->isPressed()) {
      if (button->pressedPicture())
        texture = button->pressedPicture().get();
      else if (button->pressedTint())
        tint = *button->pressedTint();
    }
    drawPicture(node, texture, tint, out);
  } else if (const auto* drawing = dynamic_cast<const engine::DrawingNode*>(&node)) {
    drawPolygons(*drawing, out);
  } else if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
    drawLabel(*label, out);
  }
  // Web views have no page to show on the desktop; menus and plain nodes draw only children.
}

SDL_Texture* SceneRenderer::picture(const std::string& path) {
  auto [it, added] = pictures_.try_emplace(path);
  it->second.lastDrawn = frame_;
  if (!added) return it->second.texture;
  // A file that cannot be decoded stays an empty entry, so it is not decoded every frame.
  if (SDL_Surface* surface = IMG_Load(path.c_str())) {
    it->second.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (it->second.texture) {
      SDL_SetTextureBlendMode(it->second.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(it->second.texture, SDL_ScaleModeLinear);
    }
  }
  return it->second.texture;
}

void SceneRenderer::drawPicture(const engine::Node& node, const engine::Texture* texture,
                                engine::Color tint, const Output& out) {
  if (!texture) return;
  const Uint8 alpha = scaled(tint.a, node.displayedOpacity());
  if (alpha == 0) return;
  const engine::Transform world = node.toWorld();
  const SDL_FRect dst = contentRect(node, world, {out.sx, out.sy}, out.logicalHeight);
  if (dst.w <= 0 || dst.h <= 0) return;
  SDL_Texture* t = picture(texture->path.string());
  if (!t) return;
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, alpha);
  // A negative scale mirrors the picture; the rectangle itself is already normalised.
  const int flip = (world.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (world.d < 0 ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SceneRenderer::drawColorLayer(const engine::ColorLayer& layer, const Output& out) {
  // The colour's alpha became the layer's opacity when it was made: it is not applied twice.
  const Uint8 alpha = alphaOf(layer.displayedOpacity());
  if (alpha == 0) return;
  const SDL_FRect dst = contentRect(layer, layer.toWorld(), {out.sx, out.sy}, out.logicalHeight);
  if (dst.w <= 0 || dst.h <= 0) return;
  const engine::Color c = layer.color();
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, alpha);
  SDL_RenderFillRectF(renderer_, &dst);
}

void SceneRenderer::drawPolygons(const engine::DrawingNode& drawing, const Output& out) {
  const float opacity = drawing.displayedOpacity();
  const engine::Transform world = drawing.toWorld();
  for (const engine::Polygon& polygon : drawing.polygons()) {
    const std::size_t n = polygon.vertices.size();
    if (n < 2) continue;
    std::vector<SDL_FPoint> points;
    points.reserve(n + 1);
    for (const engine::Point& v : polygon.vertices) points.push_back(out.point(world.apply(v)));
    const Uint8 fillAlpha = scaled(polygon.fill.a, opacity);
    if (n >= 3 && fillAlpha > 0) {
      const SDL_Color c{polygon.fill.r, polygon.fill.g, polygon.fill.b, fillAlpha};
      std::vector<SDL_Vertex> vertices;
      for (const SDL_FPoint& p : points) vertices.push_back({p, c, {0, 0}});
      std::vector<int> fan;  // the polygon as a triangle fan around its first vertex
      for (int i = 1; i + 1 < static_cast<int>(n); ++i) fan.insert(fan.end(), {0, i, i + 1});
      SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                         fan.data(), static_cast<int>(fan.size()));
    }
    const Uint8 borderAlpha = scaled(polygon.border.a, opacity);
    if (polygon.borderWidth <= 0 || borderAlpha == 0) continue;
    const float thickness =
        polygon.borderWidth * (std::fabs(world.a) * out.sx + std::fabs(world.d) * out.sy) / 2;
    const SDL_Color c{polygon.border.r, polygon.border.g, polygon.border.b, borderAlpha};
    if (thickness <= 1.5f) {
      points.push_back(points.front());
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderDrawLinesF(renderer_, points.data(), static_cast<int>(points.size()));
      continue;
    }
    // Thick edges as quads centred on the edge.
    std::vector<SDL_Vertex> quads;
    std::vector<int> indices;
    const std::size_t edges = n == 2 ? 1 : n;
    for (std::size_t i = 0; i < edges; ++i) {
      const SDL_FPoint p = points[i], q = points[(i + 1) % n];
      const float dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
      if (len <= 0) continue;
      const float nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
      const int base = static_cast<int>(quads.size());
      for (const SDL_FPoint& v : {SDL_FPoint{p.x + nx, p.y + ny}, SDL_FPoint{q.x + nx, q.y + ny},
                                  SDL_FPoint{q.x - nx, q.y - ny}, SDL_FPoint{p.x - nx, p.y - ny}})
        quads.push_back({v, c, {0, 0}});
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!indices.empty())
      SDL_RenderGeometry(renderer_, nullptr, quads.data(), static_cast<int>(quads.size()),
                         indices.data(), static_cast<int>(indices.size()));
  }
}

void SceneRenderer::drawLabel(const engine::Label& label, const Output& out) {
  if (label.text().empty()) return;
  const engine::Transform world = label.toWorld();
  // Rasterised at the vertical pixel scale so text stays sharp; an exact-fit stretch that
  // differs in x widens or narrows the picture by the ratio of the two.
  const float scale = std::fabs(world.d) * out.sy;
  if (scale <= 0) return;
  LabelText& entry = labels_[label.id()];
  entry.lastDrawn = frame_;
  if (entry.revision != label.revision() || entry.scale != scale) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry = LabelText{label.revision(), scale, nullptr, 0, 0, frame_};
    ++labelBuilds_;
    if (SurfacePtr text = renderLabelText(fonts_, label.style(), label.text(), scale)) {
      entry.texture = SDL_CreateTextureFromSurface(renderer_, text.get());
      entry.width = text->w;
      entry.height = text->h;
      if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      }
    }
  }
  // A label faded out keeps its text picture: it is still in the tree and may fade back in.
  const Uint8 alpha = alphaOf(label.displayedOpacity());
  if (!entry.texture || alpha == 0) return;
  const SDL_FRect box = contentRect(label, world, {out.sx, out.sy}, out.logicalHeight);
  const float w = static_cast<float>(entry.width) * std::fabs(world.a) * out.sx / scale;
  const float h = static_cast<float>(entry.height);
  const engine::LabelStyle& style = label.style();
  float x = box.x, y = box.y;
  if (style.horizontal == engine::HorizontalAlign::center) x += (box.w - w) / 2;
  if (style.horizontal == engine::HorizontalAlign::right) x += box.w - w;
  if (style.vertical == engine::VerticalAlign::center) y += (box.h - h) / 2;
  if (style.vertical == engine::VerticalAlign::bottom) y += box.h - h;
  // Whole pixels: a picture copied one to one is not resampled.
  const SDL_FRect dst{std::round(x), std::round(y), w, h};
  SDL_SetTextureAlphaMod(entry.texture, alpha);
  SDL_RenderCopyF(renderer_, entry.texture, nullptr, &dst);
}

void SceneRenderer::sweep() {
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (it->second.lastDrawn == frame_) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = labels_.erase(it);
  }
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.lastDrawn <= pictureKeepFrames) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = pictures_.erase(it);
  }
}

}  // namespace desktop
