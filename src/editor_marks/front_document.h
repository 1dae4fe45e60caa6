#pragma once
// Which of the given tracked documents is the one in front: the active
// window is an editor's, and its title names the document.

#include <optional>
#include <string>
#include <vector>

#include "editor_marks/editor_world.h"

namespace qb::app {
class App;
}

namespace qb::editor_marks {

// One of the paths, or none; never fails.
std::optional<std::string> front_document(app::App& app, const std::vector<std::string>& paths);
std::optional<std::string> front_document(const EditorWorld& world, const std::vector<std::string>& paths);

// Whether front_document can ever name a document here (the panel says so
// when it counts minutes with the document open).
bool sees_front_document();

}  // namespace qb::editor_marks
