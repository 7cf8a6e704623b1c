// file_search: resolves bare asset names ("bg_black.png") to files through an ordered list of
// search folders under one asset root; the first folder holding the name wins. Read-only file
// system access; runs wherever a picture or sound is loaded.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSearch {
 public:
  // The folder the search paths are relative to (the asset pack's root).
  void setRoot(std::filesystem::path root) { root_ = std::move(root); }
  const std::filesystem::path& root() const { return root_; }

  // Replaces the whole list; searched in this order.
  void setSearchPaths(std::vector<std::string> paths) { paths_ = std::move(paths); }
  const std::vector<std::string>& searchPaths() const { return paths_; }

  // The file for `name`, or nothing when no search folder holds it. With no search paths set,
  // the root itself is searched.
  std::optional<std::filesystem::path> resolve(std::string_view name) const;

 private:
  std::filesystem::path root_ = ".";
  std::vector<std::string> paths_;
};

}  // namespace engine
