// The XDG data folder and /proc/self/exe.
#include "platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace qb::platform {

// Finds the user's folder for the program's data and the path of the running executable. An
// absolute XDG_DATA_HOME comes first, then an absolute HOME, then the password database; relative
// values are passed over. The folder is only named, not created.
std::expected<std::filesystem::path, std::string> application_data_folder(const std::string& bundle_identifier) {
  if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home != nullptr && data_home[0] == '/')
    return std::filesystem::path(data_home) / bundle_identifier;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = ::getpwuid(::getuid());
    if (user == nullptr || user->pw_dir == nullptr) return std::unexpected(std::string("no home folder"));
    home = user->pw_dir;
  }
  return std::filesystem::path(home) / ".local" / "share" / bundle_identifier;
}

std::filesystem::path executable_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  // An empty path means the link couldn't be read.
  return error ? std::filesystem::path() : path;
}

}  // namespace qb::platform
