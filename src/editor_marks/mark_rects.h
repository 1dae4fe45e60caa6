#pragma once
// Where a span of an editor's text element sits on screen: one rectangle per
// line it covers, so a mark never covers the text between its lines.

#include <cstdint>
#include <optional>
#include <vector>

#include "editor_marks/ax_element.h"

namespace qb::editor_marks {

// The span's rectangles in line order; none when the element gives no
// sound answer for the moment (no bounds, its own frame for a span, or any
// line of a several-line span failing), so the caller tries again later.
std::optional<std::vector<ax::ScreenRect>> mark_rects(const ax::El& element, std::int64_t start, std::int64_t len);

}  // namespace qb::editor_marks
