// The document in front: the active window's program and title.
#include "editor_marks/front_document.h"

#include <algorithm>

#include "editor_marks/editor_apps.h"
#include "editor_marks/editors.h"

namespace qb::editor_marks {

namespace {

// Longer than this without input, the writer is away.
constexpr double kAwaySeconds = 300;

}  // namespace

std::optional<std::string> front_document(const EditorWorld& world, const std::vector<std::string>& paths) {
  const auto idle = world.desktop->idle_seconds();
  if (idle && *idle > kAwaySeconds) return std::nullopt;
  const auto active = world.desktop->active_window();
  if (!active) return std::nullopt;
  for (const auto& window : world.desktop->windows()) {
    if (window.id != *active) continue;
    const auto editor = editor_of_process(world, window.pid);
    if (!editor) return std::nullopt;
    // The best-named document, the first in the given order among equals.
    std::optional<std::string> best;
    auto best_match = TitleMatch::none;
    for (const auto& path : paths) {
      const auto kinds = candidates(path);
      if (std::ranges::find(kinds, *editor) == kinds.end()) continue;
      const auto match = title_match(window.title, stem_of(path));
      if (match < best_match) {
        best = path;
        best_match = match;
      }
    }
    return best;
  }
  return std::nullopt;
}

std::optional<std::string> front_document(app::App&, const std::vector<std::string>& paths) {
  return front_document(system_world(), paths);
}

bool sees_front_document() { return platform::session_desktop()->keeps_active_window(); }

}  // namespace qb::editor_marks
