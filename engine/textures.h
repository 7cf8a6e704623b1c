// textures: the texture cache. Pictures are looked up through the file search, their size read
// from the file's header (PNG and JPEG), and kept by name for the life of the engine. The
// pixels are decoded only by a renderer that draws them. A name that resolves to no file is
// reported once as "missing" and gives no texture.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileSearch;
class Trace;

struct Texture {
  std::string name;            // as the game asked for it
  std::filesystem::path path;  // the file it was found at
  int width = 0;
  int height = 0;
};

struct ImageSize {
  int width = 0;
  int height = 0;
};

// Width and height from a PNG or JPEG file's header, or nothing if it is neither (or its
// header gives no size).
std::optional<ImageSize> readImageSize(const std::filesystem::path& file);
// The reason given in the trace for a file that readImageSize refuses.
inline constexpr const char* notAPicture = "not a PNG or JPEG picture";

class TextureCache {
 public:
  TextureCache(const FileSearch& files, Trace& trace) : files_(files), trace_(trace) {}
  // The picture named `name`, loading it on first use; nullptr when there is none.
  std::shared_ptr<const Texture> load(std::string_view name);
  bool contains(std::string_view name) const;
  void clear() { cache_.clear(); }

 private:
  const FileSearch& files_;
  Trace& trace_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> cache_;
};

}  // namespace engine
