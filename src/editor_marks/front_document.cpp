// Without a way to ask the editors, nothing is known to be in front.
#include "editor_marks/front_document.h"

namespace qb::editor_marks {

std::optional<std::string> front_document(app::App&, const std::vector<std::string>&) { return std::nullopt; }

bool sees_front_document() { return false; }

}  // namespace qb::editor_marks
