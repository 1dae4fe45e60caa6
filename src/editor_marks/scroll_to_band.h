#pragma once
// Where in the editor's view a finding is brought to, and setting the view's
// scroll bar to a place in the content, checked by reading it back.

#include <chrono>
#include <functional>

#include "editor_marks/ax_element.h"

namespace qb::editor_marks {

// The part of the screen the editor's view shows: its top and height.
struct ViewBand {
  double top = 0;
  double height = 0;
};

// Whether the target lies in the middle part of the view where marks are
// drawn: 8 points below its top down to three quarters of its height.
bool in_band(const ax::ScreenRect& target, const ViewBand& view);

// Where the target's middle is put, as a fraction of the view's height from
// its top: the middle when the target is partly or wholly off the view, a
// little below the middle when it is on screen but outside the band.
double anchor_fraction(const ax::ScreenRect& target, const ViewBand& view);

// Sets the bar to the fraction v (0..1) of its range: first just beside v
// (towards the middle), then, after 50 ms, v itself, so the editor sees a
// change even when the bar already stood at v. Each value is read back: a
// bar that answers yes but keeps its old value has refused. False when
// either value was refused.
bool set_scroll_fraction(const ax::El& bar, double v, const std::function<void(std::chrono::milliseconds)>& sleep);

}  // namespace qb::editor_marks
