// The editor code's attribute names, asked of the accessibility bus.
#include "editor_marks/ax_element.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace qb::editor_marks::ax {

namespace {

using platform::State;
using platform::TextSpan;

// An El pairs one bus element with the shared bus and turns each attribute or action name into a
// bus query at the time of the call, caching no answers. Role names go through role_matches, which
// the table of these entries feeds and which is, list and search rely on. Text positions are
// location and length on this side but start and end on the bus; span_of converts one way, range
// and line_for the other. The tree searches behind find_all and find_first walk the same children
// that list returns.
struct RoleNames {
  std::string_view role;
  std::array<std::string_view, 4> bus_roles;
};

// Rows with fewer than four names leave empty slots, which role_matches skips. "menu" stands under
// both AXMenu and AXMenuItem, so a submenu is found as either.
constexpr std::array<RoleNames, 12> kRoles{{
    {"AXTextArea", {"paragraph", "heading", "text"}},
    {"AXGroup", {"document text"}},
    {"AXScrollArea", {"scroll pane"}},
    {"AXScrollBar", {"scroll bar"}},
    {"AXOutline", {"tree", "tree table"}},
    {"AXButton", {"push button"}},
    {"AXStaticText", {"label"}},
    {"AXWindow", {"frame", "dialog", "alert"}},
    {"AXMenuBar", {"menu bar"}},
    {"AXMenu", {"menu"}},
    {"AXMenuItem", {"menu item", "check menu item", "radio menu item", "menu"}},
    {"AXRow", {"table row", "tree item", "list item"}},
}};

constexpr std::array<std::string_view, 3> kBars{"menu bar", "tool bar", "status bar"};

// 3.0 gives 3, while 2.5, NaN and the infinities give none.
std::optional<std::int64_t> whole(std::optional<double> v) {
  if (!v || !std::isfinite(*v) || std::floor(*v) != *v) return std::nullopt;
  // The largest int64 rounds up to 2^63 as a double, which no longer fits, so the upper bound is
  // excluded with >=. The smallest is exact and may pass.
  if (*v < double(std::numeric_limits<std::int64_t>::min()) || *v >= double(std::numeric_limits<std::int64_t>::max()))
    return std::nullopt;
  return static_cast<std::int64_t>(*v);
}

// The end is exclusive: location 5 with length 3 becomes 5 to 8.
TextSpan span_of(Range r) { return TextSpan{r.location, r.location + r.length}; }

bool is_bar(std::string_view bus_role) {
  for (auto bar : kBars) {
    if (bar == bus_role) return true;
  }
  return false;
}

// A depth of 1 looks at the direct children only, and each level down uses up one.
void search(const El& at, std::string_view role, bool into_bars, int depth, bool first_only, std::vector<El>& found) {
  if (depth <= 0) return;
  for (const auto& child : at.list("AXChildren")) {
    // `found` is shared by the whole recursion, so a match deep in one branch also stops the loops
    // above it.
    if (first_only && !found.empty()) return;
    const auto bus_role = child.text("AXRole").value_or("");
    // The match is tested before the bar check, so a bar that has the wanted role is collected and
    // not skipped.
    if (role_matches(bus_role, role)) {
      found.push_back(child);
      continue;
    }
    if (!into_bars && is_bar(bus_role)) continue;
    search(child, role, into_bars, depth - 1, first_only, found);
  }
}

}  // namespace

bool role_matches(std::string_view bus_role, std::string_view role) {
  for (const auto& names : kRoles) {
    if (names.role != role) continue;
    for (auto name : names.bus_roles) {
      if (!name.empty() && name == bus_role) return true;
    }
    // A role in the table is decided by its names alone; the plain comparison below is for names
    // the table lacks, such as "tool bar".
    return false;
  }
  return bus_role == role;
}

El::El(std::shared_ptr<platform::Accessibility> bus, platform::Element element)
    : bus_(std::move(bus)), element_(std::move(element)) {}

