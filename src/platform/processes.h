#pragma once
// Which programs are running, as the system names their processes.

#include <string_view>

namespace qb::platform {

// Whether a process named exactly `name` is running. Answers false when the
// process list cannot be read.
bool process_running(std::string_view name);

}  // namespace qb::platform
