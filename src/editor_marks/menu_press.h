#pragma once
// Pressing a program's menu item by its path of titles ("File", "Save").

#include <optional>
#include <string>
#include <vector>

#include "editor_marks/ax_element.h"

namespace qb::editor_marks {

// Finds the menu bar under the program's windows, then each title in turn
// among the children of the one before, and presses the last item only.
// Titles match exactly, except that "…" and "..." count as the same. False
// when a title is missing, the last item is not enabled, or the press fails.
bool menu_press(const ax::El& application, const std::vector<std::string>& titles);

// The same inside one window's menu bars, for a program whose every document
// window has its own menus: none when no bar there holds the path.
std::optional<bool> menu_press_in(const ax::El& window, const std::vector<std::string>& titles);

// Whether a menu title reads as the one asked for.
bool menu_title_matches(const std::string& title, const std::string& wanted);

}  // namespace qb::editor_marks
