#pragma once
// The start-up load of the tracked list from project.json, with the one-time
// seeding of the known paths from the panel's storage.

#include <filesystem>

#include "documents/tracker.h"

namespace qb::app {
class App;
}

namespace qb::documents {

struct Loaded {
  Tracker tracker;
  bool save_now = false;  // the known paths were just seeded (or are still to be)
};

// Detects and watches every saved document; one that cannot be detected or
// watched is kept as a missing entry. Takes no lock: the list is not installed yet.
Loaded load_documents(app::App& app, const std::filesystem::path& dir);

}  // namespace qb::documents
