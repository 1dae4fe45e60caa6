#pragma once
// What the process holds of the system's file watching, read from /proc:
// its inotify instances and the folders the one instance watches.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace qb::testing {

inline std::vector<std::filesystem::path> inotify_instances() {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) == "anon_inode:inotify") found.push_back(entry.path());
  }
  return found;
}

// The number of folders the process's one inotify instance watches; none
// when the process has no instance or more than one.
inline std::optional<int> watched_folder_count() {
  const std::vector<std::filesystem::path> instances = inotify_instances();
  if (instances.size() != 1) return std::nullopt;
  std::ifstream info(std::filesystem::path("/proc/self/fdinfo") / instances.front().filename());
  int count = 0;
  for (std::string line; std::getline(info, line);) count += line.starts_with("inotify wd:") ? 1 : 0;
  return count;
}

}  // namespace qb::testing
