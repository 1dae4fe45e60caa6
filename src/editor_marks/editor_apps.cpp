// Editor processes from the remembered one or the process list.
#include "editor_marks/editor_apps.h"

#include <array>
#include <atomic>
#include <filesystem>

namespace qb::editor_marks {

namespace {

// One slot per editor, each read and written whole from any thread.
std::array<std::atomic<int>, kEditors.size()> last_pids{};

// The enum value is the index, so the slots depend on Editor counting up from 0 with no gaps; at()
// throws for a value past the last slot.
std::atomic<int>& slot(Editor editor) { return last_pids.at(static_cast<std::size_t>(editor)); }

bool runs(const EditorWorld& world, Editor editor, int pid) {
  // An empty slot holds 0, so this test also turns away an editor that was never found.
  if (pid <= 0 || pid == world.own_pid) return false;
  // An entry in the simulated map settles the answer, even when it names another editor; the
  // executable is not asked for.
  if (const auto it = world.simulated.find(pid); it != world.simulated.end()) return it->second == editor;
  const auto exe = world.executable_of(pid);
  return exe && runs_editor(editor, *exe, world.libreoffice_as_openoffice);
}

}  // namespace

// Judges by the last three parts of the path: "/opt/libreoffice/program/soffice.bin" gives
// "soffice.bin", "program" and "libreoffice", and the folder name may go on after that prefix.
bool runs_editor(Editor editor, std::string_view executable, bool libreoffice_as_openoffice) {
  const std::filesystem::path exe(executable);
  if (exe.filename() != "soffice.bin" || exe.parent_path().filename() != "program") return false;
  const auto installation = exe.parent_path().parent_path().filename().string();
  const bool libreoffice = installation.starts_with("libreoffice");
  const bool openoffice = installation.starts_with("openoffice");
  switch (editor) {
    case Editor::LibreOffice: return libreoffice && !libreoffice_as_openoffice;
    // The flag moves LibreOffice from one case to the other, so a process never counts as both
    // editors.
    case Editor::OpenOffice: return openoffice || (libreoffice && libreoffice_as_openoffice);
    default: return false;  // the other editors have no build for this system
  }
}

std::vector<int> editor_apps(const EditorWorld& world, Editor editor) {
  const int last = slot(editor).load();
  // The remembered id is tested again because its process may have ended and the system may have
  // given the number to another program.
  if (runs(world, editor, last)) return {last};
  for (const int pid : world.process_ids()) {
    if (runs(world, editor, pid)) {
      slot(editor).store(pid);
      return {pid};
    }
  }
  // The slot is left as it was, so last_found can still return an id that no longer runs the
  // editor.
  return {};
}

std::optional<Editor> editor_of_process(const EditorWorld& world, int pid) {
  for (const auto editor : kEditors) {
    if (runs(world, editor, pid)) return editor;
  }
  return std::nullopt;
}

int last_found(Editor editor) { return slot(editor).load(); }

void forget_last_found() {
  for (auto& pid : last_pids) pid.store(0);
}

}  // namespace qb::editor_marks
