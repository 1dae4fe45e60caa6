// File times through statx, which reports a birth time where the file system keeps one.
#include "documents/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <limits>

namespace qb::documents {
namespace {

// `wanted` must be exactly STATX_BTIME or STATX_MTIME, since anything but the first reads the
// modification time. Symbolic links are followed.
std::optional<FileTime> statx_time(const std::filesystem::path& path, unsigned int wanted) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), 0, wanted, &info) != 0) return std::nullopt;
  // statx succeeds even where no birth time is kept and tells so only in the mask. Without this
  // check the zeroed field would pass for a time in 1970.
  if ((info.stx_mask & wanted) == 0) return std::nullopt;
  const struct statx_timestamp& time = wanted == STATX_BTIME ? info.stx_btime : info.stx_mtime;
  return FileTime{time.tv_sec, time.tv_nsec};
}

std::optional<std::uint64_t> whole_ms(std::optional<FileTime> time) {
  if (!time || time->seconds < 0) return std::nullopt;
  const auto seconds = static_cast<std::uint64_t>(time->seconds);
  // Beyond this bound the multiplication by 1000 would wrap around to a small number.
  if (seconds > std::numeric_limits<std::uint64_t>::max() / 1000) return std::nullopt;
  return seconds * 1000 + time->nanoseconds / 1'000'000;
}

}  // namespace

FileTime to_file_time(std::chrono::system_clock::time_point time) {
  const auto since_epoch = time.time_since_epoch();
  // Floor, not truncation, keeps the nanoseconds from going negative: 0.25 s before the epoch
  // becomes second -1 plus 750,000,000 ns.
  auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count();
  return {seconds.count(), static_cast<std::uint32_t>(nanoseconds)};
}

bool at_most_before(FileTime time, FileTime now, std::chrono::seconds age) {
  std::int64_t seconds = now.seconds - time.seconds;
  std::int64_t nanoseconds = static_cast<std::int64_t>(now.nanoseconds) - time.nanoseconds;
  // Borrows a second: from 40 s 700,000,000 ns to 100 s 200,000,000 ns is 60 s less 500,000,000
  // ns, so 59 s 500,000,000 ns, which is within an age of 60. Exactly 60 s still counts, one
  // nanosecond more does not.
  if (nanoseconds < 0) {
    --seconds;
    nanoseconds += 1'000'000'000;
  }
  return seconds < age.count() || (seconds == age.count() && nanoseconds == 0);
}

std::optional<FileTime> creation_time(const std::filesystem::path& path) { return statx_time(path, STATX_BTIME); }

std::optional<FileTime> modification_time(const std::filesystem::path& path) { return statx_time(path, STATX_MTIME); }

std::optional<std::uint64_t> created_ms(const std::filesystem::path& path) { return whole_ms(creation_time(path)); }

std::optional<std::uint64_t> modified_ms(const std::filesystem::path& path) {
  return whole_ms(modification_time(path));
}

}  // namespace qb::documents
