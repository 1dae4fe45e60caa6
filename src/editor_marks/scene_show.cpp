// Scrivener's binder is walked the way it shows: rows in display order, each
// at its level, so a row's titles from the top are known as the walk goes.
// Collapsed rows on the way to the item are opened one per pass, which
// bounds the passes by the number of titles.
#include "editor_marks/scene_show.h"

#include <algorithm>
#include <chrono>

#include "editor_marks/ax_input.h"
#include "editor_marks/menu_press.h"
#include "editor_marks/open_editor.h"
#include "editor_marks/pages.h"
#include "editor_marks/vellum_show.h"

namespace qb::editor_marks::scene_show {

namespace {

using namespace std::chrono_literals;

constexpr int kBinderDepth = 20;
constexpr int kTitleDepth = 4;

// One walk over the binder's rows: the wanted row, or else the first
// collapsed row on the way to it.
struct Pass {
  std::optional<ax::El> row;
  std::optional<ax::El> to_open;
};

Pass walk(const ax::El& binder, const std::vector<std::string>& titles, std::uint64_t nth) {
  Pass pass;
  std::vector<std::string> path;
  std::uint64_t matches = 0;
  for (auto& row : binder.list("AXRows")) {
    const auto level = std::size_t(std::max<std::int64_t>(0, row.number("AXDisclosureLevel").value_or(0)));
    if (path.size() >= level) path.resize(level);
    path.push_back(title(row, 0).value_or(""));
    const std::size_t k = path.size();
    if (k > titles.size() || !std::equal(path.begin(), path.end(), titles.begin())) continue;
    if (k == titles.size()) {
      if (matches != nth) {
        ++matches;
        continue;
      }
      pass.row = std::move(row);
      return pass;
    }
    if (!pass.to_open && row.flag("AXDisclosing") == false) pass.to_open = std::move(row);
  }
  return pass;
}

std::optional<ax::El> row_in_binder(const EditorWorld& world, const ax::El& binder,
                                    const std::vector<std::string>& titles, std::uint64_t nth) {
  for (std::size_t number = 0;; ++number) {
    auto pass = walk(binder, titles, nth);
    if (pass.row) return pass.row;
    if (!pass.to_open) return std::nullopt;
    pass.to_open->disclose();
    world.sleep(100ms);
    if (number == titles.size()) return std::nullopt;
  }
}

// Goes to the selected binder item from the menu, with Scrivener in front
// for the while; the front is given back when this program had it.
bool go_to_selection(const EditorWorld& world, const Opened& opened) {
  const auto number = window_number(world, opened.pid, opened.window);
  const auto was_active = world.desktop->active_window();
  const bool ours_in_front = ax::active_is(*world.desktop, world.own_pid);
  if (number) world.desktop->activate(*number);
  world.sleep(150ms);
  const bool pressed = menu_press(opened.app, {"Navigate", "Go To", "Selection"});
  world.sleep(100ms);
  if (const auto view = pages(Editor::Scrivener, opened.window)) view->content.switch_on();
  if (ours_in_front && was_active) world.desktop->activate(*was_active);
  return pressed;
}

std::optional<std::string> show_in_binder(const EditorWorld& world, const Opened& opened,
                                          const std::vector<std::string>& titles, std::uint64_t nth) {
  raise(world, opened.pid, opened.window);
  const auto binder = find(opened.window, 0);
  if (!binder) return "no binder";
  const auto row = row_in_binder(world, *binder, titles, nth);
  if (!row) return "not in the binder";
  binder->switch_on();
  if (!binder->set_list(*row)) return "not selected";
  if (!go_to_selection(world, opened)) return "no Go To menu";
  return std::nullopt;
}

}  // namespace

std::optional<ax::El> outline_within(const ax::El& el, int depth, int deepest) {
  if (el.is("AXOutline")) return el;
  if (depth >= deepest) return std::nullopt;
  for (const auto& child : el.list("AXChildren")) {
    if (auto found = outline_within(child, depth + 1, deepest)) return found;
  }
  return std::nullopt;
}

std::optional<ax::El> find(const ax::El& el, int depth) { return outline_within(el, depth, kBinderDepth); }

std::optional<std::string> title(const ax::El& el, int depth) {
  if (depth > kTitleDepth) return std::nullopt;
  if (auto value = el.text("AXValue"); value && !value->empty()) return value;
  for (const auto& child : el.list("AXChildren")) {
    if (auto found = title(child, depth + 1)) return found;
  }
  return std::nullopt;
}

std::optional<std::string> show(const EditorWorld& world, const std::function<bool()>& accessibility_on,
                                std::string_view path, const std::vector<std::string>& titles, std::uint64_t nth) {
  if (titles.empty()) return "not-marked";
  if (!accessibility_on()) return "accessibility";
  const auto opened = open_editor(world, path);
  if (!opened) return opened.error();
  switch (opened->editor) {
    case Editor::Scrivener: return show_in_binder(world, *opened, titles, nth);
    case Editor::Vellum: return vellum_show::show(opened->window, titles.back(), nth);
    default: return "not-marked";
  }
}

}  // namespace qb::editor_marks::scene_show
