// Plain marks, page by page: measured once, kept on the overlay.
#include <algorithm>
#include <cmath>

#include "editor_marks/follow_ways.h"
#include "editor_marks/mark_rects.h"

namespace qb::editor_marks {

namespace {

using namespace std::chrono_literals;

// Decides on each turn which marks and bars the overlay still lacks, and answers with one Show, a
// resize or nothing. Rectangles are stored relative to the content, so scrolling moves the area
// without measuring finished pages again. What was already sent is remembered in Seen: pages_done
// for marks, bar_drawn for the bar and last for the placement. A change of content size makes the
// first two worthless, so they are dropped and the overlay is cleared.
constexpr auto kRecomputeEvery = 250ms;
constexpr double kResizeSlack = 0.5;
constexpr std::size_t kAllPagesUpTo = 40;
constexpr std::int64_t kPagesAround = 3;
constexpr const char* kCurrentColour = "#f5a623";

// The comparisons are strict, so rectangles that only share an edge do not meet.
bool meets(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

ScreenRect relative(ScreenRect r, const ScreenRect& origin) {
  r.x -= origin.x;
  r.y -= origin.y;
  return r;
}

// The pages worth measuring: all of a short document; else those estimated
// in view, by an even page height, and three on each side.
std::pair<std::size_t, std::size_t> pages_to_look_at(std::size_t count, const TurnFacts& facts) {
  if (count <= kAllPagesUpTo) return {0, count};
  // The count is above 40 here and the caller has checked that the height is positive, so neither
  // division is by zero.
  const double h = facts.content.height / double(count);
  const auto first = std::int64_t(std::floor((facts.view.y - facts.content.y) / h)) - kPagesAround;
  const auto last = std::int64_t(std::ceil((facts.view.y + facts.view.height - facts.content.y) / h)) + kPagesAround;
  const auto clamp = [&](std::int64_t i) { return std::size_t(std::clamp<std::int64_t>(i, 0, std::int64_t(count))); };
  // The end is exclusive, hence the 1. With 100 pages of height 1000, content at 0 and a view from
  // 50000 to 50800, first is 50 - 3 = 47 and last is 51 + 3 = 54, giving pages 47 to 54.
  return {clamp(first), clamp(last + 1)};
}

// The page's marks measured, relative to the content; none while any of
// them cannot be measured yet.
std::optional<std::vector<ColoredRect>> page_marks(const Page& page, const Job& job, const ScreenRect& content) {
  const auto by_start = [](const Mark& m) { return std::int64_t(m.start); };
  // The binary search needs job.marks sorted by start. A mark belongs to the page where it starts;
  // one starting exactly at the page's end goes to the next page.
  const auto from = std::ranges::lower_bound(job.marks, page.start, {}, by_start);
  const auto to = std::ranges::lower_bound(job.marks, page.start + page.len, {}, by_start);
  std::vector<ColoredRect> out;
  for (auto it = from; it != to; ++it) {
    const auto rects = mark_rects(page.el, std::int64_t(it->start), std::int64_t(it->len));
    // One unmeasured mark gives up the whole page: a partial result would be recorded as done and
    // the missing marks never added.
    if (!rects) return std::nullopt;
    for (const auto& r : *rects) out.push_back({relative(r, content), it->color});
  }
  return out;
}

}  // namespace

// Needs seen.geometry to be set, as Follower::look ensures before calling. The caller draws the
// outcome and adds the window shift and the window to stay above.
FollowOutcome fill(Seen& seen, const Job& job, const TurnFacts& facts, FollowClock::time_point now,
                   const std::optional<CurrentMark>& current) {
  auto& last = seen.last;
  const auto& pages = seen.geometry->pages;

  // The text was laid out anew: clear, and measure every page in view next turn.
  const bool known = last.content.x != 0 || last.content.y != 0 || last.content.width != 0 || last.content.height != 0;
  // All zeros in last.content means nothing was shown yet, so the first turn is not taken for a
  // resize. A height going from 1000 to 1000.4 is within the slack; 1000.6 is not.
  if (known && (std::abs(facts.content.height - last.content.height) > kResizeSlack ||
                std::abs(facts.content.width - last.content.width) > kResizeSlack)) {
    seen.pages_done.clear();
    seen.bar_drawn.reset();
    // Without a drawn_at time the next turn measures at once instead of waiting out the 250 ms.
    seen.drawn_at.reset();
    last.view = facts.view;
    // The new size must be stored here, or the next turn would find the same difference and clear
    // again.
    last.content = facts.content;
    return {FollowStatus::resize};
  }

  std::vector<ColoredRect> added;
  if (facts.content != last.content || facts.view != last.view || !seen.drawn_at ||
      now - *seen.drawn_at > kRecomputeEvery) {
    seen.drawn_at = now;
    if (!pages.empty() && facts.content.height > 0) {
      const auto [first, end] = pages_to_look_at(pages.size(), facts);
      for (std::size_t i = first; i < end; ++i) {
        const auto& page = pages[i];
        // A Show adds its marks to those already on the overlay, so sending a page twice would
        // draw its marks twice.
        if (seen.pages_done.contains(page.start)) continue;
        const auto frame = page.el.frame();
        if (!frame || frame->width <= 1 || frame->height <= 1 || !meets(*frame, facts.view)) continue;
        auto rects = page_marks(page, job, facts.content);
        if (!rects) continue;  // measured on a later turn
        added.insert(added.end(), rects->begin(), rects->end());
        // A page without marks is recorded too, which saves looking at it again.
        seen.pages_done.insert(page.start);
      }
    }
  }

  std::optional<std::vector<ColoredRect>> bars;
  if (current && current != seen.bar_drawn) {
    // The bar takes the colour of the mark that starts at the same place, or the fallback colour
    // when there is none.
    const auto same_start = std::ranges::find(job.marks, current->start, &Mark::start);
    const std::string colour = same_start != job.marks.end() ? same_start->color : kCurrentColour;
    if (const auto at = page_of(pages, std::int64_t(current->start))) {
      if (const auto rects = mark_rects(pages[*at].el, std::int64_t(current->start), std::int64_t(current->len))) {
        bars.emplace();
        for (const auto& r : *rects) bars->push_back({relative(r, facts.content), colour});
        // Set only once the bar was measured; until then current still differs from bar_drawn and
        // the next turn tries again.
        seen.bar_drawn = current;
      }
    }
  } else if (!current && seen.bar_drawn) {
    // An empty list removes the bars, whereas leaving bars unset would keep them.
    bars.emplace();
    seen.bar_drawn.reset();
  }

  // Follower resets last.front after a hide or a new shift. An unset value differs from both true
  // and false, so a Show follows even if nothing else changed.
  const bool changed = facts.reorder || bars || !added.empty() || facts.content != last.content ||
                       facts.view != last.view || last.front != facts.front || last.number != facts.number;
  last = LastShown{facts.view, facts.content, facts.front, facts.number};
  if (!changed) return {FollowStatus::none};
  return {FollowStatus::show, Draw::Show{.marks = std::move(added),
                                         .bars = std::move(bars),
                                         .frame = facts.view,
                                         .area = facts.content,
                                         .front = facts.front,
                                         .reorder = facts.reorder}};
}

}  // namespace qb::editor_marks
