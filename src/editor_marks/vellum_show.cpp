// A Vellum chapter row shows the chapter's title among other texts (its
// number, a subtitle); the row matches when any of them is the title.
#include "editor_marks/vellum_show.h"

#include <algorithm>

#include "editor_marks/editors.h"
#include "editor_marks/scene_show.h"

namespace qb::editor_marks::vellum_show {

namespace {

constexpr int kListDepth = 25;
constexpr int kTextDepth = 5;

bool shows(const ax::El& row, std::string_view title) {
  std::vector<std::string> shown;
  texts(row, 0, shown);
  return std::ranges::any_of(shown, [&](const std::string& text) { return trimmed(text) == title; });
}

}  // namespace

std::optional<ax::El> find(const ax::El& el, int depth) { return scene_show::outline_within(el, depth, kListDepth); }

void texts(const ax::El& el, int depth, std::vector<std::string>& out) {
  if (depth > kTextDepth) return;
  if (auto value = el.text("AXValue"); value && !value->empty()) out.push_back(std::move(*value));
  for (const auto& child : el.list("AXChildren")) texts(child, depth + 1, out);
}

std::optional<std::string> show(const ax::El& window, const std::string& title, std::uint64_t nth) {
  const auto list = find(window, 0);
  if (!list) return "no chapter list";
  const auto wanted = trimmed(title);
  std::uint64_t skipped = 0;
  for (const auto& row : list->list("AXRows")) {
    if (!shows(row, wanted)) continue;
    if (skipped++ < nth) continue;
    if (!list->set_list(row)) return "not selected";
    return std::nullopt;
  }
  return "not in the chapter list";
}

}  // namespace qb::editor_marks::vellum_show
