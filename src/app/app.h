#pragma once
// The application handle every command, handler and worker reaches the
// program through: the shell, the settings, the worker pool and, from set-up
// on, the managed state.

#include <memory>
#include <string_view>

#include "app/app_state.h"
#include "app/blocking_pool.h"
#include "app/settings.h"
#include "platform/notifications.h"
#include "platform/shell.h"
#include "source/file_read.h"
#include "source/search.h"
#include "source/watch.h"
#include "update/updater.h"
#include "update/updates.h"

namespace qb::app {

class App {
 public:
  App(platform::Shell& shell, const Settings& settings) : shell_(shell), settings_(settings) {}

  platform::Shell& shell() { return shell_; }
  const Settings& settings() const { return settings_; }
  BlockingPool& pool() { return pool_; }

  // Set-up puts the state in place before any command or handler runs.
  void install_state(std::unique_ptr<AppState> state) { state_ = std::move(state); }
  bool has_state() const { return state_ != nullptr; }
  AppState& state() { return *state_; }

  // Logs to quillbrook.log once the state exists; before that nothing is logged.
  void log(std::string_view text);
  void emit(const std::string& event, const nlohmann::ordered_json& payload) { shell_.emit(event, payload); }

  // How documents are watched; run() installs the file-system watcher, tests a stand-in.
  void set_watch_starter(source::StartWatch start) { start_watch_ = std::move(start); }
  std::expected<std::unique_ptr<source::Watch>, std::string> start_watch(source::Kind kind,
                                                                         const std::filesystem::path& path);

  // Where documents are searched for; run() installs the system's search,
  // tests a stand-in. Without one nothing is found.
  void set_search_place(source::SearchPlace place) { search_place_ = std::move(place); }
  const source::SearchPlace& search_place() const { return search_place_; }

  // The new-document watcher, kept running for as long as the program runs.
  void keep_new_document_watch(std::unique_ptr<source::Watch> watch) { new_document_watch_ = std::move(watch); }

  // How a blocking worker waits out a delay (a missing document's grace period).
  void set_sleep(source::Sleep sleep) { sleep_ = std::move(sleep); }
  const source::Sleep& sleep() const { return sleep_; }

  // How notifications are shown; run() installs the desktop's, tests a stand-in.
  void set_notifier(std::unique_ptr<platform::Notifier> notifier) { notifier_ = std::move(notifier); }
  platform::Notifier* notifier() { return notifier_.get(); }

  // The updater service run() registers (tests a stand-in), or why there is none.
  void set_updater(update::UpdaterService updater) { updater_ = std::move(updater); }
  const update::UpdaterService& updater() const { return updater_; }
  update::Updates& updates() { return updates_; }

 private:
  platform::Shell& shell_;
  const Settings& settings_;
  std::unique_ptr<AppState> state_;
  source::StartWatch start_watch_;
  source::SearchPlace search_place_;
  source::Sleep sleep_ = source::sleep_for_real;
  std::unique_ptr<platform::Notifier> notifier_;
  update::UpdaterService updater_ = std::unexpected(std::string("Quillbrook has no updater in this build."));
  // After the state, so the schedule ends before the state it logs to goes.
  update::Updates updates_;
  std::unique_ptr<source::Watch> new_document_watch_;
  // Last, so workers end before the state they use goes away.
  BlockingPool pool_;
};

}  // namespace qb::app
