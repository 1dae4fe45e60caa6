// Missing documents as this build handles them: reported, not searched for.
#include "documents/missing.h"

#include "source/path_parts.h"

namespace qb::documents {

std::string could_not_find(const std::filesystem::path& path) {
  return "Couldn't find " + source::path_text(path) + ". If you moved it, remove it and add it again.";
}

std::expected<void, std::string> missing_road(app::App&, const std::filesystem::path& stored) {
  return std::unexpected(could_not_find(stored));
}

void present_again(const std::filesystem::path&) {}

std::optional<source::Kind> found_again(app::App&, const std::filesystem::path&) { return std::nullopt; }

}  // namespace qb::documents