std::optional<std::string> El::text(std::string_view attr) const {
  // An end of -1 asks for the text up to its end.
  if (attr == "AXValue") return bus_->text(element_, 0, -1);
  if (attr == "AXTitle") return bus_->name(element_);
  if (attr == "AXRole") return bus_->role(element_);
  if (attr == "AXSelectedText") {
    auto r = range("AXSelectedTextRange");
    if (!r) return std::nullopt;
    return string_for(*r);
  }
  return std::nullopt;
}

std::optional<std::int64_t> El::number(std::string_view attr) const {
  if (attr == "AXNumberOfCharacters") return bus_->character_count(element_);
  if (attr == "AXValue") return whole(bus_->value(element_));
  if (attr == "AXMinValue") return whole(bus_->minimum(element_));
  if (attr == "AXMaxValue") return whole(bus_->maximum(element_));
  if (attr == "AXDisclosureLevel") {
    const auto level = bus_->attribute(element_, "level");
    std::int64_t n = 0;
    // Level "1" becomes 0 and "3" becomes 2; a missing level or one that does not start with a
    // number gives none.
    if (!level || std::from_chars(level->data(), level->data() + level->size(), n).ec != std::errc{}) {
      return std::nullopt;
    }
    return n - 1;
  }
  return std::nullopt;
}

std::optional<bool> El::flag(std::string_view attr) const {
  if (attr != "AXDisclosing") return std::nullopt;
  const auto states = bus_->states(element_);
  if (!states || !states->has(State::expandable)) return std::nullopt;
  return states->has(State::expanded);
}

std::optional<Range> El::range(std::string_view attr) const {
  std::optional<TextSpan> span;
  if (attr == "AXSelectedTextRange") {
    span = bus_->selection(element_);
  } else if (attr == "AXSharedCharacterRange") {
    span = bus_->shared_range(element_);
  }
  // A caret without a selection, such as 7 to 7, is still valid and gives location 7 with length
  // 0.
  if (!span || span->start < 0 || span->end < span->start) return std::nullopt;
  return Range{span->start, span->end - span->start};
}

std::vector<El> El::list(std::string_view attr) const {
  std::vector<El> out;
  const bool windows = attr == "AXWindows";
  // "AXRows" returns the same children as "AXChildren", with no filter by role; only "AXWindows"
  // drops some.
  if (attr != "AXChildren" && attr != "AXRows" && !windows) return out;
  for (auto& child : bus_->children(element_)) {
    El el(bus_, std::move(child));
    if (windows && !el.is("AXWindow")) continue;
    out.push_back(std::move(el));
  }
  return out;
}

