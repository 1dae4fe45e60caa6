#pragma once
// When a document was last written: for a folder (a project or package) the
// latest modification time of anything inside it, so that a save anywhere in
// it shows.

#include <filesystem>
#include <optional>

#include "documents/file_times.h"

namespace qb::editor_marks::newest_write {

// Folders below this depth are not listed: what lies deeper counts with its
// own time only.
inline constexpr int kDeepestListed = 5;

// The latest modification time of the path and, for a folder, of everything
// under it (entries that cannot be read are passed over; links are
// followed). Called with depth 0. None when the path itself cannot be read.
std::optional<documents::FileTime> walk(const std::filesystem::path& path, int depth = 0);

}  // namespace qb::editor_marks::newest_write
