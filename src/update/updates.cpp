// The schedule, the single-flight rule, the check's texts and log lines, and
// what a successful install leaves behind.
#include "update/updates.h"

#include "app/app.h"
#include "app/config.h"
#include "app/tray.h"
#include "update/updater.h"

namespace qb::update {
namespace {

// Runs update checks from a background thread or on request, and keeps the result for a restart.
// Both ways go through check, whose atomic flag admits one caller at a time to check_once. After
// an install, the version is stored in the shared Updates state under its lock; later checks then
// answer from it without asking the feed, and restart_to_update acts only once it is set.
std::string ready_text(const std::string& version) { return "Quillbrook " + version + " is ready: restart to update."; }

}  // namespace

void start(app::App& app, util::Clock& clock) {
  auto shared = std::make_shared<util::StoppableThread::Shared>(clock);
  const auto first = clock.now() + kFirstCheckDelay;
  app.updates().schedule = std::make_unique<util::StoppableThread>(shared, [&app, shared, first] {
    std::unique_lock held(shared->lock);
    auto next = first;
    while (shared->sleep_until(held, next)) {
      // A check may spend a long time on the network, so the shared lock is not held meanwhile;
      // sleep_until needs it held again.
      held.unlock();
      (void)check(app);
      held.lock();
      // Counted from the end of the check: one that starts at 30 s and takes 90 s puts the next at
      // 21,720 s.
      next = shared->clock.now() + kCheckInterval;
    }
  });
}

std::expected<std::string, std::string> check(app::App& app) {
  auto& updates = app.updates();
  // The exchange sets the flag and reads its old value in one step, so two callers can't both see
  // false. The loser leaves the flag alone.
  if (updates.checking.exchange(true)) return std::string("Already checking for updates.");
  auto answer = check_once(app);
  updates.checking.store(false);
  return answer;
}

std::expected<std::string, std::string> check_once(app::App& app) {
  if (const auto waiting = ready(app)) return ready_text(*waiting);
  const auto updater = app.updater();
  if (!updater) return std::unexpected(updater.error());

  const auto found = (*updater)->check();
  if (!found) {
    app.log("update: couldn't check: " + found.error());
    return std::unexpected("Couldn\u2019t check for updates: " + found.error());
  }
  if (!*found) {
    app.log("update: none");
    return "Quillbrook " + std::string(app::kVersion) + " is the newest version.";
  }
  const std::string version = (*found)->version;
  app.log("update: downloading " + version);
  if (auto installed = (*updater)->download_and_install(**found); !installed) {
    app.log("update: " + version + " failed: " + installed.error());
    return std::unexpected("Couldn\u2019t update to " + version + ": " + installed.error());
  }
  app.log("update: " + version + " ready");
  {
    // Held for the assignment alone: ready() takes the same mutex, which is not recursive.
    std::lock_guard hold(app.updates().lock);
    app.updates().ready = version;
  }
  app.emit("update-ready", version);
  app::update_tray_for(app, version);
  return ready_text(version);
}

std::optional<std::string> ready(app::App& app) {
  std::lock_guard hold(app.updates().lock);
  return app.updates().ready;
}

std::expected<void, std::string> restart_to_update(app::App& app) {
  if (!ready(app)) return {};
  // The shell lets go of the single-instance guard before the new program starts.
  return app.shell().restart();
}

}  // namespace qb::update
