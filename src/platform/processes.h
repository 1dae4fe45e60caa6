#pragma once
// Which programs are running, as the system names their processes, and
// starting one that outlives this process.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::platform {

// Whether a process named exactly `name` is running. Answers false when the
// process list cannot be read.
bool process_running(std::string_view name);

// The ids of every running process, in ascending order.
std::vector<int> process_ids();

// The program file a process runs (its /proc/<pid>/exe), or none when the
// process has ended or cannot be read.
std::optional<std::string> executable_of(int pid);

// The arguments a process was started with, its program's own name first;
// empty when the process has ended or cannot be read.
std::vector<std::string> command_line_of(int pid);

// Ends a process at once (SIGKILL). Does nothing for an id that is not above 0.
void end_process(int pid);

// One variable of a process's environment as it was started, or none.
std::optional<std::string> environment_of(int pid, std::string_view name);

// Starts `program` with `args` after its own name, in a session of its own,
// with its standard streams on /dev/null and no other descriptor of
// ours, and does not wait for it: it outlives this process. The error is the
// system's words for why it could not be started.
std::expected<void, std::string> start_detached(const std::string& program, const std::vector<std::string>& args);

}  // namespace qb::platform
