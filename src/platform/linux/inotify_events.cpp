// File events on Linux through inotify: one instance for the whole process
// (the system allows only a few per user), read by one thread of its own,
// with every watched folder counted by the registrations that use it.
// Folders inside a tree are watched by hand as they appear.

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/file_events.h"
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

std::string watch_error(int error) {
  if (error == ENOSPC) return "the system's limit on watched folders is reached (fs.inotify.max_user_watches)";
  if (error == EMFILE) return "the system's limit on file watchers is reached (fs.inotify.max_user_instances)";
  return std::system_category().message(error);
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
  InotifyEvents() = default;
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
  };

  std::expected<std::unique_ptr<FileWatch>, std::string> add(fs::path root, bool tree, FileEventHandler handler);
  std::expected<void, std::string> start();
  std::expected<void, std::string> add_folder(Registration& reg, const fs::path& path, bool tree_entry_only,
                                              bool follow);
  std::expected<void, std::string> add_tree(Registration& reg, const fs::path& top, bool appeared);
  void drop_folder(Registration& reg, int wd);
  void drop_tree_folders(Registration& reg, const fs::path& within);
  void forget(int wd);
  void read_events();
  void handle(const inotify_event& event);
  void handle_overflow();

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

std::expected<std::unique_ptr<FileWatch>, std::string> InotifyEvents::add(fs::path root, bool tree,
                                                                          FileEventHandler handler) {
  std::lock_guard guard(lock_);
  if (auto started = start(); !started) return std::unexpected(started.error());
  Registration reg{.root = std::move(root), .tree = tree, .handler = std::move(handler), .folders = {}};
  std::expected<void, std::string> added;
  if (tree) {
    added = add_tree(reg, reg.root, false);
    if (added) added = add_folder(reg, folder_holding(reg.root), true, true);
  } else {
    added = add_folder(reg, reg.root, false, true);
  }
  if (!added) {
    while (!reg.folders.empty()) drop_folder(reg, reg.folders.begin()->first);
    return std::unexpected(added.error());
  }
  const std::uint64_t id = next_id_++;
  registrations_.emplace(id, std::move(reg));
  return std::make_unique<InotifyWatch>(*this, id);
}

// The folder a registration names is taken as the writer named it, links and
// all; folders found inside a tree never through a link.
std::expected<void, std::string> InotifyEvents::add_folder(Registration& reg, const fs::path& path,
                                                           bool tree_entry_only, bool follow) {
  const std::uint32_t mask = CHANGES | IN_ONLYDIR | IN_EXCL_UNLINK | (follow ? 0 : IN_DONT_FOLLOW);
  const int wd = ::inotify_add_watch(inotify_.get(), path.c_str(), mask);
  if (wd < 0) return std::unexpected(watch_error(errno));
  auto [folder, added] = reg.folders.try_emplace(wd, Folder{path, tree_entry_only});
  if (added) {
    ++users_[wd];
  } else if (!tree_entry_only) {
    folder->second.tree_entry_only = false;
  }
  return {};
}

// Watches `top` and every folder under it. A folder that appeared after the
// registration (`appeared`) is watched as well as it can be, and everything
// already inside it is reported: it was made before its watch existed.
std::expected<void, std::string> InotifyEvents::add_tree(Registration& reg, const fs::path& top, bool appeared) {
  if (auto added = add_folder(reg, top, false, !appeared); !added) return added;
  std::error_code error;
  fs::recursive_directory_iterator entries(top, fs::directory_options::skip_permission_denied, error);
  for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
    const fs::directory_entry& entry = *entries;
    if (appeared) reg.handler(FileEvent{.path = entry.path()});
    std::error_code type_error;
    if (entry.symlink_status(type_error).type() != fs::file_type::directory) continue;
    auto added = add_folder(reg, entry.path(), false, false);
    // A folder removed since it was listed needs no watch.
    if (!added && !appeared && fs::exists(fs::symlink_status(entry.path(), type_error))) return added;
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
    reg.handler(FileEvent{.path = path});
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
    std::error_code error;
    if (fs::is_directory(reg.root, error)) (void)add_tree(reg, reg.root, false);
  }
}

}  // namespace

FileEvents& file_events() {
  static InotifyEvents events;
  return events;
}

}  // namespace qb::platform
