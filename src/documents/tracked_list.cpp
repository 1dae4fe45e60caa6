// Snapshots, saves and the "documents-changed" announcement.
#include "documents/tracked_list.h"

#include <mutex>

#include "app/app.h"
#include "app/atomic_file.h"
#include "documents/project_file.h"

namespace qb::documents {

source::Lists lists(app::App& app) {
  auto tracker = app.state().tracker();
  return {tracker->tracked_paths(), tracker->known, tracker->offered};
}

std::expected<void, std::string> save_list(app::AppState& state) {
  std::lock_guard one_save_at_a_time(state.list_lock);
  ListSnapshot snapshot;
  {
    auto tracker = state.tracker();
    snapshot = {tracker->tracked_paths(), tracker->active, tracker->known, tracker->seeded};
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
