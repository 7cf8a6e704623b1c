#include "desktop/renderer.h"

#include "desktop/picture_decode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace desktop {

// Target pixels per logical point, the logical height for the flip to y down, and the target.
struct SceneRenderer::Output {
  float sx = 1;
  float sy = 1;
  float logicalHeight = 1280;
  int width = 0;
  int height = 0;

  SDL_FPoint point(engine::Point p) const { return {p.x * sx, (logicalHeight - p.y) * sy}; }
};

// One thing drawn: a picture or label text copied, a filled rectangle, or one polygon.
struct SceneRenderer::Item {
  enum class Kind : std::uint8_t { copy, fill, polygon };
  Kind kind = Kind::copy;
  SDL_Rect bounds{};  // every pixel it may touch, within the target
  std::uint64_t key = 0;
  // copy and fill
  SDL_FRect dst{};
  SDL_Color color{};  // copy: colour and alpha modulation
  // copy
  Source* source = nullptr;
  SDL_Rect pixels{};  // software renderer: whole pixels, copied one to one
  bool scaledCopy = false;
  bool direct = false;  // software renderer, too large to keep scaled: stretched while drawn
  // Whether a clip through it leaves the pixels inside as a whole draw has them. Lines are
  // cut before they are stepped, mirroring and stretching while drawing resample.
  bool exactUnderClip = true;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  // polygon
  std::vector<SDL_FPoint> points;
  SDL_Color fill{};
  SDL_Color border{};
  float thickness = 0;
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

// Beyond this a coordinate is not turned into whole pixels (and nothing that far is drawn).
constexpr float farAway = 1e7f;

bool reasonable(const SDL_FRect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h) &&
         std::fabs(r.x) < farAway && std::fabs(r.y) < farAway && r.w < farAway && r.h < farAway;
}

// The whole pixels a rectangle touches, cut to the target; empty when none.
SDL_Rect outerPixels(float x0, float y0, float x1, float y1, int w, int h) {
  const auto cut = [](float v, int limit) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
  };
  const int left = cut(std::floor(x0), w), top = cut(std::floor(y0), h);
  const int right = cut(std::ceil(x1), w), bottom = cut(std::ceil(y1), h);
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

SDL_Rect cut(const SDL_Rect& r, int w, int h) {
  const SDL_Rect target{0, 0, w, h};
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&r, &target, &out)) return {0, 0, 0, 0};
  return out;
}

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

