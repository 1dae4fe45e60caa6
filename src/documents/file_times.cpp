// File times through statx, which reports a birth time where the file system keeps one.
#include "documents/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <limits>

namespace qb::documents {
namespace {

std::optional<FileTime> statx_time(const std::filesystem::path& path, unsigned int wanted) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), 0, wanted, &info) != 0) return std::nullopt;
  if ((info.stx_mask & wanted) == 0) return std::nullopt;
  const struct statx_timestamp& time = wanted == STATX_BTIME ? info.stx_btime : info.stx_mtime;
  return FileTime{time.tv_sec, time.tv_nsec};
}

std::optional<std::uint64_t> whole_ms(std::optional<FileTime> time) {
  if (!time || time->seconds < 0) return std::nullopt;
  const auto seconds = static_cast<std::uint64_t>(time->seconds);
  if (seconds > std::numeric_limits<std::uint64_t>::max() / 1000) return std::nullopt;
  return seconds * 1000 + time->nanoseconds / 1'000'000;
}

}  // namespace

std::optional<FileTime> creation_time(const std::filesystem::path& path) { return statx_time(path, STATX_BTIME); }

std::optional<FileTime> modification_time(const std::filesystem::path& path) { return statx_time(path, STATX_MTIME); }

std::optional<std::uint64_t> created_ms(const std::filesystem::path& path) { return whole_ms(creation_time(path)); }

std::optional<std::uint64_t> modified_ms(const std::filesystem::path& path) {
  return whole_ms(modification_time(path));
}

}  // namespace qb::documents
