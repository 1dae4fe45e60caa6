#pragma once
// The update schedule and the check as the rest of the program sees them:
// the version waiting for a restart, one check at a time, and the restart.

#include "util/clock.h"
#include "util/stoppable_thread.h"

#include <atomic>
#include <chrono>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qb::app {
class App;
}

namespace qb::update {

inline constexpr std::chrono::seconds kFirstCheckDelay{30};
inline constexpr std::chrono::seconds kCheckInterval{21'600};

// The updater's managed state, made with the application.
struct Updates {
  std::mutex lock;
  std::optional<std::string> ready;  // installed in this run, waiting for a restart
  std::atomic<bool> checking{false};
  std::unique_ptr<util::StoppableThread> schedule;
};

// Starts the schedule: a check 30 s from now, then one 6 hours after each
// check ends. Its answers are dropped (their log lines remain).
void start(app::App& app, util::Clock& clock = util::real_clock());

// One check, unless one is already running ("Already checking for updates.").
// The value is the success text for the writer, the error the failure text.
std::expected<std::string, std::string> check(app::App& app);

// The check itself: the waiting version, else the feed, then download and install.
std::expected<std::string, std::string> check_once(app::App& app);

std::optional<std::string> ready(app::App& app);

// With a version waiting, restarts the program into it; otherwise does nothing.
std::expected<void, std::string> restart_to_update(app::App& app);

}  // namespace qb::update
