#pragma once
// An editor world for tests: the in-memory tree, the test desktop, a process
// list the test fills, and waits that only count.

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "editor_marks/ax_element.h"
#include "editor_marks/editor_apps.h"
#include "editor_marks/editor_world.h"
#include "platform/sim/accessibility_tree.h"
#include "platform/sim/desktop_record.h"

namespace qb::editor_marks {

inline constexpr const char* kLibreOfficeExe = "/usr/lib/libreoffice/program/soffice.bin";
inline constexpr const char* kOpenOfficeExe = "/opt/openoffice4/program/soffice.bin";
inline constexpr int kOwnPid = 1000;

struct FakeEditorWorld {
  std::shared_ptr<platform::sim::AccessibilityTree> tree = std::make_shared<platform::sim::AccessibilityTree>();
  std::shared_ptr<platform::sim::DesktopRecord> desktop = std::make_shared<platform::sim::DesktopRecord>();
  std::map<int, std::string> processes;  // pid -> program file
  std::map<int, Editor> simulated;       // editors with no build here, by process
  std::chrono::milliseconds slept{0};

  FakeEditorWorld() { forget_last_found(); }

  EditorWorld world() {
    return EditorWorld{
        .bus = tree,
        .desktop = desktop,
        .process_ids =
            [this] {
              std::vector<int> ids;
              for (const auto& [pid, _] : processes) ids.push_back(pid);
              return ids;
            },
        .executable_of = [this](int pid) -> std::optional<std::string> {
          auto it = processes.find(pid);
          if (it == processes.end()) return std::nullopt;
          return it->second;
        },
        .own_pid = kOwnPid,
        .sleep = [this](std::chrono::milliseconds ms) { slept += ms; },
        .simulated = simulated,
    };
  }

  // A running program with windows of these titles; the ids of its windows.
  std::vector<int> program(int pid, const std::string& exe, const std::vector<std::string>& titles) {
    processes[pid] = exe;
    const int app = tree->add_application("soffice", pid);
    std::vector<int> windows;
    for (const auto& title : titles) {
      windows.push_back(tree->add(app, platform::sim::Node{.role = "frame", .name = title}));
    }
    return windows;
  }
  ax::El el(int id) const { return ax::El(tree, tree->element(id)); }
};

}  // namespace qb::editor_marks
