// File events on Linux through inotify: one instance for the whole process
// (the system allows only a few per user), read by one thread of its own,
// with every watched folder counted by the registrations that use it.
// Folders inside a tree are watched by hand as they appear.

#include "platform/linux/inotify_events.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "util/spawn_thread.h"
#include "util/unique_fd.h"

namespace qb::platform {
namespace {

namespace fs = std::filesystem;
using util::unique_fd;

// Changes only. Never IN_ACCESS, IN_OPEN or IN_CLOSE_NOWRITE: the program's
// own reads of a document would wake its watcher, and the read that follows
// the announcement would announce the document again, for ever.
constexpr std::uint32_t CHANGES = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE | IN_MOVED_FROM |
                                  IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// How many of the user's watches a tree watched as far as allowed leaves for
// everything else (the tracked documents above all).
constexpr std::size_t TREE_RESERVE = 1024;

std::string watch_error(int error) {
  if (error == ENOSPC) return "the system's limit on watched folders is reached (fs.inotify.max_user_watches)";
  if (error == EMFILE) return "the system's limit on file watchers is reached (fs.inotify.max_user_instances)";
  return std::system_category().message(error);
}

// The user's limit on watched folders; none when it cannot be read.
std::optional<std::size_t> system_watch_limit() {
  std::ifstream limit("/proc/sys/fs/inotify/max_user_watches");
  std::size_t value = 0;
  if (!(limit >> value)) return std::nullopt;
  return value;
}

std::size_t tree_budget(std::optional<std::size_t> limit) {
  if (!limit) return std::numeric_limits<std::size_t>::max();
  return *limit > TREE_RESERVE ? *limit - TREE_RESERVE : 0;
}

bool lies_within(const fs::path& path, const fs::path& folder) {
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

fs::path without_trailing_separator(fs::path path) {
  if (!path.has_filename() && path.has_relative_path()) return path.parent_path();
  return path;
}

fs::path folder_holding(const fs::path& path) {
  fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

class InotifyEvents final : public FileEvents {
 public:
  InotifyEvents(AddWatch add_watch, std::size_t tree_budget)
      : add_watch_(std::move(add_watch)), tree_budget_(tree_budget) {}
  InotifyEvents(const InotifyEvents&) = delete;
  InotifyEvents& operator=(const InotifyEvents&) = delete;
  ~InotifyEvents() override;

  std::expected<std::unique_ptr<FileWatch>, std::string> watch_folder(const fs::path& folder,
                                                                      FileEventHandler handler) override {
    return add(without_trailing_separator(folder), false, std::move(handler));
  }
  std::expected<std::unique_ptr<FileWatch>, std::string> watch_tree(const fs::path& tree,
                                                                    FileEventHandler handler) override {
    return add(without_trailing_separator(tree), true, std::move(handler));
  }
  std::expected<std::unique_ptr<FileWatch>, std::string> watch_tree_as_allowed(
      const fs::path& tree, FileEventHandler handler, std::function<void(const std::string&)> limited) override {
    return add(without_trailing_separator(tree), true, std::move(handler), std::move(limited));
  }

  void drop(std::uint64_t id);

 private:
  struct Folder {
    fs::path path;
    // The folder holding a tree, watched only to see the tree replaced.
    bool tree_entry_only = false;
  };
  struct Registration {
    fs::path root;
    bool tree = false;
    FileEventHandler handler;
    std::map<int, Folder> folders;  // by watch descriptor
    // A tree watched as far as the system allows: told once when the limit stops it.
    std::function<void(const std::string&)> limited;
    bool at_limit = false;
    bool told_limit = false;
  };

  std::expected<std::unique_ptr<FileWatch>, std::string> add(fs::path root, bool tree, FileEventHandler handler,
                                                             std::function<void(const std::string&)> limited = {});
  std::expected<void, std::string> start();
  // The error is the errno of the refused watch.
  std::expected<void, int> add_folder(Registration& reg, const fs::path& path, bool tree_entry_only, bool follow);
  std::expected<void, int> add_tree(Registration& reg, const fs::path& top, bool appeared);
  void reached_limit(Registration& reg, int error);
  void drop_folder(Registration& reg, int wd);
  void drop_tree_folders(Registration& reg, const fs::path& within);
  void forget(int wd);
  void read_events();
  void handle(const inotify_event& event);
  void handle_overflow();

  const AddWatch add_watch_;
  // Trees watched as far as allowed stop at this many watched folders, so
  // the documents the writer tracks still find watches left.
  const std::size_t tree_budget_;
  std::mutex lock_;  // everything below; held while handlers run
  unique_fd inotify_;
  unique_fd wake_;
  std::thread reader_;
  std::map<std::uint64_t, Registration> registrations_;
  std::map<int, int> users_;  // registrations per watch descriptor
  std::uint64_t next_id_ = 1;
};

class InotifyWatch final : public FileWatch {
 public:
  InotifyWatch(InotifyEvents& owner, std::uint64_t id) : owner_(owner), id_(id) {}
  ~InotifyWatch() override { owner_.drop(id_); }

 private:
  InotifyEvents& owner_;
  std::uint64_t id_;
};

InotifyEvents::~InotifyEvents() {
  if (!reader_.joinable()) return;
  const std::uint64_t one = 1;
  (void)!::write(wake_.get(), &one, sizeof one);
  reader_.join();
}

std::expected<void, std::string> InotifyEvents::start() {
  if (inotify_) return {};
  unique_fd inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!inotify) return std::unexpected(watch_error(errno));
  unique_fd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!wake) return std::unexpected(watch_error(errno));
  inotify_ = std::move(inotify);
  wake_ = std::move(wake);
  reader_ = util::spawn_thread([this] { read_events(); });
  return {};
}

std::expected<std::unique_ptr<FileWatch>, std::string> InotifyEvents::add(
    fs::path root, bool tree, FileEventHandler handler, std::function<void(const std::string&)> limited) {
  std::lock_guard guard(lock_);
  if (auto started = start(); !started) return std::unexpected(started.error());
  Registration reg{.root = std::move(root), .tree = tree, .handler = std::move(handler), .limited = std::move(limited)};
  std::expected<void, int> added;
  if (tree) {
    added = add_tree(reg, reg.root, false);
    // Seeing the tree replaced is a nicety that a tree watched as far as
    // allowed goes without.
    if (added) {
      auto holder = add_folder(reg, folder_holding(reg.root), true, true);
      if (!holder && !reg.limited) added = holder;
    }
  } else {
    added = add_folder(reg, reg.root, false, true);
  }
  if (!added) {
    while (!reg.folders.empty()) drop_folder(reg, reg.folders.begin()->first);
    return std::unexpected(watch_error(added.error()));
  }
  const std::uint64_t id = next_id_++;
  registrations_.emplace(id, std::move(reg));
  return std::make_unique<InotifyWatch>(*this, id);
}

// The folder a registration names is taken as the writer named it, links and
// all; folders found inside a tree never through a link.
std::expected<void, int> InotifyEvents::add_folder(Registration& reg, const fs::path& path, bool tree_entry_only,
                                                   bool follow) {
  if (reg.limited && users_.size() >= tree_budget_) return std::unexpected(ENOSPC);
  const std::uint32_t mask = CHANGES | IN_ONLYDIR | IN_EXCL_UNLINK | (follow ? 0 : IN_DONT_FOLLOW);
  const int wd = add_watch_(inotify_.get(), path.c_str(), mask);
  if (wd < 0) return std::unexpected(errno);
  auto [folder, added] = reg.folders.try_emplace(wd, Folder{path, tree_entry_only});
  if (added) {
    ++users_[wd];
  } else if (!tree_entry_only) {
    folder->second.tree_entry_only = false;
  }
  return {};
}

void InotifyEvents::reached_limit(Registration& reg, int error) {
  reg.at_limit = true;
  if (reg.told_limit) return;
  reg.told_limit = true;
  reg.limited(watch_error(error));
}

// Watches `top` and every folder under it. A folder that appeared after the
// registration (`appeared`) is watched as well as it can be, and everything
// already inside it is reported: it was made before its watch existed.
std::expected<void, int> InotifyEvents::add_tree(Registration& reg, const fs::path& top, bool appeared) {
  const bool as_allowed = reg.limited != nullptr;
  if (reg.at_limit) return {};
  if (auto added = add_folder(reg, top, false, !appeared); !added) {
    if (as_allowed && appeared && added.error() == ENOSPC) reached_limit(reg, added.error());
    return added;
  }
  std::error_code error;
  fs::recursive_directory_iterator entries(top, fs::directory_options::skip_permission_denied, error);
  for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
    const fs::directory_entry& entry = *entries;
    if (appeared) reg.handler(FileEvent{.path = entry.path()});
    std::error_code type_error;
    if (entry.symlink_status(type_error).type() != fs::file_type::directory) continue;
    auto added = add_folder(reg, entry.path(), false, false);
    if (added) continue;
    if (as_allowed) {
      // What cannot be watched is left out: below a folder the system will
      // not watch, and everything more once its limit is reached.
      if (added.error() == ENOSPC) {
        reached_limit(reg, added.error());
        return {};
      }
      entries.disable_recursion_pending();
      continue;
    }
    // A folder removed since it was listed needs no watch.
    if (!appeared && fs::exists(fs::symlink_status(entry.path(), type_error))) return added;
  }
  return {};
}

void InotifyEvents::drop_folder(Registration& reg, int wd) {
  reg.folders.erase(wd);
  auto users = users_.find(wd);
  if (users == users_.end() || --users->second > 0) return;
  users_.erase(users);
  ::inotify_rm_watch(inotify_.get(), wd);
}

void InotifyEvents::drop_tree_folders(Registration& reg, const fs::path& within) {
  std::vector<int> dropped;
  for (const auto& [wd, folder] : reg.folders) {
    if (!folder.tree_entry_only && lies_within(folder.path, within)) dropped.push_back(wd);
  }
  for (int wd : dropped) drop_folder(reg, wd);
}

void InotifyEvents::drop(std::uint64_t id) {
  std::lock_guard guard(lock_);
  auto found = registrations_.find(id);
  if (found == registrations_.end()) return;
  Registration& reg = found->second;
  while (!reg.folders.empty()) drop_folder(reg, reg.folders.begin()->first);
  registrations_.erase(found);
}

// The system dropped a watch (its folder is gone, or the watch was removed).
void InotifyEvents::forget(int wd) {
  for (auto& [id, reg] : registrations_) reg.folders.erase(wd);
  users_.erase(wd);
}

void InotifyEvents::read_events() {
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    pollfd ready[2] = {{inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    if (::poll(ready, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (ready[1].revents != 0) return;
    const ssize_t got = ::read(inotify_.get(), buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return;
    std::lock_guard guard(lock_);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      handle(*event);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

void InotifyEvents::handle(const inotify_event& event) {
  if ((event.mask & IN_Q_OVERFLOW) != 0) return handle_overflow();
  if ((event.mask & IN_IGNORED) != 0) return forget(event.wd);
  const std::string_view name = event.len > 0 ? std::string_view(event.name) : std::string_view();
  for (auto& [id, reg] : registrations_) {
    auto found = reg.folders.find(event.wd);
    if (found == reg.folders.end()) continue;
    const Folder folder = found->second;
    fs::path path = name.empty() ? folder.path : folder.path / name;
    if (folder.tree_entry_only) {
      if (name != reg.root.filename().native()) continue;
      path = reg.root;
    }
    reg.handler(FileEvent{.path = path, .removed = (event.mask & (IN_DELETE | IN_DELETE_SELF)) != 0});
    if (!reg.tree || (event.mask & IN_ISDIR) == 0 || !lies_within(path, reg.root)) continue;
    if ((event.mask & (IN_MOVED_FROM | IN_DELETE)) != 0) drop_tree_folders(reg, path);
    if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) (void)add_tree(reg, path, true);
  }
}

// Events were lost: every registration hears that anything may have changed,
// and trees are watched afresh, since folders may have come and gone unseen.
void InotifyEvents::handle_overflow() {
  for (auto& [id, reg] : registrations_) {
    reg.handler(FileEvent{.path = {}, .overflow = true});
    if (!reg.tree) continue;
    drop_tree_folders(reg, reg.root);
    reg.at_limit = false;
    std::error_code error;
    if (fs::is_directory(reg.root, error)) (void)add_tree(reg, reg.root, false);
  }
}

}  // namespace

FileEvents& file_events() {
  static InotifyEvents events(::inotify_add_watch, tree_budget(system_watch_limit()));
  return events;
}

std::unique_ptr<FileEvents> make_inotify_events(AddWatch add_watch, std::size_t tree_budget) {
  return std::make_unique<InotifyEvents>(std::move(add_watch), tree_budget);
}

}  // namespace qb::platform
