#pragma once
// File events through inotify, with the call that adds a watch given, so a
// test can stand in for a system whose limit on watched folders is reached.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/file_events.h"

namespace qb::platform {

// inotify_add_watch(fd, path, mask): a watch descriptor, or -1 with errno set.
using AddWatch = std::function<int(int fd, const char* path, std::uint32_t mask)>;

// A service of its own (the program uses file_events()). Trees watched as far
// as allowed stop at `tree_budget` watched folders in all; the program's own
// service keeps the last 1,024 of the user's limit for everything else.
std::unique_ptr<FileEvents> make_inotify_events(AddWatch add_watch, std::size_t tree_budget);

}  // namespace qb::platform
