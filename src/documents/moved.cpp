// Finding a moved document again and moving its list entry.
#include "documents/moved.h"

#include <algorithm>

#include "app/app.h"
#include "documents/records.h"
#include "documents/tracked_list.h"
#include "source/detect.h"
#include "source/names.h"
#include "source/path_match.h"
#include "source/path_parts.h"
#include "source/search.h"
#include "source/utf8.h"

namespace qb::documents {
namespace {

namespace fs = std::filesystem;

// How deep the cloud-storage folders are walked for a moved document.
constexpr int CLOUD_DEPTH = 5;

// Every path named exactly `name` that the search or the cloud folders know of.
std::vector<fs::path> paths_named(const source::SearchPlace& place, const std::string& name) {
  // A quote would end the query's quoted name early.
  if (name.find('"') != std::string::npos || !place.home) return {};
  // Both sources add to this one list, so a file known to both can be in it twice; follow_moved
  // removes the repeats.
  std::vector<fs::path> found;
  // In the query "*" and "\" are a wildcard and an escape: only the exact name is kept.
  for (fs::path& path : source::printed_paths(place, "kMDItemFSName == \"" + name + "\""))
    if (source::file_name(path.native()) == name) found.push_back(std::move(path));
  source::find_named(*place.home / "Library/CloudStorage", name, CLOUD_DEPTH, found);
  return found;
}

}  // namespace

// Works on the given times alone and touches no disk. The answer is an index into `candidates`, or
// none when nothing is convincing enough.
std::optional<std::size_t> choose_moved(const std::vector<MoveCandidate>& candidates,
                                        std::optional<FileTime> old_created, FileTime now) {
  if (old_created) {
    std::optional<std::size_t> same_birth;
    std::size_t births = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i].created == old_created) {
        same_birth = i;
        ++births;
      }
    }
    // Two or more candidates with the same creation time don't tell which one moved, so the choice
    // falls through to the modification times, as it does when no creation time matches or the old
    // one is unknown.
    if (births == 1) return same_birth;
  }
  if (candidates.empty()) return std::nullopt;
  std::size_t newest = 0;
  for (std::size_t i = 1; i < candidates.size(); ++i)
    if (candidates[i].modified > candidates[newest].modified) newest = i;
  // Only the newest needs the age test, since the others are no younger. With now at 1000 s, a
  // newest change at 500 s is 500 s old and accepted; one at 300 s is 700 s old, over the 600 s
  // limit, and nothing is chosen.
  if (!at_most_before(candidates[newest].modified, now, NEWEST_MOVE_AGE)) return std::nullopt;
  return newest;
}

std::optional<fs::path> follow_moved(app::App& app, const fs::path& from) {
  std::vector<fs::path> tracked;
  std::optional<FileTime> old_created;
  {
    // The paths and the creation time are copied out in this short scope, so the lock is free
    // again before the slow search begins.
    auto tracker = app.state().tracker();
    tracked = tracker->tracked_paths();
    if (const Tracked* entry = tracker->entry(from)) old_created = entry->created;
  }
  const auto name = source::file_name(from.native());
  if (!name || !source::is_utf8(*name)) return std::nullopt;
  // The file is gone from `from`, so its kind can only be told from its name.
  const auto kind = source::kind_by_name(from);
  if (!kind) return std::nullopt;

  std::vector<fs::path> found = paths_named(app.search_place(), std::string(*name));
  // unique drops only neighbouring repeats, hence the sort. A file left in twice would count as
  // two births in choose_moved and spoil an exact creation-time match.
  std::ranges::sort(found);
  const auto repeated =
      std::ranges::unique(found, [](const fs::path& a, const fs::path& b) { return source::same_path(a, b); });
  found.erase(repeated.begin(), repeated.end());

  std::vector<MoveCandidate> candidates;
  for (const fs::path& path : found) {
    if (source::same_path(path, from)) continue;
    // A document with its own entry is not the missing one; taking it would leave two entries for
    // one file.
    if (std::ranges::any_of(tracked, [&](const fs::path& t) { return source::same_path(t, path); })) continue;
    if (!source::is_suggestible(path)) continue;
    const auto detected = source::detect(path);
    if (!detected || detected->kind != *kind) continue;
    // An unreadable modification time becomes the epoch, which fails the age test, so such a file
    // can be chosen only by its creation time.
    candidates.push_back(
        {detected->path, creation_time(detected->path), modification_time(detected->path).value_or(FileTime{})});
  }
  const auto chosen = choose_moved(candidates, old_created, to_file_time(std::chrono::system_clock::now()));
  if (!chosen) return std::nullopt;
  const fs::path to = candidates[*chosen].path;

  // The new watch starts before the entry is touched, so a failure here leaves the list as it was.
  auto watch = app.start_watch(*kind, to);
  if (!watch) return std::nullopt;
  const auto created = creation_time(to);
  std::unique_ptr<source::Watch> dropped;  // stopped once the lock is released
  {
    auto tracker = app.state().tracker();
    // The lock was released during the search, so the entry is looked up afresh: it may have been
    // removed meanwhile.
    Tracked* entry = tracker->entry(from);
    if (entry == nullptr) return std::nullopt;  // the new watch stops on the way out
    entry->path = to;
    entry->kind = *kind;
    dropped = std::exchange(entry->watch, std::move(*watch));
    entry->watch_problem.reset();
    entry->created = created;
    // The shown document has to follow too, or it would still name the old path, which no longer
    // has an entry.
    if (tracker->active && source::same_path(*tracker->active, from)) tracker->active = to;
    remember(tracker->known, to);
  }
  dropped.reset();
  app.emit("document-moved", to_json(Moved{from, to, *kind}));
  (void)changed(app);
  return to;
}

}  // namespace qb::documents
