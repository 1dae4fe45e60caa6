#pragma once
// The follow loop's ways of turning the job's marks into rectangles on the
// overlay: plain marks measured page by page and kept, and paragraph marks
// placed on the paragraphs the editor shows and redrawn whole.

#include <optional>

#include "editor_marks/follow.h"

namespace qb::editor_marks {

// Plain marks (Word, Scrivener, Pages, Vellum): each page's marks are
// measured once and stay on the overlay, which moves with the text; only
// pages newly in view add marks.
FollowOutcome fill(Seen& seen, const Job& job, const TurnFacts& facts, FollowClock::time_point now,
                   const std::optional<CurrentMark>& current);

// Paragraph marks on the paragraphs shown as text elements of their own
// (LibreOffice): everything is drawn again whenever the paragraphs on
// screen, their places or the current mark change; nothing is sent while
// they stay.
FollowOutcome paragraph_areas(Seen& seen, const Job& job, const TurnFacts& facts, FollowClock::time_point now,
                              const std::optional<CurrentParaMark>& current);

}  // namespace qb::editor_marks
