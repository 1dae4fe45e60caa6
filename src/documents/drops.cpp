// Dropped files skip the offered-or-tracked check: the writer chose them by hand.
#include "documents/drops.h"

#include "app/app.h"
#include "documents/tracking.h"

namespace qb::documents {

void track_dropped(app::App& app, std::vector<std::string> paths) {
  app.pool().post([&app, paths = std::move(paths)] {
    std::string refusals;
    for (const std::string& path : paths) {
      if (auto tracked = track(app, std::filesystem::path(path)); !tracked)
        refusals += (refusals.empty() ? "" : " ") + tracked.error();
    }
    if (!refusals.empty()) app.emit("track-refused", refusals);
  });
}

}  // namespace qb::documents