// A 64-bit hash of the values fed in, one at a time (no padding bytes get in).
class Key {
 public:
  template <typename T>
  Key& add(const T& value) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ull;
    return *this;
  }
  Key& add(const SDL_FRect& r) { return add(r.x).add(r.y).add(r.w).add(r.h); }
  Key& add(const SDL_Rect& r) { return add(r.x).add(r.y).add(r.w).add(r.h); }
  Key& add(const SDL_Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
  Key& add(const std::string& s) { return add(std::hash<std::string>{}(s)).add(s.size()); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontCache& fonts)
    : renderer_(renderer), fonts_(fonts) {
  SDL_RendererInfo info{};
  software_ = !renderer_ ||
              (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
}

std::vector<SceneRenderer::PictureRequest> SceneRenderer::picturesToDecode(
    const engine::Scene& scene, FontCache& fonts, int width, int height) {
  SceneRenderer listing(nullptr, fonts);
  listing.list(scene, width, height);
  std::vector<PictureRequest> requests;
  for (const Item& item : listing.items_) {
    if (item.kind != Item::Kind::copy || item.source->file.empty()) continue;
    const bool scaled = item.scaledCopy && !item.direct;
    requests.push_back({item.source->file, scaled ? item.pixels.w : 0, scaled ? item.pixels.h : 0});
  }
  std::sort(requests.begin(), requests.end());
  requests.erase(std::unique(requests.begin(), requests.end()), requests.end());
  listing.items_.clear();
  return requests;
}

void SceneRenderer::expect(PictureRequest request, std::future<DecodedPicture> decoding) {
  expected_[std::move(request)] = std::move(decoding);
}

DecodedPicture SceneRenderer::decoded(const std::string& file, int w, int h) {
  ++pictureDecodes_;
  if (auto it = expected_.find({file, w, h}); it != expected_.end()) {
    DecodedPicture ahead = it->second.get();
    expected_.erase(it);
    return ahead;
  }
  return decodePicture(file, w, h);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [path, p] : pictures_) {
    releaseScaled(p.source, true);
    if (p.source.texture) SDL_DestroyTexture(p.source.texture);
  }
  for (auto& [id, l] : labels_) {
    releaseScaled(l.source, true);
    if (l.source.texture) SDL_DestroyTexture(l.source.texture);
  }
}

bool SceneRenderer::sameTarget(int& w, int& h) {
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (target)
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  else
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  const bool same = remembered_ && target == previousTarget_ && w == previousW_ && h == previousH_;
  previousTarget_ = target;
  previousW_ = w;
  previousH_ = h;
  return same;
}

void SceneRenderer::draw(const engine::Scene& scene) {
  ++frame_;
  int w = 0, h = 0;
  sameTarget(w, h);
  list(scene, w, h);
  drawItems(nullptr);
  remember();
  sweep();
}

std::vector<SDL_Rect> SceneRenderer::drawChanges(const engine::Scene& scene) {
  ++frame_;
  int w = 0, h = 0;
  const bool same = sameTarget(w, h);
  list(scene, w, h);
  std::vector<SDL_Rect> rects;
  if (same) {
    rects = damage();
    for (const SDL_Rect& r : rects) prepareScaled(&r);
    for (const SDL_Rect& r : rects) drawItems(&r);
  } else {
    drawItems(nullptr);
    if (w > 0 && h > 0) rects.push_back({0, 0, w, h});
  }
  remember();
  sweep();
  return rects;
}

void SceneRenderer::remember() {
  expected_.clear();  // decodes made ahead for a size this draw did not show
  previous_.clear();
  previous_.reserve(items_.size());
  for (const Item& i : items_) previous_.push_back({i.bounds, i.key});
  items_.clear();  // its pointers are only good while this frame is drawn
  remembered_ = true;
}

// ---- the display list

void SceneRenderer::list(const engine::Scene& scene, int w, int h) {
  items_.clear();
  const engine::Size logical = scene.contentSize();
  Output out;
  out.logicalHeight = logical.height > 0 ? logical.height : 1280;
  out.sx = static_cast<float>(w) / (logical.width > 0 ? logical.width : 720);
  out.sy = static_cast<float>(h) / out.logicalHeight;
  out.width = w;
  out.height = h;
  for (auto& [file, p] : pictures_) p.usedWhole = false;
  if (w > 0 && h > 0) visit(scene, out);
  used_.clear();
  collectUsed(scene);
}

void SceneRenderer::visit(const engine::Node& node, const Output& out) {
  if (!node.isVisible()) return;
  const std::vector<engine::Node*> children = node.childrenInDrawOrder();
  auto it = children.begin();
  for (; it != children.end() && (*it)->z() < 0; ++it) visit(**it, out);
  listOwn(node, out);
  for (; it != children.end(); ++it) visit(**it, out);
}

void SceneRenderer::listOwn(const engine::Node& node, const Output& out) {
  if (const auto* layer = dynamic_cast<const engine::ColorLayer*>(&node)) {
    listColorLayer(*layer, out);
  } else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
    listPicture(node, sprite->texture().get(), sprite->tint(), out);
  } else if (const auto* button = dynamic_cast<const engine::Button*>(&node)) {
    const engine::Texture* texture = button->picture().get();
    engine::Color tint = engine::colors::white;
    if (button->isPressed()) {
      if (button->pressedPicture())
        texture = button->pressedPicture().get();
      else if (button->pressedTint())
        tint = *button->pressedTint();
    }
    listPicture(node, texture, tint, out);
  } else if (const auto* drawing = dynamic_cast<const engine::DrawingNode*>(&node)) {
    listPolygons(*drawing, out);
  } else if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
    listLabel(*label, out);
  }
  // Web views have no page to show on the desktop; menus and plain nodes draw only children.
}

SceneRenderer::Picture* SceneRenderer::picture(const engine::Texture& texture) {
  const std::string path = texture.path.string();
  auto [it, added] = pictures_.try_emplace(path);
  Picture& p = it->second;
  // Its size from the file's header: whether it is drawn scaled is known before it is decoded.
  if (added) {
    p.source.file = path;
    p.source.width = texture.width;
    p.source.height = texture.height;
  }
  return &p;
}

