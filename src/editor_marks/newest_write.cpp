// The newest modification time under a path, links followed.
#include "editor_marks/newest_write.h"

#include <system_error>

namespace qb::editor_marks::newest_write {

std::optional<documents::FileTime> walk(const std::filesystem::path& path, int depth) {
  auto newest = documents::modification_time(path);
  if (!newest) return std::nullopt;
  std::error_code error;
  if (depth > kDeepestListed || !std::filesystem::is_directory(path, error)) return newest;
  std::filesystem::directory_iterator entries(path, error);
  // A listing that fails part way keeps what was read before.
  for (const std::filesystem::directory_iterator end; !error && entries != end; entries.increment(error)) {
    const auto inner = walk(entries->path(), depth + 1);
    if (inner && *inner > *newest) newest = inner;
  }
  return newest;
}

}  // namespace qb::editor_marks::newest_write
