// Finding entries of the list and the rule that bounds the remembered paths.
#include "documents/tracker.h"

#include <algorithm>

#include "source/path_match.h"

namespace qb::documents {

// Finds tracked entries, copies out their paths, and keeps a remembered list bounded and without
// repeats, matching by source::same_path. entry hands out a pointer into the tracked vector, so it
// must not be used after entries are added or removed.
Tracked* Tracker::entry(const std::filesystem::path& path) {
  const auto found = std::ranges::find_if(tracked, [&](const Tracked& t) { return source::same_path(t.path, path); });
  return found == tracked.end() ? nullptr : &*found;
}

std::vector<std::filesystem::path> Tracker::tracked_paths() const {
  std::vector<std::filesystem::path> paths;
  paths.reserve(tracked.size());
  for (const Tracked& t : tracked) paths.push_back(t.path);
  return paths;
}

void remember(std::vector<std::filesystem::path>& list, const std::filesystem::path& path) {
  std::erase_if(list, [&](const std::filesystem::path& p) { return source::same_path(p, path); });
  list.push_back(path);
  // The size check keeps the subtraction inside the list; with 1001 paths only the first goes.
  if (list.size() > REMEMBER_LIMIT) list.erase(list.begin(), list.end() - REMEMBER_LIMIT);
}

}  // namespace qb::documents
