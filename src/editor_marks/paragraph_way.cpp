// Paragraph marks on the paragraphs an editor shows as elements of their
// own: placed on the book, measured, and drawn whole on every change.
#include <cmath>

#include "editor_marks/follow_ways.h"
#include "editor_marks/mark_rects.h"
#include "editor_marks/para_areas.h"
#include "util/utf16.h"

namespace qb::editor_marks {

namespace {

using namespace std::chrono_literals;

constexpr auto kSearchEvery = 250ms;

// Open intervals: touching edges do not meet.
bool meets(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whether anything the overlay is placed and ordered by changed since the
// last message; last shown takes this turn's values.
bool must_redraw(LastShown& last, const TurnFacts& facts) {
  const bool same =
      facts.view == last.view && last.front == facts.front && last.number == facts.number && !facts.reorder;
  last = LastShown{facts.view, facts.view, facts.front, facts.number};
  return !same;
}

// A cheap look at the paragraphs: which elements are shown, and where the
// first of them stands. A scroll or a new layout changes it; an edit inside
// a paragraph waits for the full reading every 250 ms.
std::vector<std::string> glance_at(const ax::El& group) {
  std::vector<std::string> out;
  const auto children = group.list("AXChildren");
  out.reserve(children.size() + 2);
  for (const auto& child : children) out.push_back(child.id().path);
  for (const auto* end :
       {children.empty() ? nullptr : &children.front(), children.empty() ? nullptr : &children.back()}) {
    if (!end) continue;
    const auto f = end->frame();
    out.push_back(f ? std::to_string(std::lround(f->y)) + "," + std::to_string(std::lround(f->height)) : "-");
  }
  return out;
}

}  // namespace

FollowOutcome paragraph_areas(Seen& seen, const Job& job, const TurnFacts& facts, FollowClock::time_point now,
                              const std::optional<CurrentParaMark>& current) {
  const bool redraw = must_redraw(seen.last, facts);
  const auto& geometry = *seen.geometry;
  const bool recent = seen.drawn_at && now - *seen.drawn_at < kSearchEvery;
  const bool same_current = current == seen.last_current_para;

  // Nothing moved: the paragraphs are not read again. The glance itself is
  // taken every other turn: a scroll is still followed within two turns.
  if (!redraw && same_current && recent && (seen.glance_skipped = !seen.glance_skipped)) return {FollowStatus::none};
  auto glance = glance_at(geometry.view);
  if (!redraw && same_current && recent && glance == seen.glance) return {FollowStatus::none};
  seen.glance = std::move(glance);

  auto areas = para_areas_in(geometry.view);
  if (!areas) {
    if (recent && same_current) {
      if (!redraw) return {FollowStatus::none};
      return {FollowStatus::show,
              Draw::Show{.frame = facts.view, .area = facts.view, .front = facts.front, .reorder = facts.reorder}};
    }
    seen.drawn_at = now;
    auto found = para_areas(geometry.window);
    if (!found || found->areas.empty()) return {FollowStatus::none};
    areas = std::move(found->areas);
  } else {
    seen.drawn_at = now;
  }

  std::vector<std::pair<std::size_t, std::int64_t>> signature;
  std::vector<std::string> texts;
  for (const auto& a : *areas) {
    signature.emplace_back(a.text.size(), std::lround(a.frame.y));
    texts.push_back(a.text);
  }
  if (signature == seen.area_signature && same_current && !redraw) return {FollowStatus::none};
  seen.area_signature = std::move(signature);
  seen.last_current_para = current;

  Draw::Show show{.bars = std::vector<ColoredRect>{},
                  .frame = facts.view,
                  .area = facts.view,
                  .front = facts.front,
                  .reorder = facts.reorder,
                  .clear = true};
  const auto placements = job.paras->place(texts);
  for (std::size_t i = 0; i < areas->size() && i < placements.size(); ++i) {
    if (!placements[i]) continue;
    const auto& area = (*areas)[i];
    const auto& text = job.paras->paras()[placements[i]->para];
    const auto marked = job.paras->marks().find(text);
    if (marked == job.paras->marks().end()) continue;
    const std::int64_t from = placements[i]->offset, to = from + util::utf16_length(area.text);
    for (const auto& mark : marked->second) {
      const std::int64_t start = std::max<std::int64_t>(std::int64_t(mark.at), from);
      const std::int64_t end = std::min<std::int64_t>(std::int64_t(mark.at + mark.len), to);
      if (std::int64_t(mark.at) >= to || std::int64_t(mark.at + mark.len) <= from) continue;
      const auto rects = mark_rects(area.el, start - from, end - start);
      if (!rects) continue;  // tried again on the next drawing
      const bool is_current = current && current->text == text && current->at == mark.at && current->len == mark.len;
      for (auto r : *rects) {
        if (!meets(r, area.frame)) continue;
        r.x -= facts.view.x;
        r.y -= facts.view.y;
        show.marks.push_back({r, mark.color});
        if (is_current) show.bars->push_back({r, mark.color});
      }
    }
  }
  return {FollowStatus::show, std::move(show)};
}

}  // namespace qb::editor_marks
