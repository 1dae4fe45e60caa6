// The real system behind the editor code.
#include "editor_marks/editor_world.h"

#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/processes.h"

namespace qb::editor_marks {

namespace {

// The processes of this desktop: an editor showing its windows on another
// display (another session on the machine) is not the writer's.
std::vector<int> processes_of_this_display() {
  auto ids = platform::process_ids();
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return ids;
  std::erase_if(ids, [&](int pid) { return platform::environment_of(pid, "DISPLAY") != display; });
  return ids;
}

}  // namespace

EditorWorld system_world() {
  return EditorWorld{
      .bus = platform::desktop_accessibility(),
      .desktop = platform::session_desktop(),
      .process_ids = processes_of_this_display,
      .executable_of = platform::executable_of,
      .own_pid = static_cast<int>(::getpid()),
      .sleep = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); },
  };
}

}  // namespace qb::editor_marks
