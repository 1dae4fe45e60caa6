#pragma once
// Files dropped on the window are tracked, in drop order, on a blocking worker.

#include <string>
#include <vector>

namespace qb::app {
class App;
}

namespace qb::documents {

// Returns at once. Each accepted document becomes the active one in turn; the
// refusal texts, if any, reach the panel in one "track-refused" event.
void track_dropped(app::App& app, std::vector<std::string> paths);

}  // namespace qb::documents
