// The process list on Linux: every numbered folder of /proc, named by its
// "comm" entry.

#include "platform/processes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace qb::platform {

bool process_running(std::string_view name) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::directory_iterator entries("/proc", error);
  if (error) return false;
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::directory_entry& entry = *entries;
    const std::string pid = entry.path().filename().string();
    if (pid.empty() || !std::ranges::all_of(pid, [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string process_name;
    // A process that ended meanwhile has no name to read; it is not running.
    if (std::getline(comm, process_name) && process_name == name) return true;
  }
  return false;
}

}  // namespace qb::platform