std::optional<El> El::element(std::string_view attr) const {
  if (attr == "AXParent") {
    auto p = bus_->parent(element_);
    if (!p) return std::nullopt;
    return El(bus_, *p);
  }
  if (attr == "AXMenuBar") {
    // A program's menu bar sits under one of its windows; LibreOffice shows
    // its menus twice, and the first bar found is the one that acts.
    for (const auto& window : list("AXWindows")) {
      if (auto bar = find_first(window, "AXMenuBar", 8)) return bar;
    }
    return std::nullopt;
  }
  if (attr == "AXFocusedWindow") {
    for (const auto& window : list("AXWindows")) {
      auto states = bus_->states(window.id());
      if (states && states->has(State::active)) return window;
    }
    return std::nullopt;
  }
  if (attr == "AXVerticalScrollBar") {
    for (const auto& child : list("AXChildren")) {
      if (!child.is("AXScrollBar")) continue;
      auto states = bus_->states(child.id());
      if (states && states->has(State::vertical)) return child;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<ScreenRect> El::frame() const { return bus_->frame(element_); }

std::optional<ScreenRect> El::bounds_for(Range range) const {
  if (range.location < 0 || range.length < 0) return std::nullopt;
  auto rect = bus_->range_extents(element_, span_of(range));
  // Written as a negated "greater than" so that a NaN size is refused as well.
  if (!rect || !(rect->width > 1.0) || !(rect->height > 1.0)) return std::nullopt;
  return rect;
}

std::optional<std::string> El::string_for(Range range) const {
  if (range.location < 0 || range.length < 0) return std::nullopt;
  return bus_->text(element_, range.location, range.location + range.length);
}

std::optional<Range> El::line_for(std::int64_t index) const {
  if (index < 0) return std::nullopt;
  auto line = bus_->line_at(element_, index);
  if (!line || line->start < 0 || line->end < line->start) return std::nullopt;
  return Range{line->start, line->end - line->start};
}

bool El::press() const { return perform("AXPress"); }

bool El::perform(std::string_view action) const {
  const auto names = bus_->action_names(element_);
  const auto has = [&](std::string_view name) {
    for (const auto& n : names) {
      if (n == name) return true;
    }
    return false;
  };
  std::vector<std::string_view> wanted;
  if (action == "AXPress") {
    wanted = {"click", "press", "activate"};
  } else if (action == "AXIncrement") {
    wanted = {"incrementLine", "increment line", "increment"};
  } else if (action == "AXDecrement") {
    wanted = {"decrementLine", "decrement line", "decrement"};
  } else {
    wanted = {action};
  }
  // The wanted names are tried in their own order, not the element's. The first one offered
  // decides the result: if it fails, the later names are not tried.
  for (auto name : wanted) {
    if (has(name)) return bus_->do_action(element_, std::string(name));
  }
  return false;
}

// Replacing location 4, length 3 with "ab" selects 4 to 7, deletes it and inserts at 4. A length
// of 0 only inserts, and an empty text only deletes. The steps are not undone on failure, so false
// does not mean the text is unchanged.
bool El::replace(Range range, const std::string& text) const {
  if (range.location < 0 || range.length < 0) return false;
  if (!bus_->set_selection(element_, span_of(range))) return false;
  if (range.length > 0 && !bus_->delete_text(element_, span_of(range))) return false;
  return text.empty() || bus_->insert_text(element_, range.location, text);
}

void El::set_range(Range range) const {
  if (range.location < 0 || range.length < 0) return;
  bus_->set_selection(element_, span_of(range));
}

bool El::set_list(const El& row) const {
  const auto rows = bus_->children(element_);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // select_child takes the position among all children, so the index has to come from the
    // unfiltered list.
    if (rows[i] == row.id()) return bus_->select_child(element_, int(i));
  }
  return false;
}

bool El::disclose() const {
  // The check must come first because "expand or contract" toggles and would close a row that is
  // already open. A row that reports no state goes on to the actions.
  if (flag("AXDisclosing") == true) return true;
  return perform("expand") || perform("expand or contract");
}

void El::switch_on() const { bus_->grab_focus(element_); }

std::optional<double> El::value() const { return bus_->value(element_); }

bool El::is(std::string_view role) const {
  auto bus_role = bus_->role(element_);
  return bus_role && role_matches(*bus_role, role);
}

std::optional<El> application(const std::shared_ptr<platform::Accessibility>& bus, int pid) {
  auto app = bus->application_of(pid);
  if (!app) return std::nullopt;
  return El(bus, *app);
}

std::vector<El> find_all(const El& from, std::string_view role, int depth) {
  std::vector<El> found;
  // "AXMenuBar" is not a bus role name, so is_bar does not know it and it is tested separately.
  // For other roles, such as "AXButton", whatever sits inside a bar is left out.
  search(from, role, is_bar(role) || role == "AXMenuBar", depth, false, found);
  return found;
}

std::optional<El> find_first(const El& from, std::string_view role, int depth) {
  std::vector<El> found;
  // It passes the same bar rule as find_all, but stops at the first match in depth-first order.
  search(from, role, is_bar(role) || role == "AXMenuBar", depth, true, found);
  if (found.empty()) return std::nullopt;
  return found.front();
}

}  // namespace qb::editor_marks::ax
