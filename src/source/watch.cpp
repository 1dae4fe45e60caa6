// One document's watch: its folders registered with the file events, the
// change filter on their events, the debouncer and, for Pages, the poll.

#include "source/watch.h"

#include <optional>

#include "platform/file_events.h"
#include "platform/processes.h"
#include "source/change_feed.h"
#include "source/debouncer.h"
#include "source/pages_poll.h"
#include "source/path_parts.h"
#include "util/clock.h"
#include "util/timers.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

class DocumentWatch final : public Watch {
 public:
  DocumentWatch(util::Timers& timers, Announce announce, std::string path_text)
      : debouncer_(timers,
                   [announce = std::move(announce), path_text = std::move(path_text)] { announce(path_text); }) {}

  Debouncer& debouncer() { return debouncer_; }
  void keep(FileWatches registrations) { registrations_ = std::move(registrations); }
  void start_pages_poll(util::Clock& clock, fs::path path, std::function<bool()> pages_running,
                        std::function<void()> announce) {
    poll_.emplace(clock, std::move(path), std::move(pages_running), std::move(announce));
  }

 private:
  // Dropped in reverse order: the poll stops first, then the file events
  // end, and the debouncer last, once nothing can signal it any more.
  Debouncer debouncer_;
  FileWatches registrations_;
  std::optional<PagesPoll> poll_;
};

}  // namespace

WatchServices real_watch_services() {
  return WatchServices{
      .file_events = platform::file_events(),
      .clock = util::real_clock(),
      .timers = util::real_timers(),
      .pages_running = [] { return platform::process_running("Pages"); },
  };
}

std::expected<std::unique_ptr<Watch>, std::string> watch(const WatchServices& services, Kind kind, const fs::path& path,
                                                         const Announce& announce) {
  const std::string text = path_text(path);
  auto watch = std::make_unique<DocumentWatch>(services.timers, announce, text);
  auto registrations =
      follow_changes(services.file_events, kind, path,
                     [&debouncer = watch->debouncer()](const platform::FileEvent&) { debouncer.signal(); });
  if (!registrations) return std::unexpected(registrations.error());
  watch->keep(std::move(*registrations));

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
