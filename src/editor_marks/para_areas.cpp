// Finding the paragraph areas and the scroll bar of a LibreOffice window.
#include "editor_marks/para_areas.h"

namespace qb::editor_marks {

namespace {

// Reads a LibreOffice window as a group of paragraph areas and a scroll bar. para_areas searches
// the window for text areas whose parent is a group and returns the first such group with the
// paragraphs read; para_areas_in reads the direct children of a group already at hand, with no
// search of the window. para_bar gathers the scroll bars through bars and keeps the tallest
// upright one.
constexpr int kSearchDepth = 8;

std::optional<ParaArea> area_of(const ax::El& el) {
  auto text = el.text("AXValue");
  auto frame = el.frame();
  // Only a missing text or frame rules an area out. An empty string is a value here, so an empty
  // paragraph is kept.
  if (!text || !frame) return std::nullopt;
  return ParaArea{el, std::move(*text), *frame};
}

bool is_bar(const std::string& role) { return role == "menu bar" || role == "tool bar" || role == "status bar"; }

// Scroll bars below the element, not inside a scroll bar or a text area.
void bars(const ax::El& at, int depth, std::vector<ax::El>& found) {
  // para_bar starts at depth 0, so scroll bars are found down to eight levels below the window.
  if (depth >= kSearchDepth) return;
  for (const auto& child : at.list("AXChildren")) {
    const auto role = child.text("AXRole").value_or("");
    if (ax::role_matches(role, "AXScrollBar")) {
      found.push_back(child);
    } else if (!ax::role_matches(role, "AXTextArea") && !is_bar(role)) {
      bars(child, depth + 1, found);
    }
  }
}

}  // namespace

std::optional<ParaAreas> para_areas(const ax::El& window) {
  std::optional<ParaAreas> result;
  for (const auto& area : ax::find_all(window, "AXTextArea", kSearchDepth)) {
    const auto parent = area.element("AXParent");
    if (!parent || !parent->is("AXGroup")) continue;
    // Made before the area is read, so a group whose paragraphs all fail to read still comes back,
    // with an empty list. para_areas_in gives none in that case.
    if (!result) result = ParaAreas{*parent, {}};
    if (auto found = area_of(area)) result->areas.push_back(std::move(*found));
  }
  return result;
}

std::optional<std::vector<ParaArea>> para_areas_in(const ax::El& group) {
  std::vector<ParaArea> areas;
  for (const auto& child : group.list("AXChildren")) {
    if (!child.is("AXTextArea")) continue;
    if (auto found = area_of(child)) areas.push_back(std::move(*found));
  }
  if (areas.empty()) return std::nullopt;
  return areas;
}

std::optional<ax::El> para_bar(const ax::El& window) {
  std::vector<ax::El> found;
  bars(window, 0, found);
  std::optional<ax::El> tallest;
  double height = 0;
  for (const auto& bar : found) {
    const auto frame = bar.frame();
    if (!frame || !(frame->height > frame->width)) continue;
    // The later of equal heights wins: of two bars 600 high, the second is returned.
    if (!tallest || frame->height >= height) {
      tallest = bar;
      height = frame->height;
    }
  }
  return tallest;
}

}  // namespace qb::editor_marks
