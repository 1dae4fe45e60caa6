// A span's rectangles, asked line by line: LibreOffice answers a range over
// several lines with one box around all of them.
#include "editor_marks/mark_rects.h"

#include <algorithm>
#include <cmath>

namespace qb::editor_marks {

namespace {

using ax::Range;
using ax::ScreenRect;

// An element that cannot place a range answers with its own frame.
bool is_frame(const ScreenRect& r, const std::optional<ScreenRect>& frame) {
  return frame && std::abs(r.width - frame->width) <= 1.0 && std::abs(r.height - frame->height) <= 1.0;
}

}  // namespace

std::optional<std::vector<ScreenRect>> mark_rects(const ax::El& element, std::int64_t start, std::int64_t len) {
  if (start < 0 || len < 0) return std::nullopt;
  const auto whole = element.bounds_for(Range{start, len});
  if (!whole) return std::nullopt;
  const auto frame = element.frame();
  if (is_frame(*whole, frame)) return std::nullopt;

  const auto first = element.line_for(start);
  const auto last = element.line_for(len == 0 ? start : start + len - 1);
  if (!first || !last || first->location >= last->location) return std::vector{*whole};

  // Lines are known by their ranges, not numbers: each line is asked at the
  // end of the one before. A line answered empty (or not at all) is passed
  // over a unit at a time, so the walk always moves on.
  const auto end = start + len;
  std::vector<ScreenRect> kept;
  for (auto at = first->location; at <= last->location && at < end;) {
    const auto line = element.line_for(at);
    if (!line || line->length == 0 || line->location + line->length <= at) {
      ++at;
      continue;
    }
    const auto from = std::max(start, line->location);
    const auto to = std::min(end, line->location + line->length);
    if (from < to) {
      const auto bounds = element.bounds_for(Range{from, to - from});
      if (!bounds || is_frame(*bounds, frame)) return std::nullopt;
      kept.push_back(*bounds);
    }
    at = line->location + line->length;
  }
  if (kept.empty()) return std::vector{*whole};
  return kept;
}

}  // namespace qb::editor_marks
