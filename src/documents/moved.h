#pragma once
// Following a tracked document that was moved: it is looked for by its file
// name (the metadata search over the home folder, and a walk of the
// cloud-storage folders, which the search may not index), recognised by its
// creation time or else as a document just saved, and the list follows it.

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "documents/file_times.h"
#include "source/kind.h"

namespace qb::app {
class App;
}

namespace qb::documents {

// A document saved this recently may be taken for the moved one.
inline constexpr std::chrono::seconds NEWEST_MOVE_AGE{600};

struct MoveCandidate {
  std::filesystem::path path;
  std::optional<FileTime> created;
  FileTime modified;  // the epoch when it cannot be read
};

// The one candidate made at exactly the old creation time; else the newest
// modified (the first of equals) when it was modified at most
// NEWEST_MOVE_AGE before now (a time after now counts as now).
std::optional<std::size_t> choose_moved(const std::vector<MoveCandidate>& candidates,
                                        std::optional<FileTime> old_created, FileTime now);

// Looks for the document tracked at `from` and, when it is recognised,
// watches it at its new path, moves the entry there, announces
// "document-moved" then saves and announces "documents-changed". Answers the
// new path. Holds no lock while it searches.
std::optional<std::filesystem::path> follow_moved(app::App& app, const std::filesystem::path& from);

}  // namespace qb::documents
