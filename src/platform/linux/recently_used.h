#pragma once
// The desktop's list of recently used files (XBEL, as GTK keeps it in
// recently-used.xbel): when each local file was last used by an application.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace qb::platform {

// Local paths by the latest of their "added", "modified" and "visited" times.
using RecentlyUsed = std::map<std::string, std::chrono::system_clock::time_point>;

// Entries that are not local files or carry no readable time are left out.
RecentlyUsed parse_recently_used(std::string_view xbel);

// The list in the file; an empty list when it is missing or unreadable.
RecentlyUsed read_recently_used(const std::filesystem::path& file);

}  // namespace qb::platform
