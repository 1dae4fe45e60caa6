// Scrolling a text or paged editor to a finding: up to four tries, each
// placing the finding by its own bounds when its page is laid out, else by
// the nearest page, else by its share of the whole text; a try placed by
// bounds ends the scroll, the others are checked again after a pause.
#include "editor_marks/scroll_to.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "editor_marks/open_editor.h"
#include "editor_marks/pages.h"
#include "editor_marks/scroll_to_band.h"

namespace qb::editor_marks {

namespace {

constexpr int kTries = 4;
constexpr std::chrono::milliseconds kAfterEstimate{150};

std::unexpected<std::string> fail(const char* word) { return std::unexpected<std::string>(word); }

// Whether a rectangle is the element's own frame, as an editor answers for
// a range it cannot place.
bool is_whole_element(const ax::ScreenRect& r, const std::optional<ax::ScreenRect>& frame) {
  return frame && std::abs(r.width - frame->width) <= 1 && std::abs(r.height - frame->height) <= 1;
}

// Where the scroll is aimed: a point of the content (from its top) and the
// fraction of the view it goes to.
struct Aim {
  double e = 0;
  double f = 0.5;
  bool precise = false;
};

}  // namespace

std::expected<void, std::string> scroll_to(const EditorWorld& world, const ScrollWays& ways, MarksJob& marks,
                                           std::string_view path, std::uint64_t start, std::uint64_t len,
                                           std::uint64_t chars) {
  if (!ways.accessibility_on()) return fail("accessibility");
  const auto opened = open_editor(world, path);
  if (!opened) return std::unexpected(opened.error());
  raise(world, opened->pid, opened->window);

  auto view = pages(opened->editor, opened->window);
  if (!view) return fail("view");
  if (view->pages.empty()) return fail("asleep");
  if (view->pages.front().total != std::int64_t(chars)) return fail("changed");
  const auto bar = view->scroll.element("AXVerticalScrollBar");
  if (!bar) return fail("no scroll bar");

  marks.set_current(CurrentMark{start, len});
  const auto at = std::int64_t(start);
  const auto len1 = std::max<std::int64_t>(std::int64_t(len), 1);
  const double chars1 = double(std::max<std::uint64_t>(chars, 1));

  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (attempt > 0) {
      // A view gone since counts as one with no pages: the finding is estimated.
      if (auto fresh = pages(opened->editor, opened->window)) {
        view = std::move(fresh);
      } else {
        view->pages.clear();
      }
    }
    const auto page = page_of(view->pages, at);
    const auto scroll_frame = view->scroll.frame();
    const auto content_frame = view->content.frame();
    if (!scroll_frame || !content_frame) return fail("no frame");
    const ViewBand band{scroll_frame->y, scroll_frame->height};
    const double content_top = content_frame->y;
    const double content_height = content_frame->height;

    std::optional<Aim> aim;
    if (page) {
      const auto& el = view->pages[*page].el;
      const auto bounds = el.bounds_for(ax::Range{at, len1});
      if (bounds && !is_whole_element(*bounds, el.frame())) {
        if (in_band(*bounds, band)) return {};
        aim = Aim{bounds->y + bounds->height / 2 - content_top, anchor_fraction(*bounds, band), true};
      }
    } else if (attempt > 0) {
      if (const auto near = nearest_page(view->pages, at)) {
        const auto& p = view->pages[*near];
        const auto frame = p.el.frame();
        if (frame && p.len != 0 && frame->height > 0) {
          aim = Aim{frame->height * double(at - p.start) / double(p.len) + (frame->y - content_top), 0.5, false};
        }
      }
    }
    if (!aim) aim = Aim{content_height * double(at) / chars1, 0.5, false};

    const double room = content_height - band.height;
    if (room <= 0) return fail("not scrolled");
    const double v = std::clamp((aim->e - band.height * aim->f) / room, 0.0, 1.0);
    if (!set_scroll_fraction(*bar, v, world.sleep)) return fail("not scrolled");
    if (aim->precise) return {};
    world.sleep(kAfterEstimate);
  }
  return {};
}

}  // namespace qb::editor_marks
