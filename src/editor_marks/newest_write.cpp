// Modification times read with stat, following links.
#include "editor_marks/newest_write.h"

#include <sys/stat.h>

#include <system_error>

namespace qb::editor_marks {

namespace {

std::optional<struct stat> stat_of(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

FileTime time_of(const struct stat& info) { return {info.st_mtim.tv_sec, info.st_mtim.tv_nsec}; }

}  // namespace

std::optional<FileTime> modified(const std::filesystem::path& path) {
  const auto info = stat_of(path);
  if (!info) return std::nullopt;
  return time_of(*info);
}

namespace newest_write {

std::optional<FileTime> walk(const std::filesystem::path& path, int depth) {
  const auto info = stat_of(path);
  if (!info) return std::nullopt;
  std::optional<FileTime> newest = time_of(*info);
  if (!S_ISDIR(info->st_mode) || depth > kDeepestListed) return newest;
  std::error_code error;
  std::filesystem::directory_iterator entries(path, error);
  // A listing that fails part way keeps what was read before.
  for (const std::filesystem::directory_iterator end; !error && entries != end; entries.increment(error)) {
    const auto inner = walk(entries->path(), depth + 1);
    if (inner && (!newest || *inner > *newest)) newest = inner;
  }
  return newest;
}

}  // namespace newest_write
}  // namespace qb::editor_marks
