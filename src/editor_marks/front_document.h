#pragma once
// Which of the given tracked documents is the one in front in its editor.
// Editors are not reached in this build, so no document is ever in front.

#include <optional>
#include <string>
#include <vector>

namespace qb::app {
class App;
}

namespace qb::editor_marks {

// One of the paths, or none; never fails.
std::optional<std::string> front_document(app::App& app, const std::vector<std::string>& paths);

}  // namespace qb::editor_marks
