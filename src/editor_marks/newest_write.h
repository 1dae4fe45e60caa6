#pragma once
// When a document was last written: a file's modification time, or for a
// folder (a project or package) the latest time of anything inside it, so
// that a save anywhere in it shows.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace qb::editor_marks {

// A modification time to the nanosecond; later times compare greater.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  auto operator<=>(const FileTime&) const = default;
};

// The path's modification time, symbolic links followed; none when unreadable.
std::optional<FileTime> modified(const std::filesystem::path& path);

namespace newest_write {

// Folders below this depth are not listed: what lies deeper counts with its
// own time only.
inline constexpr int kDeepestListed = 5;

// The latest modification time of the path and, for a folder, of everything
// under it (entries that cannot be read are passed over; links are
// followed). Called with depth 0. None when the path itself cannot be read.
std::optional<FileTime> walk(const std::filesystem::path& path, int depth = 0);

}  // namespace newest_write
}  // namespace qb::editor_marks
