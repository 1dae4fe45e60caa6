#pragma once
// What the editor code asks of the system, in one place so tests can stand
// in for each part: the accessibility bus, the desktop, the process list,
// this process's id and the way it waits.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "platform/desktop.h"

namespace qb::editor_marks {

struct EditorWorld {
  std::shared_ptr<platform::Accessibility> bus;
  std::shared_ptr<platform::Desktop> desktop;
  std::function<std::vector<int>()> process_ids;
  std::function<std::optional<std::string>(int pid)> executable_of;
  int own_pid = 0;
  std::function<void(std::chrono::milliseconds)> sleep;
  // For tests only, never set by the program: LibreOffice's process counts
  // as OpenOffice's, so the on-screen way of reading can run against a real window.
  bool libreoffice_as_openoffice = false;
};

// The real system.
EditorWorld system_world();

}  // namespace qb::editor_marks
