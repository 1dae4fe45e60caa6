// Menu items found by their titles and pressed through their action.
#include "editor_marks/menu_press.h"

namespace qb::editor_marks {

namespace {

constexpr int kMenuBarDepth = 8;

std::string dots_as_ellipsis(const std::string& title) {
  std::string out;
  for (std::size_t i = 0; i < title.size();) {
    if (title.compare(i, 3, "...") == 0) {
      out += "\xE2\x80\xA6";
      i += 3;
    } else {
      out += title[i++];
    }
  }
  return out;
}

std::optional<ax::El> child_titled(const ax::El& parent, const std::string& title) {
  for (const auto& child : parent.list("AXChildren")) {
    if (menu_title_matches(child.text("AXTitle").value_or(""), title)) return child;
  }
  return std::nullopt;
}

// The item at the end of the path inside one menu bar.
std::optional<ax::El> item_in(const ax::El& bar, const std::vector<std::string>& titles) {
  std::optional<ax::El> at = bar;
  for (const auto& title : titles) {
    at = child_titled(*at, title);
    if (!at) return std::nullopt;
  }
  return at;
}

}  // namespace

bool menu_title_matches(const std::string& title, const std::string& wanted) {
  return title == wanted || dots_as_ellipsis(title) == dots_as_ellipsis(wanted);
}

bool menu_press(const ax::El& application, const std::vector<std::string>& titles) {
  for (const auto& window : application.list("AXWindows")) {
    if (const auto pressed = menu_press_in(window, titles)) return *pressed;
  }
  return false;
}

std::optional<bool> menu_press_in(const ax::El& window, const std::vector<std::string>& titles) {
  if (titles.size() < 2) return false;
  // LibreOffice shows its menus twice, and one copy fills its menus only
  // while they are open: the first bar that holds the whole path is used.
  for (const auto& bar : ax::find_all(window, "AXMenuBar", kMenuBarDepth)) {
    const auto item = item_in(bar, titles);
    if (!item) continue;
    const auto states = window.bus()->states(item->id());
    if (!states || !(states->has(platform::State::enabled) || states->has(platform::State::sensitive))) return false;
    return item->press();
  }
  return std::nullopt;
}

}  // namespace qb::editor_marks
