// The "Go to Page…" jump. LibreOffice's dialog holds its page field and the
// "of <count>" label in one panel and its buttons in another, each a few
// levels down, so the dialog is searched to a depth, not by its first group.
#include "editor_marks/go_to_page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "editor_marks/editors.h"
#include "editor_marks/menu_press.h"
#include "util/utf16.h"

namespace qb::editor_marks {

namespace {

constexpr int kDialogDepth = 4;
constexpr std::chrono::milliseconds kLookEvery{2};
constexpr std::chrono::milliseconds kLookFor{2000};

std::optional<ax::El> button(const ax::El& dialog, std::string_view title) {
  for (const auto& b : ax::find_all(dialog, "AXButton", kDialogDepth)) {
    if (b.text("AXTitle") == title) return b;
  }
  return std::nullopt;
}

// The first of the program's windows that holds an "OK" button.
std::optional<ax::El> dialog_of(const ax::El& application) {
  for (const auto& window : application.list("AXWindows")) {
    if (button(window, "OK")) return window;
  }
  return std::nullopt;
}

std::optional<ax::El> wait_for_dialog(const ax::El& application,
                                      const std::function<void(std::chrono::milliseconds)>& sleep) {
  const auto began = std::chrono::steady_clock::now();
  std::chrono::milliseconds slept{0};
  while (true) {
    if (auto dialog = dialog_of(application)) return dialog;
    if (slept >= kLookFor || std::chrono::steady_clock::now() - began >= kLookFor) return std::nullopt;
    sleep(kLookEvery);
    slept += kLookEvery;
  }
}

std::optional<std::string> label_text(const ax::El& el) {
  auto text = el.text("AXValue");
  if (!text || text->empty()) text = el.text("AXTitle");
  return text;
}

// The page count and the field beside it: the count's label sits in the
// same panel as the field, the first of its neighbours that is no label.
struct PageField {
  std::int64_t count = 0;
  ax::El field;
};

std::optional<PageField> page_field(const ax::El& dialog) {
  for (const auto& label : ax::find_all(dialog, "AXStaticText", kDialogDepth)) {
    const auto text = label_text(label);
    const auto count = text ? page_count_of(*text) : std::nullopt;
    if (!count) continue;
    const auto panel = label.element("AXParent");
    if (!panel) return std::nullopt;
    for (const auto& child : panel->list("AXChildren")) {
      if (!child.is("AXStaticText")) return PageField{*count, child};
    }
    return std::nullopt;
  }
  return std::nullopt;
}

bool fill(const ax::El& field, std::int64_t page) {
  const auto typed = std::to_string(page);
  field.switch_on();
  const auto before = field.text("AXValue").value_or("");
  if (!field.replace(ax::Range{0, util::utf16_length(before)}, typed)) return false;
  return field.text("AXValue") == typed;
}

bool press(const ax::El& dialog, std::string_view title) {
  const auto b = button(dialog, title);
  return b && b->press();
}

}  // namespace

std::int64_t choose_page(const JumpAim& aim, std::int64_t count) {
  const std::int64_t count1 = std::max<std::int64_t>(count, 1);
  const double per_page = double(aim.total) / double(count1);
  if (aim.last && aim.anchor) {
    const double pages = per_page > 0 ? (double(aim.target) - double(*aim.anchor)) / per_page : 0;
    auto step = static_cast<std::int64_t>(std::trunc(pages));
    // A jump always moves: a distance under a page still goes one page.
    if (step == 0 && pages != 0) step = pages > 0 ? 1 : -1;
    return std::clamp<std::int64_t>(aim.last->page + step, 1, count1);
  }
  if (!(per_page > 0)) return 1;
  const auto page = static_cast<std::int64_t>(std::floor(double(aim.target) / per_page)) + 1;
  return std::clamp<std::int64_t>(page, 1, count1);
}

std::optional<std::int64_t> page_count_of(std::string_view label) {
  if (!label.starts_with("of ")) return std::nullopt;
  auto rest = trimmed(label.substr(3));
  if (rest.starts_with('+')) rest.remove_prefix(1);
  if (rest.empty()) return std::nullopt;
  std::int64_t count = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), count);
  if (error != std::errc{} || end != rest.data() + rest.size() || count < 0) return std::nullopt;
  return count;
}

std::optional<Jump> go_to_page(const ax::El& application, const JumpAim& aim,
                               const std::function<void(std::chrono::milliseconds)>& sleep) {
  if (!menu_press(application, {"Edit", "Go to Page…"})) return std::nullopt;
  const auto dialog = wait_for_dialog(application, sleep);
  if (!dialog) return std::nullopt;
  // Moving the dialog off screen while it is filled in is left out: the
  // accessibility bus cannot move a window, so it shows for a moment.
  const auto found = page_field(*dialog);
  if (!found) {
    press(*dialog, "Cancel");
    return std::nullopt;
  }
  const auto page = choose_page(aim, found->count);
  if (!fill(found->field, page)) {
    press(*dialog, "Cancel");
    return std::nullopt;
  }
  if (!press(*dialog, "OK")) return std::nullopt;
  return Jump{page, found->count};
}

}  // namespace qb::editor_marks
