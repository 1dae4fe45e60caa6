// Building the in-memory list from what project.json saved.
#include "documents/load.h"

#include "app/app.h"
#include "documents/project_file.h"
#include "documents/seeding.h"
#include "source/detect.h"
#include "source/path_parts.h"

namespace qb::documents {

std::string couldnt_watch(const std::filesystem::path& path, const std::string& error) {
  return "Couldn't watch " + source::path_text(path) + ": " + error;
}

std::string unreadable_list(const std::filesystem::path& dir, const std::string& error) {
  return "Couldn't read the list of tracked documents in " + source::path_text(dir / PROJECT_FILE) + " (" + error +
         "), so Quillbrook starts with none and leaves that file as it is.";
}

namespace {

Tracked load_entry(app::App& app, const std::filesystem::path& saved) {
  Tracked entry{.path = saved};
  if (auto detected = source::detect(saved)) {
    entry.path = detected->path;
    entry.kind = detected->kind;
    // A document whose watch cannot start (the system's limits on file
    // watches) is still read and counted; the writer is told why its saves
    // go unseen.
    if (auto watch = app.start_watch(detected->kind, detected->path)) {
      entry.watch = std::move(*watch);
    } else {
      entry.watch_problem = couldnt_watch(detected->path, watch.error());
      app.log("load: " + *entry.watch_problem);
    }
  }
  entry.created = creation_time(entry.path);
  return entry;
}

}  // namespace

Loaded load_documents(app::App& app, const std::filesystem::path& dir) {
  const SavedList saved = saved_list(dir);
  if (saved.problem) {
    // Never saved over: the writer's list may still be in there.
    Loaded loaded;
    loaded.tracker.load_problem = unreadable_list(dir, *saved.problem);
    loaded.tracker.set_aside_before_save = true;
    app.log("load: " + *loaded.tracker.load_problem);
    return loaded;
  }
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
