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

// Whether front_document can ever name a document here (the panel says so
// when it counts minutes with the document open).
bool sees_front_document();

}  // namespace qb::editor_marks
