// The paragraph scroll. Each try reads the paragraphs on screen and places
// them in the book. When the finding's paragraph is among them, the view is
// stepped towards it, learning how far one step goes; when it is near, the
// caret is moved past the edge of the view, which scrolls LibreOffice along;
// when it is far (or nothing on screen is in the book), "Go to Page…" jumps
// to the page it should be on.
#include "editor_marks/scroll_to_para.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "editor_marks/go_to_page.h"
#include "editor_marks/open_editor.h"
#include "editor_marks/para_areas.h"
#include "editor_marks/scroll_to_band.h"
#include "util/utf16.h"

namespace qb::editor_marks {

namespace {

constexpr int kTries = 60;
constexpr int kJumpsAllowed = 4;
constexpr double kFirstStep = 30;  // points per scroll bar step, until measured
constexpr double kLeastStep = 4;
constexpr double kMostStep = 200;
constexpr int kMostSteps = 200;
constexpr int kStepsWhenStuck = 8;
constexpr double kFarScreens = 25;
constexpr double kPointsPerUnitGuess = 0.5;
constexpr std::chrono::milliseconds kAfterSteps{60};
constexpr std::chrono::milliseconds kAfterJump{150};

std::unexpected<std::string> fail(const char* word) { return std::unexpected<std::string>(word); }

void step_bar(const ax::El& bar, bool down, int times) {
  for (int i = 0; i < times; ++i) bar.perform(down ? "AXIncrement" : "AXDecrement");
}

std::vector<std::string> texts_of(const std::vector<ParaArea>& areas) {
  std::vector<std::string> out;
  out.reserve(areas.size());
  for (const auto& a : areas) out.push_back(a.text);
  return out;
}

// The areas on screen, each with its place in the book, read afresh.
struct OnScreen {
  std::vector<ParaArea> areas;
  std::vector<std::optional<Placement>> placed;
};

// Points on screen per unit of the book's text, from the areas shown; a
// guess when they tell nothing.
double points_per_unit(const std::vector<ParaArea>& areas) {
  std::int64_t units = 0;
  for (const auto& a : areas) units += util::utf16_length(a.text) + 1;
  const double span = areas.back().frame.y + areas.back().frame.height - areas.front().frame.y;
  if (span > 0 && units > 0) return span / double(units);
  return kPointsPerUnitGuess;
}

}  // namespace

std::expected<ParaHit, std::string> scroll_to_para(const EditorWorld& world, const ScrollWays& ways,
                                                   const ParaScrollShared& shared, std::string_view path,
                                                   std::uint64_t n, const std::string& text, std::uint64_t at,
                                                   std::uint64_t len) {
  if (!ways.accessibility_on()) return fail("accessibility");
  const auto opened = open_editor(world, path);
  if (!opened) return std::unexpected(opened.error());
  if (opened->editor != Editor::LibreOffice) return fail("not-marked");
  const auto book = shared.book.get();
  if (!book) return fail("not-marked");
  if (n >= book->paras().size() || book->paras()[n] != text) return fail("changed");

  raise(world, opened->pid, opened->window);
  shared.marks.set_current_para(CurrentParaMark{text, at, len});
  const auto bar = para_bar(opened->window);
  if (!bar) return fail("no scroll bar");
  const auto first = para_areas(opened->window);
  if (!first) return fail("view");
  ax::El group = first->group;

  const auto at_in = std::int64_t(at);
  const auto len1 = std::max<std::int64_t>(std::int64_t(len), 1);
  const auto& starts = book->starts();
  double step = kFirstStep;
  int jumps = 0;
  std::optional<Jump> last_jump;
  int limit = 0;
  bool after_jump = false;

  const auto read_areas = [&]() -> std::optional<std::vector<ParaArea>> {
    if (auto areas = para_areas_in(group)) return areas;
    auto found = para_areas(opened->window);
    if (!found) return std::nullopt;
    group = found->group;
    return std::move(found->areas);
  };

  for (int attempt = 0; attempt < kTries; ++attempt) {
    // The tries left shrink with each jump made, so no more than four jumps happen.
    if (!after_jump) limit = attempt + std::max(kJumpsAllowed, jumps) - jumps;
    after_jump = false;

    auto areas = read_areas();
    if (!areas) return fail("view");
    const auto view_frame = group.frame();
    if (!view_frame) return fail("view");
    const ViewBand band{view_frame->y, view_frame->height};
    const auto placed = book->place(texts_of(*areas));

    // The area the finding starts in: searched from the bottom, as a
    // paragraph split over two pages shows its later part lower down.
    std::optional<std::size_t> holder;
    for (std::size_t i = areas->size(); i-- > 0;) {
      const auto& p = placed[i];
      if (p && p->para == n && p->offset <= at_in) {
        holder = i;
        break;
      }
    }

    if (holder) {
      const auto& area = (*areas)[*holder];
      const auto o = placed[*holder]->offset;
      const auto target = area.el.bounds_for(ax::Range{at_in - o, len1}).value_or(area.frame);
      if (in_band(target, band)) {
        area.el.set_range(ax::Range{at_in - o, std::int64_t(len)});
        return ParaHit{area.el, o};
      }
      const double delta = (target.y + target.height / 2) - (band.top + band.height * anchor_fraction(target, band));
      const int steps = std::clamp(int(std::lround(std::abs(delta) / step)), 1, kMostSteps);
      step_bar(*bar, delta > 0, steps);
      world.sleep(kAfterSteps);
      const auto now = area.el.frame();
      if (!now) continue;
      const double moved = std::abs(area.frame.y - now->y);
      if (moved > 1) {
        step = std::clamp(moved / double(steps), kLeastStep, kMostStep);
        if (step <= std::abs(std::abs(delta) - moved)) continue;
      }
      return ParaHit{area.el, o};
    }

    // Not on screen: how far away, from the first paragraph placed.
    std::optional<std::size_t> anchor;
    for (const auto& p : placed) {
      if (p) {
        anchor = p->para;
        break;
      }
    }
    const double distance = anchor ? points_per_unit(*areas) * (double(starts[n]) - double(starts[*anchor])) : 0;
    if (!anchor || std::abs(distance) >= kFarScreens * band.height) {
      if (attempt == limit) return fail("not found");
      const auto jump = go_to_page(opened->app,
                                   JumpAim{.target = starts[n],
                                           .anchor = anchor ? std::optional(starts[*anchor]) : std::nullopt,
                                           .last = last_jump,
                                           .total = starts.back()},
                                   world.sleep);
      if (!jump) return fail("no Go to Page");
      last_jump = jump;
      world.sleep(kAfterJump);
      ++jumps;
      after_jump = true;
      continue;
    }

    // Near: moving the caret past the view's edge scrolls the editor along.
    const auto& top_area = areas->front();
    if (distance <= 0) {
      top_area.el.set_range(ax::Range{0, 0});
    } else {
      areas->back().el.set_range(ax::Range{util::utf16_length(areas->back().text), 0});
    }
    const auto again = read_areas();
    if (again && !again->empty() && again->front().text == top_area.text &&
        again->front().frame.y == top_area.frame.y) {
      step_bar(*bar, distance > 0, kStepsWhenStuck);
    }
  }
  return fail("not found");
}

std::expected<void, std::string> scroll_to_finding(const EditorWorld& world, const ScrollWays& ways,
                                                   const ParaScrollShared& shared, const SeenScroll& seen_scroll,
                                                   std::string_view path, std::uint64_t n, const std::string& text,
                                                   std::uint64_t at, std::uint64_t len) {
  if (const auto opened = open_editor(world, path); opened && opened->editor == Editor::OpenOffice) {
    if (auto word = seen_scroll(path, std::int64_t(n), text, std::int64_t(at), std::int64_t(len))) {
      return std::unexpected(std::move(*word));
    }
    return {};
  }
  const auto hit = scroll_to_para(world, ways, shared, path, n, text, at, len);
  if (!hit) return std::unexpected(hit.error());
  return {};
}

}  // namespace qb::editor_marks
