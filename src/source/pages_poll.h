#pragma once
// The Pages poll: Pages keeps a document's text to itself until it saves, so
// while Pages runs a tracked Pages document is reported every PAGES_POLL_EVERY
// and the panel asks Pages for the text again.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "util/clock.h"
#include "util/stoppable_thread.h"

namespace qb::source {

inline constexpr std::chrono::seconds PAGES_POLL_EVERY{5};

// Whether to report the Pages document at `path` now: not while a read of it
// is asking Pages already, otherwise whenever Pages runs.
bool pages_poll_due(const std::filesystem::path& path, const std::function<bool()>& pages_running);

// Polls on a thread of its own until dropped; dropping it wakes the thread at once.
class PagesPoll {
 public:
  PagesPoll(util::Clock& clock, std::filesystem::path path, std::function<bool()> pages_running,
            std::function<void()> announce);

 private:
  struct State;
  std::shared_ptr<State> state_;
  util::StoppableThread thread_;
};

}  // namespace qb::source
