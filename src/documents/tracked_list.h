#pragma once
// Reaching the tracked list as a whole: a snapshot of its path lists, saving
// it to project.json, and announcing a saved change to the panel.

#include <expected>
#include <string>

#include "source/path_match.h"

namespace qb::app {
class App;
class AppState;
}  // namespace qb::app

namespace qb::documents {

// Waits for the start-up load; the tracker lock is held only while copying.
source::Lists lists(app::App& app);

// Writes project.json from a snapshot, one save at a time (list_lock, then
// the tracker lock only to copy). The error is "Couldn't save <path>: <error>".
std::expected<void, std::string> save_list(app::AppState& state);

// save_list, then "documents-changed" to the panel when the save succeeded.
// Callers hold no tracker lock.
std::expected<void, std::string> changed(app::App& app);

}  // namespace qb::documents
