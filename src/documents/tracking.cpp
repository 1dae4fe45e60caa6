// Tracking, untracking and the active document.
#include "documents/tracking.h"

#include <algorithm>
#include <vector>

#include "app/app.h"
#include "documents/load.h"
#include "documents/tracked_list.h"
#include "source/detect.h"
#include "source/path_match.h"
#include "source/path_parts.h"

namespace qb::documents {

std::string not_a_document(const std::string& text) {
  return text +
         " isn't a Scrivener project, Word, Pages, LibreOffice or OpenOffice document, or Vellum book Quillbrook "
         "can read.";
}

std::expected<std::string, std::string> track(app::App& app, const std::filesystem::path& path) {
  const auto detected = source::detect(path);
  if (!detected) return std::unexpected(not_a_document(source::path_text(path)));
  const std::filesystem::path& document = detected->path;

  const auto created = creation_time(document);
  std::vector<Tracked> replaced;  // dropped after the lock is released
  std::filesystem::path stored;
  {
    auto tracker = app.state().tracker();
    const auto present = std::ranges::find_if(
        tracker->tracked, [&](const Tracked& t) { return t.kind.has_value() && source::same_path(t.path, document); });
    if (present != tracker->tracked.end()) {
      stored = present->path;
      // Tracking it again tries once more to watch a document whose watch could not start.
      if (!present->watch) {
        if (auto watch = app.start_watch(*present->kind, present->path)) {
          present->watch = std::move(*watch);
          present->watch_problem.reset();
        }
      }
    } else {
      auto watch = app.start_watch(detected->kind, document);
      // The missing entry this one replaces stays until the watcher runs, so
      // a failure leaves the list (and project.json) as it was.
      if (!watch) return std::unexpected(couldnt_watch(document, watch.error()));
      replaced =
          tracker->take_entries([&](const Tracked& t) { return !t.kind && source::same_path(t.path, document); });
      tracker->tracked.push_back({document, detected->kind, std::move(*watch), std::nullopt, created});
      stored = document;
    }
    tracker->active = stored;
    remember(tracker->known, stored);
  }
  if (auto saved = changed(app); !saved) return std::unexpected(saved.error());
  return source::path_text(stored);
}

std::expected<void, std::string> untrack(app::App& app, const std::filesystem::path& path) {
  std::vector<Tracked> removed;  // their watches stop once the lock is released
  {
    auto tracker = app.state().tracker();
    removed = tracker->take_entries([&](const Tracked& t) { return source::same_path(t.path, path); });
    if (tracker->active && source::same_path(*tracker->active, path)) {
      tracker->active = tracker->tracked.empty() ? std::nullopt : std::optional(tracker->tracked.front().path);
    }
  }
  return changed(app);
}

std::expected<void, std::string> make_active(app::App& app, const std::filesystem::path& path) {
  {
    auto tracker = app.state().tracker();
    const Tracked* entry = tracker->entry(path);
    if (entry == nullptr) return std::unexpected(source::path_text(path) + " isn't tracked.");
    tracker->active = entry->path;
  }
  return changed(app);
}

}  // namespace qb::documents