namespace {

// A texture holding `pixels` (ARGB8888), copied straight into its own memory.
SDL_Texture* textureOf(SDL_Renderer* renderer, SDL_Surface& pixels) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, pixels.w, pixels.h);
  if (!texture) return nullptr;
  if (SDL_UpdateTexture(texture, nullptr, pixels.pixels, pixels.pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace

bool SceneRenderer::decodeWhole(Source& source) {
  DecodedPicture decoded = this->decoded(source.file, 0, 0);
  source.uniform = decoded.uniform;
  if (decoded.pixels) source.texture = textureOf(renderer_, *decoded.pixels);
  source.failed = !source.uniform && !source.texture;
  return !source.failed;
}

SDL_Texture* SceneRenderer::makeScaled(Source& source, int w, int h) {
  if (source.file.empty()) {
    // A label text: stretched as the software renderer stretches a picture it draws scaled.
    Uint32 format = 0;
    SDL_QueryTexture(source.texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(source.texture, 255);
    SDL_RenderCopy(renderer_, source.texture, nullptr, nullptr);
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, target);
    return copy;
  }
  DecodedPicture decoded = this->decoded(source.file, w, h);
  source.uniform = decoded.uniform;
  source.failed = !decoded;
  return decoded.pixels ? textureOf(renderer_, *decoded.pixels) : nullptr;
}

void SceneRenderer::collectUsed(const engine::Node& node) {
  const auto use = [this](const std::shared_ptr<const engine::Texture>& t) {
    if (t) used_.insert(t->path.string());
  };
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
    use(sprite->texture());
  } else if (const auto* button = dynamic_cast<const engine::Button*>(&node)) {
    use(button->picture());
    use(button->pressedPicture());
  }
  for (const auto& child : node.children()) collectUsed(*child);
}

// Completes a copy item (dst, colour, flip and the key so far set) and adds it.
const SceneRenderer::Item* SceneRenderer::listCopy(Item item, Source& source, const Output& out) {
  if ((!source.texture && source.file.empty()) || source.failed || !reasonable(item.dst))
    return nullptr;
  item.kind = Item::Kind::copy;
  item.source = &source;
  Key key;
  key.add(item.key).add(item.dst).add(item.color).add(item.flip);
  if (software_) {
    // Whole pixels as the software renderer takes them, so the scaled copy fits exactly.
    item.pixels = {static_cast<int>(item.dst.x), static_cast<int>(item.dst.y),
                   static_cast<int>(item.dst.w), static_cast<int>(item.dst.h)};
    if (empty(item.pixels)) return nullptr;
    item.bounds = cut(item.pixels, out.width, out.height);
    if (empty(item.bounds)) return nullptr;
    item.scaledCopy = item.pixels.w != source.width || item.pixels.h != source.height;
    // A copy larger than a few screens (a big zoom) is not kept.
    item.direct = item.scaledCopy &&
                  area(item.pixels) > 4 * static_cast<long>(out.width) * std::max(out.height, 1);
    item.exactUnderClip = !item.direct && item.flip == SDL_FLIP_NONE;
    if (item.scaledCopy && !item.direct) source.shown[{item.pixels.w, item.pixels.h}] = frame_;
    key.add(item.pixels);
  } else {
    item.bounds = outerPixels(item.dst.x, item.dst.y, item.dst.x + item.dst.w,
                              item.dst.y + item.dst.h, out.width, out.height);
    if (empty(item.bounds)) return nullptr;
    item.exactUnderClip = false;  // the partial redraws are for the software renderer
  }
  item.key = key.value();
  items_.push_back(std::move(item));
  return &items_.back();
}

void SceneRenderer::listPicture(const engine::Node& node, const engine::Texture* texture,
                                engine::Color tint, const Output& out) {
  if (!texture) return;
  const Uint8 alpha = scaled(tint.a, node.displayedOpacity());
  if (alpha == 0) return;
  const engine::Transform world = node.toWorld();
  Item item;
  item.dst = contentRect(node, world, {out.sx, out.sy}, out.logicalHeight);
  if (item.dst.w <= 0 || item.dst.h <= 0) return;
  const std::string path = texture->path.string();
  Picture* p = picture(*texture);
  item.color = {tint.r, tint.g, tint.b, alpha};
  // A negative scale mirrors the picture; the rectangle itself is already normalised.
  item.flip = static_cast<SDL_RendererFlip>((world.a < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                                            (world.d < 0 ? SDL_FLIP_VERTICAL : 0));
  item.key = Key().add(node.id()).add(path).value();
  const Item* added = listCopy(std::move(item), p->source, out);
  // Drawn from the whole picture: decoded whole while it is drawn so.
  if (added && renderer_ && !p->source.uniform &&
      (!software_ || !added->scaledCopy || added->direct)) {
    p->usedWhole = true;
    if (!p->source.texture && !decodeWhole(p->source)) items_.pop_back();
  }
}

void SceneRenderer::listColorLayer(const engine::ColorLayer& layer, const Output& out) {
  // The colour's alpha became the layer's opacity when it was made: it is not applied twice.
  const Uint8 alpha = alphaOf(layer.displayedOpacity());
  if (alpha == 0) return;
  Item item;
  item.kind = Item::Kind::fill;
  item.dst = contentRect(layer, layer.toWorld(), {out.sx, out.sy}, out.logicalHeight);
  if (item.dst.w <= 0 || item.dst.h <= 0 || !reasonable(item.dst)) return;
  item.bounds = outerPixels(item.dst.x, item.dst.y, item.dst.x + item.dst.w,
                            item.dst.y + item.dst.h, out.width, out.height);
  if (empty(item.bounds)) return;
  const engine::Color c = layer.color();
  item.color = {c.r, c.g, c.b, alpha};
  item.key = Key().add(layer.id()).add(item.kind).add(item.dst).add(item.color).value();
  items_.push_back(std::move(item));
}

void SceneRenderer::listPolygons(const engine::DrawingNode& drawing, const Output& out) {
  const float opacity = drawing.displayedOpacity();
  const engine::Transform world = drawing.toWorld();
  std::uint32_t index = 0;
  for (const engine::Polygon& polygon : drawing.polygons()) {
    ++index;
    const std::size_t n = polygon.vertices.size();
    if (n < 2) continue;
    Item item;
    item.kind = Item::Kind::polygon;
    const Uint8 fillAlpha = n >= 3 ? scaled(polygon.fill.a, opacity) : 0;
    const Uint8 borderAlpha = polygon.borderWidth > 0 ? scaled(polygon.border.a, opacity) : 0;
    if (fillAlpha == 0 && borderAlpha == 0) continue;
    item.fill = {polygon.fill.r, polygon.fill.g, polygon.fill.b, fillAlpha};
    item.border = {polygon.border.r, polygon.border.g, polygon.border.b, borderAlpha};
    item.thickness =
        polygon.borderWidth * (std::fabs(world.a) * out.sx + std::fabs(world.d) * out.sy) / 2;
    Key key;
    key.add(drawing.id()).add(item.kind).add(index).add(item.fill).add(item.border);
    key.add(item.thickness);
    float x0 = farAway, y0 = farAway, x1 = -farAway, y1 = -farAway;
    item.points.reserve(n + 1);
    for (const engine::Point& v : polygon.vertices) {
      const SDL_FPoint p = out.point(world.apply(v));
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
      item.points.push_back(p);
      key.add(p.x).add(p.y);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Edges reach half their thickness out; a pixel more for where lines and edges round to.
    const float reach = (borderAlpha > 0 ? item.thickness / 2 : 0) + 1;
    item.bounds =
        outerPixels(x0 - reach, y0 - reach, x1 + reach, y1 + reach, out.width, out.height);
    if (empty(item.bounds)) continue;
    item.exactUnderClip = borderAlpha == 0 || item.thickness > 1.5f;
    item.key = key.value();
    items_.push_back(std::move(item));
  }
}

void SceneRenderer::listLabel(const engine::Label& label, const Output& out) {
  if (label.text().empty() || !renderer_) return;
  const engine::Transform world = label.toWorld();
  // Rasterised at the vertical pixel scale so text stays sharp; an exact-fit stretch that
  // differs in x widens or narrows the picture by the ratio of the two.
  const float scale = std::fabs(world.d) * out.sy;
  if (scale <= 0) return;
  LabelText& entry = labels_[label.id()];
  entry.lastDrawn = frame_;
  if (entry.revision != label.revision() || entry.scale != scale) {
    releaseScaled(entry.source, true);
    if (entry.source.texture) SDL_DestroyTexture(entry.source.texture);
    entry.revision = label.revision();
    entry.scale = scale;
    entry.source = Source{};
    ++labelBuilds_;
    if (SurfacePtr text = renderLabelText(fonts_, label.style(), label.text(), scale)) {
      entry.source.texture = SDL_CreateTextureFromSurface(renderer_, text.get());
      entry.source.width = text->w;
      entry.source.height = text->h;
      if (entry.source.texture) {
        SDL_SetTextureBlendMode(entry.source.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.source.texture, SDL_ScaleModeLinear);
      }
    }
  }
  // A label faded out keeps its text picture: it is still in the tree and may fade back in.
  const Uint8 alpha = alphaOf(label.displayedOpacity());
  if (!entry.source.texture || alpha == 0) return;
  const SDL_FRect box = contentRect(label, world, {out.sx, out.sy}, out.logicalHeight);
  const float w = static_cast<float>(entry.source.width) * std::fabs(world.a) * out.sx / scale;
  const float h = static_cast<float>(entry.source.height);
  const engine::LabelStyle& style = label.style();
  float x = box.x, y = box.y;
  if (style.horizontal == engine::HorizontalAlign::center) x += (box.w - w) / 2;
  if (style.horizontal == engine::HorizontalAlign::right) x += box.w - w;
  if (style.vertical == engine::VerticalAlign::center) y += (box.h - h) / 2;
  if (style.vertical == engine::VerticalAlign::bottom) y += box.h - h;
  Item item;
  // Whole pixels: a picture copied one to one is not resampled.
  item.dst = {std::round(x), std::round(y), w, h};
  item.color = {255, 255, 255, alpha};
  item.key = Key().add(label.id()).add(entry.revision).add(scale).value();
  listCopy(std::move(item), entry.source, out);
}

// ---- damage

std::vector<SDL_Rect> SceneRenderer::damage() const {
  const std::vector<Mark>& a = previous_;
  const std::vector<Item>& b = items_;
  const auto same = [&](std::size_t i, std::size_t j) {
    return a[i].key == b[j].key && SDL_RectEquals(&a[i].bounds, &b[j].bounds);
  };
  // Items kept in the same order look the same wherever no other item changed; so only the
  // items outside a common subsequence of the two lists are redrawn.
  const std::size_t n = a.size(), m = b.size();
  std::size_t first = 0;
  while (first < n && first < m && same(first, first)) ++first;
  std::size_t last = 0;
  while (last < n - first && last < m - first && same(n - 1 - last, m - 1 - last)) ++last;
  const std::size_t na = n - first - last, nb = m - first - last;
  std::vector<bool> keptA(na, false), keptB(nb, false);
  // The longest common subsequence of what is left, when that is small enough to work out.
  constexpr std::size_t tableLimit = 1 << 16;
  if (na > 0 && nb > 0 && (na + 1) * (nb + 1) <= tableLimit) {
    std::vector<std::uint16_t> table((na + 1) * (nb + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& {
      return table[i * (nb + 1) + j];
    };
    for (std::size_t i = na; i-- > 0;)
      for (std::size_t j = nb; j-- > 0;)
        at(i, j) = same(first + i, first + j) ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                              : std::max(at(i + 1, j), at(i, j + 1));
    for (std::size_t i = 0, j = 0; i < na && j < nb;) {
      if (same(first + i, first + j)) {
        keptA[i++] = true;
        keptB[j++] = true;
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  std::vector<SDL_Rect> rects;
  for (std::size_t i = 0; i < na; ++i)
    if (!keptA[i]) rects.push_back(a[first + i].bounds);
  for (std::size_t j = 0; j < nb; ++j)
    if (!keptB[j]) rects.push_back(b[first + j].bounds);
  rects.erase(std::remove_if(rects.begin(), rects.end(), empty), rects.end());
  // An item that a clip would change is redrawn whole or not at all.
  for (bool grown = true; grown;) {
    rects = merged(std::move(rects));
    grown = false;
    for (SDL_Rect& r : rects)
      for (const Item& item : b) {
        SDL_Rect cut;
        if (item.exactUnderClip || !SDL_IntersectRect(&r, &item.bounds, &cut) ||
            SDL_RectEquals(&cut, &item.bounds))
          continue;
        r = unite(r, item.bounds);
        grown = true;
      }
  }
  return rects;
}

// Disjoint rectangles, so that what is drawn over the scene afterwards is drawn once: ones that
// overlap or whose union wastes little are merged, then the closest until few are left.
std::vector<SDL_Rect> SceneRenderer::merged(std::vector<SDL_Rect> rects) {
  rects.erase(std::remove_if(rects.begin(), rects.end(), empty), rects.end());
  if (rects.size() > 64) {  // most of the screen changed: one rectangle, and no long search
    for (std::size_t i = 1; i < rects.size(); ++i) rects[0] = unite(rects[0], rects[i]);
    rects.resize(1);
  }
  const auto waste = [](const SDL_Rect& p, const SDL_Rect& q) {
    return area(unite(p, q)) - area(p) - area(q);
  };
  constexpr long smallWaste = 32 * 32;
  for (bool again = true; again;) {
    again = false;
    std::size_t bestI = 0, bestJ = 0;
    long best = 0;
    bool found = false;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long w = waste(rects[i], rects[j]);
        const bool merge = SDL_HasIntersection(&rects[i], &rects[j]) || w <= smallWaste ||
                           rects.size() > maxRedrawRects;
        if (merge && (!found || w < best)) best = w, bestI = i, bestJ = j, found = true;
      }
    if (found) {
      rects[bestI] = unite(rects[bestI], rects[bestJ]);
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
      again = true;
    }
  }
  return rects;
}

// ---- drawing

// Without `all`, keeps the copies shown in the latest frame that showed any: a picture
// hidden for a while is shown again without being scaled again.
void SceneRenderer::releaseScaled(Source& source, bool all) {
  std::uint64_t latest = 0;
  for (const auto& [size, frame] : source.shown) latest = std::max(latest, frame);
  for (auto it = source.shown.begin(); it != source.shown.end();) {
    if (!all && it->second == latest) {
      ++it;
      continue;
    }
    auto scaledIt = source.scaled.find(it->first);
    if (scaledIt != source.scaled.end()) {
      if (scaledIt->second) SDL_DestroyTexture(scaledIt->second);
      source.scaled.erase(scaledIt);
    }
    it = source.shown.erase(it);
  }
}

// Makes the scaled copies the items meeting `clip` need (all with nullptr). It draws into
// them, so it runs before any clip is set.
void SceneRenderer::prepareScaled(const SDL_Rect* clip) {
  for (const Item& item : items_) {
    if (item.kind != Item::Kind::copy || !item.scaledCopy || item.direct) continue;
    if (item.source->uniform || item.source->failed) continue;
    if (clip && !SDL_HasIntersection(clip, &item.bounds)) continue;
    SDL_Texture*& copy = item.source->scaled[{item.pixels.w, item.pixels.h}];
    if (copy) continue;
    ++scaledBuilds_;
    copy = makeScaled(*item.source, item.pixels.w, item.pixels.h);
  }
}

void SceneRenderer::drawItems(const SDL_Rect* clip) {
  if (!clip) prepareScaled(nullptr);
  SDL_BlendMode oldMode = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawBlendMode(renderer_, &oldMode);
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (clip) {
    SDL_RenderSetClipRect(renderer_, clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, clip);  // a clear ignores the clip
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const Item& item : items_)
    if (!clip || SDL_HasIntersection(clip, &item.bounds)) drawItem(item);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, oldMode);
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

void SceneRenderer::drawItem(const Item& item) {
  switch (item.kind) {
    case Item::Kind::fill:
      SDL_SetRenderDrawColor(renderer_, item.color.r, item.color.g, item.color.b, item.color.a);
      SDL_RenderFillRectF(renderer_, &item.dst);
      return;
    case Item::Kind::polygon:
      drawPolygons(item);
      return;
    case Item::Kind::copy:
      break;
  }
  if (const auto& c = item.source->uniform) {
    // One colour: the rectangle it covers, in that colour times the tint.
    const auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
    SDL_SetRenderDrawColor(renderer_, times(c->r, item.color.r), times(c->g, item.color.g),
                           times(c->b, item.color.b), times(c->a, item.color.a));
    if (software_) {
      SDL_RenderFillRect(renderer_, &item.pixels);
    } else {
      SDL_RenderFillRectF(renderer_, &item.dst);
    }
    return;
  }
  SDL_Texture* t = item.source->texture;
  if (software_ && item.scaledCopy && !item.direct) {
    auto it = item.source->scaled.find({item.pixels.w, item.pixels.h});
    if (it == item.source->scaled.end() || !it->second) return;
    t = it->second;
  }
  SDL_SetTextureColorMod(t, item.color.r, item.color.g, item.color.b);
  SDL_SetTextureAlphaMod(t, item.color.a);
  if (software_) {
    if (item.flip == SDL_FLIP_NONE)
      SDL_RenderCopy(renderer_, t, nullptr, &item.pixels);
    else
      SDL_RenderCopyEx(renderer_, t, nullptr, &item.pixels, 0, nullptr, item.flip);
  } else {
    SDL_RenderCopyExF(renderer_, t, nullptr, &item.dst, 0, nullptr, item.flip);
  }
}

void SceneRenderer::drawPolygons(const Item& item) {
  const std::vector<SDL_FPoint>& points = item.points;
  const std::size_t n = points.size();
  if (n >= 3 && item.fill.a > 0) {
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(n);
    for (const SDL_FPoint& p : points) vertices.push_back({p, item.fill, {0, 0}});
    std::vector<int> fan;  // the polygon as a triangle fan around its first vertex
    for (int i = 1; i + 1 < static_cast<int>(n); ++i) fan.insert(fan.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       fan.data(), static_cast<int>(fan.size()));
  }
  const SDL_Color c = item.border;
  if (c.a == 0) return;
  if (item.thickness <= 1.5f) {
    std::vector<SDL_FPoint> loop = points;
    loop.push_back(points.front());
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLinesF(renderer_, loop.data(), static_cast<int>(loop.size()));
    return;
  }
  // Thick edges as quads centred on the edge.
  std::vector<SDL_Vertex> quads;
  std::vector<int> indices;
  const std::size_t edges = n == 2 ? 1 : n;
  for (std::size_t i = 0; i < edges; ++i) {
    const SDL_FPoint p = points[i], q = points[(i + 1) % n];
    const float dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    if (len <= 0) continue;
    const float nx = -dy / len * item.thickness / 2, ny = dx / len * item.thickness / 2;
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

namespace {

std::size_t bytesOf(SDL_Texture* texture) {
  int w = 0, h = 0;
  Uint32 format = 0;
  if (!texture || SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0) return 0;
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * SDL_BYTESPERPIXEL(format);
}

}  // namespace

std::size_t SceneRenderer::bytesOf(const Source& source) {
  std::size_t bytes = desktop::bytesOf(source.texture);
  for (const auto& [size, copy] : source.scaled) bytes += desktop::bytesOf(copy);
  return bytes;
}

void SceneRenderer::sweep() {
  held_ = {};
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (it->second.lastDrawn == frame_) {
      releaseScaled(it->second.source, false);
      held_.labels += bytesOf(it->second.source);
      ++it;
      continue;
    }
    releaseScaled(it->second.source, true);
    if (it->second.source.texture) SDL_DestroyTexture(it->second.source.texture);
    it = labels_.erase(it);
  }
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    Source& source = it->second.source;
    if (!used_.contains(it->first)) {
      releaseScaled(source, true);
      if (source.texture) SDL_DestroyTexture(source.texture);
      it = pictures_.erase(it);
      continue;
    }
    releaseScaled(source, false);
    // Not drawn whole in this frame: its full size goes (it is decoded again if needed).
    if (software_ && !it->second.usedWhole && source.texture) {
      SDL_DestroyTexture(source.texture);
      source.texture = nullptr;
    }
    held_.pictures += bytesOf(source);
    ++it;
  }
  peak_.pictures = std::max(peak_.pictures, held_.pictures);
  peak_.labels = std::max(peak_.labels, held_.labels);
}

}  // namespace desktop
