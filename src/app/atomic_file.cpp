// Temp file, flush, rename, flush the folder.
#include "app/atomic_file.h"

#include "util/unique_fd.h"
#include "util/write_all.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qb::app {
namespace {

// Two writers of one file must not rename each other's half-written temp file,
// so writes of one path take turns. The registry is process-wide by nature:
// it stands for the file system's one copy of each file.
std::shared_ptr<std::mutex> lock_for(const std::filesystem::path& path) {
  static std::mutex registry_lock;
  static std::map<std::filesystem::path, std::weak_ptr<std::mutex>> registry;
  std::lock_guard hold(registry_lock);
  auto& slot = registry[path];
  auto lock = slot.lock();
  if (!lock) {
    lock = std::make_shared<std::mutex>();
    slot = lock;
  }
  return lock;
}

std::unexpected<std::string> save_error(const std::filesystem::path& path, int error) {
  return std::unexpected("Couldn't save " + path_message_text(path) + ": " + std::strerror(error));
}

}  // namespace

std::string path_message_text(const std::filesystem::path& path) { return path.string(); }

std::filesystem::path atomic_temp_path(const std::filesystem::path& path) {
  auto temp = path;
  temp.replace_extension("json.tmp");
  return temp;
}

std::expected<void, std::string> write_atomic(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  const auto temp = atomic_temp_path(path);
  const auto turn = lock_for(path);
  std::lock_guard hold(*turn);

  // A link planted at the temp path is not followed: the write fails instead.
  util::unique_fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
  if (!fd) return save_error(path, errno);
  // From here on a failure removes the temp file: nothing half-written stays behind.
  const auto fail = [&](int error) {
    fd.reset();
    ::unlink(temp.c_str());
    return save_error(path, error);
  };
  // An existing temp file keeps its old mode through O_CREAT; private files must not.
  if (mode == kPrivateFile && ::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (!util::write_all(fd.get(), bytes)) return fail(errno);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (::close(fd.release()) != 0) return fail(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);

  util::unique_fd folder(
      ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());  // a failure here loses nothing already written
  return {};
}

std::size_t remove_leftover_temp_files(const std::filesystem::path& folder) {
  util::unique_fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return 0;
  std::unique_ptr<DIR, decltype(&::closedir)> entries(::fdopendir(fd.get()), &::closedir);
  if (!entries) return 0;
  (void)fd.release();  // the listing owns the descriptor now
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(entries.get())) {
    const std::string_view name(entry->d_name);
    if (!name.ends_with(kAtomicTempSuffix) || name.size() == kAtomicTempSuffix.size()) continue;
    // Only what a write left: a regular file itself, never a folder or a link of that name.
    struct stat info {};
    if (::fstatat(::dirfd(entries.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      leftovers.emplace_back(name);
  }
  std::size_t removed = 0;
  for (const auto& name : leftovers)
    if (::unlinkat(::dirfd(entries.get()), name.c_str(), 0) == 0) ++removed;
  return removed;
}

}  // namespace qb::app
