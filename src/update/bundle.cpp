// Recognising a release folder by its manifest.
#include "update/bundle.h"

#include "util/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

namespace qb::update {
namespace {

// Checked before the buffer is allocated, so the size of the file can't decide how much memory is
// taken beyond this.
constexpr std::size_t kManifestLimit = 64 * 1024;

}  // namespace

std::expected<BundleInfo, std::string> read_bundle_info(int folder_fd) {
  const std::string name(kBundleManifestName);
  // Opened relative to the descriptor, so renaming the folder meanwhile doesn't change which
  // manifest is read. O_NOFOLLOW refuses a link under the manifest's name, and O_NONBLOCK keeps a
  // named pipe from holding the open until a writer comes; the regular-file test below then
  // rejects it.
  util::unique_fd fd(::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return std::unexpected(name + ": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(kManifestLimit))
    return std::unexpected(name + " is not a small regular file");
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t have = 0;
  // A read may return less than asked, so it repeats until the size from fstat is filled. An
  // interrupted read is tried again; an end of file before that size, as when the file shrinks
  // meanwhile, is an error.
  while (have < text.size()) {
    const ssize_t n = ::read(fd.get(), text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::unexpected(name + " couldn't be read");
    have += static_cast<std::size_t>(n);
  }
  // With exceptions turned off, bad JSON gives a discarded value, which is_object refuses. Each
  // contains must come before its lookup, since [] on a const object needs the key to exist.
  const auto manifest = nlohmann::json::parse(text, nullptr, false);
  if (!manifest.is_object() || !manifest.contains("identifier") || !manifest["identifier"].is_string() ||
      !manifest.contains("version") || !manifest["version"].is_string())
    return std::unexpected(name + " names no identifier and version");
  return BundleInfo{manifest["identifier"].get<std::string>(), manifest["version"].get<std::string>()};
}

std::expected<BundleInfo, std::string> read_bundle_info(const std::filesystem::path& folder) {
  util::unique_fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return std::unexpected(folder.string() + ": " + std::strerror(errno));
  return read_bundle_info(fd.get());
}

bool is_bundle(const std::filesystem::path& folder, std::string_view identifier) {
  // One descriptor serves both the program test and the manifest, so both answers are about the
  // same folder. A link in place of the program file doesn't count.
  util::unique_fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return false;
  struct stat program {};
  const std::string program_name(kProgramFileName);
  if (::fstatat(fd.get(), program_name.c_str(), &program, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(program.st_mode))
    return false;
  const auto info = read_bundle_info(fd.get());
  return info && info->identifier == identifier;
}

std::optional<std::filesystem::path> bundle_of(const std::filesystem::path& executable, std::string_view identifier) {
  // The tests on the path alone come first; the disk is read only for an absolute path ending in
  // the program's file name.
  if (executable.empty() || !executable.is_absolute() || executable.filename() != kProgramFileName) return std::nullopt;
  auto folder = executable.parent_path();
  if (!is_bundle(folder, identifier)) return std::nullopt;
  return folder;
}

}  // namespace qb::update
