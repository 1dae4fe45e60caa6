#pragma once
// The tracked-document list as it lives in memory: the tracked documents with
// their watches, the one the panel shows, and the paths ever tracked or offered.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "documents/file_times.h"
#include "source/kind.h"
#include "source/watch.h"

namespace qb::documents {

// One tracked document. A document without a kind is missing (not found at
// start). One with a kind has a watch, unless the watch could not start (the
// system's limits on file watches): it is still read and counted, and
// `watch_problem` says why its saves are not seen.
struct Tracked {
  std::filesystem::path path;
  std::optional<source::Kind> kind;
  std::unique_ptr<source::Watch> watch;
  std::optional<std::string> watch_problem;
  // When last seen, to recognise the document after a move.
  std::optional<FileTime> created;
};

struct Tracker {
  std::vector<Tracked> tracked;  // in the order they were added
  std::optional<std::filesystem::path> active;
  std::vector<std::filesystem::path> known;    // oldest first, saved
  std::vector<std::filesystem::path> offered;  // oldest first, this run only
  bool seeded = false;
  // project.json could not be read at start: why, as the panel shows it. The
  // list then starts empty, and the unreadable file is set aside (never
  // written over) before the list is first saved.
  std::optional<std::string> load_problem;
  bool set_aside_before_save = false;

  // The first entry that is the same path, or none.
  Tracked* entry(const std::filesystem::path& path);
  std::vector<std::filesystem::path> tracked_paths() const;

  // Removes the entries that match and hands them over, so the caller can drop
  // them (and stop their watches) after releasing the lock.
  template <typename Matches>
  std::vector<Tracked> take_entries(Matches matches) {
    std::vector<Tracked> taken;
    for (auto it = tracked.begin(); it != tracked.end();) {
      if (matches(std::as_const(*it))) {
        taken.push_back(std::move(*it));
        it = tracked.erase(it);
      } else {
        ++it;
      }
    }
    return taken;
  }
};

// The most paths `known`, `offered` and the declined documents each keep.
inline constexpr std::size_t REMEMBER_LIMIT = 1000;

// Moves the path to the end of the list (dropping every same path before it)
// and keeps only the newest REMEMBER_LIMIT entries.
void remember(std::vector<std::filesystem::path>& list, const std::filesystem::path& path);

}  // namespace qb::documents
