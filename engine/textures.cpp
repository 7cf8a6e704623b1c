/*
 * Finds a picture's width and height from its file header and caches them by the name the game
 * used. load() tries cache_, then the file search, then readImageSize, which checks for PNG and
 * falls back to walking JPEG segments. Only a picture that passes every step is cached.
 */
#include "engine/textures.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/file_search.h"
#include "engine/trace.h"

namespace engine {

namespace {

std::optional<ImageSize> pngSize(std::istream& in) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
  std::array<unsigned char, 24> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (h[i] != sig[i]) return std::nullopt;
  if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
  // Widening to 32 bits before the shift keeps a top byte of 0x80 or more out of an int's sign
  // bit. Bytes 00 00 02 80 give 640.
  auto be32 = [&](int at) {
    return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) |
           (std::uint32_t{h[at + 2]} << 8) | std::uint32_t{h[at + 3]};
  };
  // A PNG side is 1 to 2^31 - 1 pixels.
  const std::uint32_t w = be32(16), hgt = be32(20);
  if (w == 0 || hgt == 0 || w > 0x7FFFFFFFu || hgt > 0x7FFFFFFFu) return std::nullopt;
  return ImageSize{static_cast<int>(w), static_cast<int>(hgt)};
}

std::optional<ImageSize> jpegSize(std::istream& in) {
  // The unsigned char cast keeps a 0xFF byte at 255, distinct from the -1 of a failed read.
  auto byte = [&]() -> int {
    char c;
    return in.get(c) ? static_cast<unsigned char>(c) : -1;
  };
  if (byte() != 0xFF || byte() != 0xD8) return std::nullopt;
  for (;;) {
    int b = byte();
    while (b == 0xFF) b = byte();  // fill bytes before a marker
    if (b < 0) return std::nullopt;
    const int marker = b;
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before any frame
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    const int hi = byte(), lo = byte();
    if (hi < 0 || lo < 0) return std::nullopt;
    const int length = (hi << 8) | lo;
    if (length < 2) return std::nullopt;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      byte();  // precision
      const int h1 = byte(), h0 = byte(), w1 = byte(), w0 = byte();
      // Once a read fails the stream stays failed and byte() keeps returning -1, so testing the
      // last of the four covers the others.
      if (w0 < 0) return std::nullopt;
      return ImageSize{(w1 << 8) | w0, (h1 << 8) | h0};
    }
    // The length counts its own two bytes, already read: 00 10 means 16, so 14 are skipped.
    in.seekg(length - 2, std::ios::cur);
    if (!in) return std::nullopt;
  }
}

}  // namespace

std::optional<ImageSize> readImageSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  if (auto s = pngSize(in)) return s;
  // A file shorter than 24 bytes leaves the stream failed, and seekg would not move it until that
  // is cleared.
  in.clear();
  in.seekg(0);
  return jpegSize(in);
}

std::shared_ptr<const Texture> TextureCache::load(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  auto path = files_.resolve(name);
  if (!path) {
    // Failures are not cached: a later load of the same name searches and emits again.
    trace_.emit("missing", {{"file", name}});
    return nullptr;
  }
  auto size = readImageSize(*path);
  if (!size) {
    trace_.emit("missing", {{"file", name}, {"reason", notAPicture}});
    return nullptr;
  }
  auto texture =
      std::make_shared<Texture>(Texture{std::string(name), *path, size->width, size->height});
  cache_.emplace(std::string(name), texture);
  return texture;
}

bool TextureCache::contains(std::string_view name) const { return cache_.contains(name); }

}  // namespace engine
