// Snapshots, saves and the "documents-changed" announcement.
#include "documents/tracked_list.h"

#include <chrono>
#include <mutex>
#include <system_error>

#include "app/app.h"
#include "app/atomic_file.h"
#include "app/log.h"
#include "documents/project_file.h"

namespace qb::documents {
namespace {

// The unreadable project.json moves to a name of its own, so the first save
// of the new list never writes over what may still be the writer's list.
std::expected<void, std::string> set_aside_unreadable(const std::filesystem::path& dir) {
  const auto from = dir / PROJECT_FILE;
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const auto to = dir / ("project.json.unreadable-" + std::to_string(ms));
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (error && error != std::errc::no_such_file_or_directory)
    return std::unexpected("Couldn't save " + from.string() + ": couldn't set the unreadable file aside (" +
                           error.message() + ")");
  if (!error) app::log_to(dir, "project.json: the unreadable list was set aside as " + to.filename().string());
  return {};
}

}  // namespace

source::Lists lists(app::App& app) {
  auto tracker = app.state().tracker();
  return {tracker->tracked_paths(), tracker->known, tracker->offered};
}

std::expected<void, std::string> save_list(app::AppState& state) {
  std::lock_guard one_save_at_a_time(state.list_lock);
  ListSnapshot snapshot;
  bool set_aside = false;
  {
    auto tracker = state.tracker();
    snapshot = {tracker->tracked_paths(), tracker->active, tracker->known, tracker->seeded};
    set_aside = tracker->set_aside_before_save;
  }
  if (set_aside) {
    if (auto kept = set_aside_unreadable(state.dir()); !kept) return kept;
    state.tracker()->set_aside_before_save = false;
  }
  // The list names the writer's manuscripts: private to the user.
  return app::write_atomic(state.dir() / PROJECT_FILE, project_text(snapshot), app::kPrivateFile);
}

std::expected<void, std::string> changed(app::App& app) {
  if (auto saved = save_list(app.state()); !saved) return saved;
  app.emit("documents-changed", nullptr);
  return {};
}

}  // namespace qb::documents
