#pragma once
// The start-up load of the tracked list from project.json, with the one-time
// seeding of the known paths from the panel's storage.

#include <filesystem>
#include <string>

#include "documents/tracker.h"

namespace qb::app {
class App;
}

namespace qb::documents {

struct Loaded {
  Tracker tracker;
  bool save_now = false;  // the known paths were just seeded (or are still to be)
};

// "Couldn't watch <path>: <error>", for a watch that cannot start.
std::string couldnt_watch(const std::filesystem::path& path, const std::string& error);
// What the writer is told when project.json cannot be read at start.
std::string unreadable_list(const std::filesystem::path& dir, const std::string& error);

// Detects and watches every saved document; one that cannot be detected or
// watched is kept as a missing entry. Takes no lock: the list is not installed yet.
Loaded load_documents(app::App& app, const std::filesystem::path& dir);

}  // namespace qb::documents
