// Building the in-memory list from what project.json saved.
#include "documents/load.h"

#include "app/app.h"
#include "documents/project_file.h"
#include "documents/seeding.h"
#include "source/detect.h"

namespace qb::documents {
namespace {

Tracked load_entry(app::App& app, const std::filesystem::path& saved) {
  Tracked entry{.path = saved};
  if (auto detected = source::detect(saved)) {
    entry.path = detected->path;
    // A watcher that cannot start leaves the document listed as missing.
    if (auto watch = app.start_watch(detected->kind, detected->path)) {
      entry.kind = detected->kind;
      entry.watch = std::move(*watch);
    }
  }
  entry.created = creation_time(entry.path);
  return entry;
}

}  // namespace

Loaded load_documents(app::App& app, const std::filesystem::path& dir) {
  const SavedList saved = saved_list(dir);
  SavedKnown known = saved_known(dir);
  const bool file_seeded = known.seeded;

  Loaded loaded;
  Tracker& tracker = loaded.tracker;
  tracker.known = std::move(known.known);
  tracker.seeded = file_seeded;
  if (!file_seeded) {
    if (auto seeds = seed_paths(dir)) {
      for (const auto& path : *seeds) remember(tracker.known, path);
      tracker.seeded = true;
    }
    for (const auto& path : saved.documents) remember(tracker.known, path);
  }

  for (const auto& path : saved.documents) tracker.tracked.push_back(load_entry(app, path));

  if (const Tracked* shown = saved.active ? tracker.entry(*saved.active) : nullptr)
    tracker.active = shown->path;
  else if (!tracker.tracked.empty())
    tracker.active = tracker.tracked.front().path;

  loaded.save_now = !file_seeded;
  return loaded;
}

}  // namespace qb::documents
