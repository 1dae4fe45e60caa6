// One document's watch: its folders registered with the file events, the
// change filter on their events, the debouncer and, for Pages, the poll.

#include "source/watch.h"

#include <optional>
#include <vector>

#include "platform/file_events.h"
#include "platform/processes.h"
#include "source/change_filter.h"
#include "source/debouncer.h"
#include "source/pages_poll.h"
#include "source/path_parts.h"
#include "util/clock.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

class DocumentWatch final : public Watch {
 public:
  DocumentWatch(util::Clock& clock, Announce announce, std::string path_text)
      : debouncer_(clock, [announce, path_text] { announce(path_text); }) {}

  Debouncer& debouncer() { return debouncer_; }
  void keep(std::unique_ptr<platform::FileWatch> registration) { registrations_.push_back(std::move(registration)); }
  void start_pages_poll(util::Clock& clock, fs::path path, std::function<bool()> pages_running,
                        std::function<void()> announce) {
    poll_.emplace(clock, std::move(path), std::move(pages_running), std::move(announce));
  }

 private:
  // Dropped in reverse order: the poll stops first, then the file events
  // end, and the debouncer last, once nothing can signal it any more.
  Debouncer debouncer_;
  std::vector<std::unique_ptr<platform::FileWatch>> registrations_;
  std::optional<PagesPoll> poll_;
};

fs::path folder_holding(const fs::path& path) {
  fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

WatchServices real_watch_services() {
  return WatchServices{
      .file_events = platform::file_events(),
      .clock = util::real_clock(),
      .pages_running = [] { return platform::process_running("Pages"); },
  };
}

std::expected<std::unique_ptr<Watch>, std::string> watch(const WatchServices& services, Kind kind,
                                                         const fs::path& path, Announce announce) {
  const std::string text = path_text(path);
  auto watch = std::make_unique<DocumentWatch>(services.clock, announce, text);
  platform::FileEventHandler on_event = [&debouncer = watch->debouncer(), kind, path](const platform::FileEvent& event) {
    if (event.overflow || is_relevant_change(kind, path, event.path)) debouncer.signal();
  };

  // A Scrivener project changes inside its package; the other kinds are
  // saved by replacing their file in its folder, and a package document also
  // changes inside, where the system reports nothing to a watch on the folder.
  std::error_code ignored;
  const bool package = kind != Kind::scrivener && kind != Kind::docx && kind != Kind::odt && fs::is_directory(path, ignored);
  auto keep = [&](std::expected<std::unique_ptr<platform::FileWatch>, std::string> registration)
      -> std::expected<void, std::string> {
    if (!registration) return std::unexpected(registration.error());
    watch->keep(std::move(*registration));
    return {};
  };
  if (kind != Kind::scrivener) {
    if (auto kept = keep(services.file_events.watch_folder(folder_holding(path), on_event)); !kept) {
      return std::unexpected(kept.error());
    }
  }
  if (kind == Kind::scrivener || package) {
    if (auto kept = keep(services.file_events.watch_tree(path, on_event)); !kept) return std::unexpected(kept.error());
  }

  if (kind == Kind::pages) {
    watch->start_pages_poll(services.clock, path, services.pages_running, [announce, text] { announce(text); });
  }
  return watch;
}

StartWatch make_watch_starter(Announce announce, WatchServices services) {
  return [announce = std::move(announce), services = std::move(services)](Kind kind, const fs::path& path) {
    return watch(services, kind, path, announce);
  };
}

}  // namespace qb::source
