#pragma once
// What the editor code asks of the system, in one place so tests can stand
// in for each part: the accessibility bus, the desktop, the process list,
// this process's id and the way it waits.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor_marks/editors.h"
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
  // For tests only: processes of the in-memory world that run an editor
  // with no build for this system (Word, Scrivener, Pages, Vellum).
  std::map<int, Editor> simulated;
};

// The real system.
EditorWorld system_world();

}  // namespace qb::editor_marks
