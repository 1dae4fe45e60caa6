#pragma once
// Bringing the editor to a finding given as a span of the editor's text
// (editors whose text is one text or laid out in pages): the finding is
// scrolled into the middle of the view and becomes the current finding.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "editor_marks/editor_world.h"
#include "editor_marks/marks_job.h"

namespace qb::editor_marks {

// What a scroll needs besides the editor world.
struct ScrollWays {
  // Whether the session's accessibility bus answers.
  std::function<bool()> accessibility_on;
};

// Scrolls the editor showing `path` so that [start, start + len) of its text
// is in the view's band, and records it as the current finding. `chars` is
// the length of the text the panel took `start` from. The failure words:
// "accessibility", the open_editor words, "view", "asleep", "changed", "no
// scroll bar", "no frame", "not scrolled" (nothing to scroll, or the bar
// refused its value). The view stays wherever a failure left it.
std::expected<void, std::string> scroll_to(const EditorWorld& world, const ScrollWays& ways, MarksJob& marks,
                                           std::string_view path, std::uint64_t start, std::uint64_t len,
                                           std::uint64_t chars);

}  // namespace qb::editor_marks
