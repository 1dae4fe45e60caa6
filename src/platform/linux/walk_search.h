#pragma once
// The Linux stand-in for the system's metadata search. There is no index
// here, so each search walks the folder it is given. It understands the three
// queries the program asks: documents of some extensions last used since the
// start of a day, documents made since a moment, and a file by its name; any
// other query finds nothing.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/metadata_search.h"

namespace qb::platform {

struct WalkSearchSetup {
  // The wall clock the searches' "today" and "now" are taken from.
  std::function<std::chrono::system_clock::time_point()> now;
  // The desktop's list of recently used files (an XBEL file); a file listed
  // there counts as used when the list says so, else when it was last changed.
  std::filesystem::path recently_used;
};

// The system clock and the desktop's own list ($XDG_DATA_HOME/recently-used.xbel).
WalkSearchSetup system_walk_setup();

std::unique_ptr<MetadataSearch> make_walk_search(WalkSearchSetup setup);

}  // namespace qb::platform
