#pragma once
// File-system events for the program's watchers: one service for the whole
// process, to which each document registers the folders it wants to hear
// about. Two registrations of one folder share the system's watch on it.

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace qb::platform {

// One change the system reported to a registration.
struct FileEvent {
  // The entry that changed (created, written, its attributes changed,
  // removed, moved away or moved in), spelled from the registered folder; a
  // registered folder itself when it is removed or moved.
  std::filesystem::path path;
  // The system lost events: anything under the registered folders may have changed.
  bool overflow = false;
  // The entry was deleted (a move away is a change of name, not a removal).
  bool removed = false;
};

// Runs on the service's own event thread. It must be short and must not
// register or drop registrations.
using FileEventHandler = std::function<void(const FileEvent&)>;

// A registration; dropping it ends it, and once the drop returns its handler
// is never called again.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
};

class FileEvents {
 public:
  virtual ~FileEvents() = default;

  // Reports changes to the entries of `folder` and to the folder itself. Only
  // changes count: opening, reading and closing unchanged files never report.
  // The error is the system's words for why the folder cannot be watched.
  virtual std::expected<std::unique_ptr<FileWatch>, std::string> watch_folder(const std::filesystem::path& folder,
                                                                              FileEventHandler handler) = 0;

  // Reports changes to `tree` and to everything inside it at any depth,
  // folders made later included (what they hold when they appear is reported
  // too). Symbolic links inside are never followed. When the folder is
  // replaced (a package saved by moving a new one into its place), the new
  // one is watched in its turn.
  virtual std::expected<std::unique_ptr<FileWatch>, std::string> watch_tree(const std::filesystem::path& tree,
                                                                            FileEventHandler handler) = 0;

  // As watch_tree, for trees that may hold more folders than the system lets
  // one watch: folders that cannot be watched are left out, and once the
  // system refuses a watch for its limit nothing more of the tree is watched
  // (until lost events make the tree be watched afresh); `limited` is told
  // the system's words the first time (on the caller's or the event thread;
  // it must be short). Fails only when the top folder cannot be watched.
  // A service without limits watches the whole tree.
  virtual std::expected<std::unique_ptr<FileWatch>, std::string> watch_tree_as_allowed(
      const std::filesystem::path& tree, FileEventHandler handler,
      // NOLINTNEXTLINE(performance-unnecessary-value-param): overrides take it by value to keep it
      std::function<void(const std::string& why)> /*limited*/) {
    return watch_tree(tree, std::move(handler));
  }
};

// The process's one file-event service.
FileEvents& file_events();

}  // namespace qb::platform
