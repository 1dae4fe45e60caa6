// The process list on Linux: every numbered folder of /proc, named by its
// "comm" entry; detached programs through posix_spawn.

#include "platform/processes.h"

#include <fcntl.h>
#include <spawn.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// Answers questions about other processes by reading /proc afresh on each call, and starts or
// kills programs. process_running walks the ids that process_ids collects and compares names,
// while the other readers take one pid and open its folder directly. Nothing is kept between
// calls, so a pid is only a snapshot: its process may have ended by the time the next call uses
// it. The readers report an entry they cannot read as an empty result, and only start_detached
// gives a reason for failure.
extern char** environ;

namespace qb::platform {

namespace {

bool is_number(const std::string& text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool process_running(std::string_view name) {
  for (const int pid : process_ids()) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    // The kernel cuts a program's comm to 15 bytes, so a longer `name` must be passed in that cut
    // form to match.
    std::string process_name;
    // A process that ended meanwhile has no name to read; it is not running.
    if (std::getline(comm, process_name) && process_name == name) return true;
  }
  return false;
}

std::vector<int> process_ids() {
  namespace fs = std::filesystem;
  std::vector<int> out;
  std::error_code error;
  fs::directory_iterator entries("/proc", error);
  if (error) return out;
  // A failed step also ends the loop, and the ids gathered so far are returned.
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const std::string pid = entries->path().filename().string();
    // At most nine digits, so the largest value, 999999999, fits an int and std::stoi cannot
    // throw.
    if (is_number(pid) && pid.size() < 10) out.push_back(std::stoi(pid));
  }
  std::ranges::sort(out);
  return out;
}

std::optional<std::string> executable_of(int pid) {
  if (pid <= 0) return std::nullopt;
  std::error_code error;
  const auto target = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  if (error) return std::nullopt;
  return target.string();
}

std::vector<std::string> command_line_of(int pid) {
  std::vector<std::string> words;
  if (pid <= 0) return words;
  // Each argument ends in a NUL, so an empty one is kept as an empty word: "a\0\0b\0" gives "a",
  // "" and "b".
  std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string word;
  while (std::getline(cmdline, word, '\0')) words.push_back(word);
  return words;
}

void end_process(int pid) {
  // For kill, 0 and negative numbers mean process groups, and -1 every process that may be
  // signalled.
  if (pid > 0) ::kill(pid, SIGKILL);
}

std::optional<std::string> environment_of(int pid, std::string_view name) {
  std::ifstream environ_file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  std::string entry;
  while (std::getline(environ_file, entry, '\0')) {
    // The '=' must follow at once, so "HOME" does not match "HOMEPAGE=x"; the size test comes
    // first to keep the index in range. "HOME=" gives an empty string, not nullopt.
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

std::expected<void, std::string> start_detached(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // argv points into the strings of `words`, which must stay unchanged until the spawn returns.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  for (int fd = 0; fd < 3; ++fd)
    ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // Blocked and ignored signals survive an exec, so the child gets an empty mask and default
  // handling for all of them.
  sigset_t signals;
  sigemptyset(&signals);
  ::posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  ::posix_spawnattr_setsigdefault(&attributes, &signals);
  pid_t pid = 0;
  // posix_spawn returns the error number itself, and takes `program` as a path without searching
  // PATH.
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::unexpected(std::system_category().message(error));
  return {};
}

}  // namespace qb::platform
