// Undo steps sent as keys, then the same save as the Save key's.
#include "editor_marks/undo.h"

#include "editor_marks/open_editor.h"

namespace qb::editor_marks {

bool undo(const EditorWorld& world, const std::filesystem::path& path, std::uint64_t times, const SaveWays& ways) {
  const auto opened = open_editor(world, path.string());
  if (!opened || opened->editor != Editor::OpenOffice) return false;
  return keyed_save(world, *opened, path, times, ways);
}

}  // namespace qb::editor_marks
