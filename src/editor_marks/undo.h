#pragma once
// Taking typed changes back through the editor's own Undo, then saving, for
// the word processor whose changes are typed rather than set through
// accessibility (the other editors take their own changes back).

#include <cstdint>
#include <filesystem>

#include "editor_marks/editor_world.h"
#include "editor_marks/save.h"

namespace qb::editor_marks {

// `times` Undo steps and a save; true only when the saved file changed.
// False, with nothing sent, for any other editor or while it shows more
// than that one document.
bool undo(const EditorWorld& world, const std::filesystem::path& path, std::uint64_t times, const SaveWays& ways);

}  // namespace qb::editor_marks
