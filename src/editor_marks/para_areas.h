#pragma once
// LibreOffice's paragraphs on screen: each paragraph it shows is a text
// element of its own under the document's text group, and the window's
// scroll bar moves through the book.

#include <optional>
#include <string>
#include <vector>

#include "editor_marks/ax_element.h"

namespace qb::editor_marks {

// One paragraph on screen: its element, its text and its frame.
struct ParaArea {
  ax::El el;
  std::string text;
  ax::ScreenRect frame;
};

struct ParaAreas {
  ax::El group;                 // the document's text, parent of the areas
  std::vector<ParaArea> areas;  // in the order found, top to bottom
};

// The text areas under the window (down to 8 levels, not inside a text
// area, a menu bar, tool bar or status bar) whose parent is the document's
// text; a paragraph in a table cell has the cell as parent and is left out.
// None when no text area has such a parent.
std::optional<ParaAreas> para_areas(const ax::El& window);

// The fast form once the group is known: its own children that are text
// areas with text and a frame; none when there are none.
std::optional<std::vector<ParaArea>> para_areas_in(const ax::El& group);

// The window's tallest vertical scroll bar (a frame taller than wide; the
// later on equal heights), never chosen by its name.
std::optional<ax::El> para_bar(const ax::El& window);

}  // namespace qb::editor_marks
