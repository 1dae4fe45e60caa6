#pragma once
// A document file's creation and modification times as the disk gives them
// now. The creation time is the file's birth time, never its status-change time.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace qb::documents {

// A file time at full precision, for recognising a file by when it was made.
struct FileTime {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;

  auto operator<=>(const FileTime&) const = default;  // NOLINT(modernize-use-nullptr): no pointer here
};

// A moment of the wall clock as a file time.
FileTime to_file_time(std::chrono::system_clock::time_point time);

// Whether `time` lies at most `age` before `now`; a time after now counts as now.
bool at_most_before(FileTime time, FileTime now, std::chrono::seconds age);

// None when the file system keeps no birth time or the file cannot be looked at.
std::optional<FileTime> creation_time(const std::filesystem::path& path);
std::optional<FileTime> modification_time(const std::filesystem::path& path);

// Whole milliseconds since the Unix epoch, rounded down; none when the time
// cannot be read or lies before the epoch.
std::optional<std::uint64_t> created_ms(const std::filesystem::path& path);
std::optional<std::uint64_t> modified_ms(const std::filesystem::path& path);

}  // namespace qb::documents
