// Depth first without recursion: the folder being emptied is the only one
// open; going back up goes through "..", checked to be the folder we came
// from, so a folder moved away meanwhile stops the removal instead of
// leading it somewhere else.
#include "util/remove_tree.h"

#include "util/unique_fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace qb::util {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

using Identity = std::pair<dev_t, ino_t>;

std::optional<Identity> identity_of(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return Identity{info.st_dev, info.st_ino};
}

// Removes every entry of the folder that is not a folder; answers the name
// of a folder still in it, or none when the folder is empty now.
std::expected<std::optional<std::string>, int> clear_files(int folder) {
  unique_fd listing_fd(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
  if (!listing_fd) return std::unexpected(errno);
  // The duplicate shares its reading position: start from the first entry.
  if (::lseek(listing_fd.get(), 0, SEEK_SET) != 0) return std::unexpected(errno);
  std::unique_ptr<DIR, decltype(&::closedir)> listing(::fdopendir(listing_fd.get()), &::closedir);
  if (!listing) return std::unexpected(errno);
  (void)listing_fd.release();
  errno = 0;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (entry->d_type == DT_DIR) return std::string(name);
    if (::unlinkat(folder, entry->d_name, 0) == 0) continue;
    if (errno == EISDIR) return std::string(name);  // a file system that gives no entry types
    if (errno != ENOENT) return std::unexpected(errno);
    errno = 0;
  }
  if (errno != 0) return std::unexpected(errno);
  return std::nullopt;
}

}  // namespace

bool remove_tree_at(int parent, const std::string& name) {
  if (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) return true;
  if (errno != EISDIR) return false;
  unique_fd current(::openat(parent, name.c_str(), kFolderFlags));
  if (!current) return false;
  // The folders entered below the top one: each one's name in the folder
  // above it, and the identity of the folder above it.
  std::vector<std::pair<std::string, Identity>> entered;
  for (;;) {
    auto inside = clear_files(current.get());
    if (!inside) return false;
    if (*inside) {
      const auto here = identity_of(current.get());
      unique_fd next(::openat(current.get(), (*inside)->c_str(), kFolderFlags));
      if (!here || !next) return false;
      entered.emplace_back(std::move(**inside), *here);
      current = std::move(next);
      continue;
    }
    if (entered.empty()) break;
    unique_fd up(::openat(current.get(), "..", kFolderFlags));
    if (!up || identity_of(up.get()) != entered.back().second) return false;
    if (::unlinkat(up.get(), entered.back().first.c_str(), AT_REMOVEDIR) != 0) return false;
    entered.pop_back();
    current = std::move(up);
  }
  current.reset();
  return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

bool remove_tree(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  unique_fd folder(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return false;
  return remove_tree_at(folder.get(), path.filename().string());
}

}  // namespace qb::util
