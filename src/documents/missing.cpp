// The missing-document road of a read, the set of documents known to be gone,
// and finding a missing entry's file again.
#include "documents/missing.h"

#include <sys/stat.h>

#include <mutex>
#include <set>

#include "app/app.h"
#include "documents/file_times.h"
#include "documents/moved.h"
#include "source/detect.h"
#include "source/names.h"
#include "source/path_parts.h"

namespace qb::documents {
namespace {

namespace fs = std::filesystem;

// Tracked paths a read found missing and that were not found elsewhere; for this run only.
struct KnownGone {
  // Guards the set alone and is held just for one lookup or change, apart from the tracker's lock.
  std::mutex lock;
  std::set<fs::path> paths;
};

KnownGone& KNOWN_GONE() {
  static KnownGone gone;
  return gone;
}

void mark_gone(const fs::path& path, bool gone) {
  KnownGone& set = KNOWN_GONE();
  std::lock_guard hold(set.lock);
  if (gone)
    set.paths.insert(path);
  else
    set.paths.erase(path);
}

}  // namespace

std::string could_not_find(const fs::path& path) {
  return "Couldn't find " + source::path_text(path) + ". If you moved it, remove it and add it again.";
}

std::string moved_to_text(const fs::path& to) {
  // Without a parent folder the path itself is named.
  const auto parent = source::parent_of(to.native());
  const std::string folder = parent ? source::path_text(fs::path(*parent)) : source::path_text(to);
  return "\u201C" + source::name_of(to) + "\u201D moved to " + folder + ". Counting it there.";
}

bool file_is_there(const fs::path& path) {
  struct stat info {};
  // Folders count as there, which a Scrivener project needs. Any failure of stat counts as
  // missing, not just an absent file.
  return ::stat(path.c_str(), &info) == 0;
}

bool known_gone(const fs::path& stored) {
  KnownGone& set = KNOWN_GONE();
  std::lock_guard hold(set.lock);
  return set.paths.contains(stored);
}

// Success means only that the file is back where it was. It may sleep, so it must not be called
// with the tracker lock held.
std::expected<void, std::string> missing_road(app::App& app, const fs::path& stored) {
  // A program that saves by replacing its file can leave the path empty for a moment, hence the
  // wait. A path already known to be gone skips it, so repeated reads of a lost document don't
  // each pause.
  if (!known_gone(stored)) {
    app.sleep()(MISSING_GRACE);
    if (file_is_there(stored)) return {};
  }
  const auto moved_to = follow_moved(app, stored);
  // The old path is marked only when no new place was found. After a successful move any earlier
  // mark on it is erased.
  mark_gone(stored, !moved_to);
  if (!moved_to) return std::unexpected(could_not_find(stored));
  return std::unexpected(moved_to_text(*moved_to));
}

void present_again(const fs::path& stored) { mark_gone(stored, false); }

// Detection, the watch and the creation time all come before the lock, and the entry stays
// untouched unless the first two succeed.
std::optional<source::Kind> found_again(app::App& app, const fs::path& stored) {
  const auto detected = source::detect(stored);
  if (!detected) return std::nullopt;
  auto watch = app.start_watch(detected->kind, stored);
  if (!watch) return std::nullopt;
  const auto created = creation_time(stored);
  // Declared outside the locked block so that the replaced watch is destroyed after the lock is
  // released.
  std::unique_ptr<source::Watch> dropped;  // stopped once the lock is released
  bool listed = false;
  {
    auto tracker = app.state().tracker();
    if (Tracked* entry = tracker->entry(stored)) {
      listed = true;
      entry->kind = detected->kind;
      dropped = std::exchange(entry->watch, std::move(*watch));
      entry->watch_problem.reset();
      entry->created = created;
    } else {
      // The document was removed from the list in the meantime, so the new watch has no owner and
      // is stopped, and the caller gets no kind.
      dropped = std::move(*watch);
    }
  }
  if (!listed) return std::nullopt;
  app.emit("documents-changed", nullptr);
  return detected->kind;
}

}  // namespace qb::documents
