#pragma once
// The watch on one tracked document: while it lives, the document's saves are
// announced to the panel as "document-changed"; dropping it stops everything
// it started.

#include "source/kind.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace qb::platform {
class FileEvents;
}
namespace qb::util {
class Clock;
class Timers;
}  // namespace qb::util

namespace qb::source {

class Watch {
 public:
  virtual ~Watch() = default;
};

// Starts the watch on a document of a kind; the error is the watcher's text.
using StartWatch =
    std::function<std::expected<std::unique_ptr<Watch>, std::string>(Kind kind, const std::filesystem::path& path)>;

// Tells the panel that the document, given by its path as text, may have changed.
using Announce = std::function<void(const std::string& path_text)>;

// What a watch runs on: the file events, the clock of its delays, and the
// question whether Pages is running.
struct WatchServices {
  platform::FileEvents& file_events;
  util::Clock& clock;
  util::Timers& timers;  // on `clock`; one thread keeps every document's quiet period
  std::function<bool()> pages_running;
};

// The process's file events, the real clock and timers, and the system's process list.
WatchServices real_watch_services();

// Watches the document at `path`: a burst of relevant file events is
// announced once, after QUIET_PERIOD without another; a Pages document is
// also announced every PAGES_POLL_EVERY while Pages runs. Announcements come
// from the watch's own threads. The error is the watcher's text.
std::expected<std::unique_ptr<Watch>, std::string> watch(const WatchServices& services, Kind kind,
                                                         const std::filesystem::path& path, const Announce& announce);

StartWatch make_watch_starter(Announce announce, WatchServices services = real_watch_services());

}  // namespace qb::source
