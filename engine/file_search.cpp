/*
 * Joins the root, a search folder and the name, and returns the first result that is a regular
 * file.
 */
#include "engine/file_search.h"

#include <system_error>

namespace engine {

std::optional<std::filesystem::path> FileSearch::resolve(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  auto isFile = [](const std::filesystem::path& p) {
    // With an error_code, a failing lookup gives false instead of an exception, so the search goes
    // on.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
  };
  if (paths_.empty()) {
    auto candidate = root_ / std::filesystem::path(name);
    return isFile(candidate) ? std::optional(candidate) : std::nullopt;
  }
  for (const std::string& folder : paths_) {
    auto candidate = root_ / folder / std::filesystem::path(name);
    if (isFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace engine
