#pragma once
// Which process runs an editor: the one found last time while it still runs
// that editor, else the first found in the process list.

#include <optional>
#include <string_view>
#include <vector>

#include "editor_marks/editor_world.h"
#include "editor_marks/editors.h"

namespace qb::editor_marks {

// Whether a program file is that editor's: LibreOffice's and OpenOffice's
// "soffice.bin" inside their own installations.
bool runs_editor(Editor editor, std::string_view executable, bool libreoffice_as_openoffice = false);

// The editor's running processes (at most one).
std::vector<int> editor_apps(const EditorWorld& world, Editor editor);

// The editor a process runs, if any.
std::optional<Editor> editor_of_process(const EditorWorld& world, int pid);

// The process last found for each editor (0: none), kept for the whole run.
int last_found(Editor editor);
void forget_last_found();

}  // namespace qb::editor_marks
