// The visible band, the anchor and the scroll bar's two-step setting.
#include "editor_marks/scroll_to_band.h"

#include <algorithm>
#include <cmath>

namespace qb::editor_marks {

namespace {

constexpr double kBandTopInset = 8;
constexpr double kBandBottom = 0.75;
constexpr double kNudge = 0.0005;
constexpr std::chrono::milliseconds kBetweenValues{50};

// Sets the bar to `value` in its own units and reads it back. A bar counted
// in whole units must come within one of it; one counted in fractions of 1
// within a ten-thousandth of its range, far less than the nudge.
bool set_and_check(const ax::El& bar, double value, double span) {
  if (!bar.bus()->set_value(bar.id(), value)) return false;
  const auto now = bar.value();
  const double tolerance = std::min(1.0, span / 10000);
  return now && std::abs(*now - value) <= tolerance;
}

}  // namespace

bool in_band(const ax::ScreenRect& target, const ViewBand& view) {
  return target.y >= view.top + kBandTopInset && target.y + target.height <= view.top + kBandBottom * view.height;
}

double anchor_fraction(const ax::ScreenRect& target, const ViewBand& view) {
  const bool off = target.y < view.top || target.y + target.height > view.top + view.height;
  return off ? 0.5 : 0.6;
}

bool set_scroll_fraction(const ax::El& bar, double v, const std::function<void(std::chrono::milliseconds)>& sleep) {
  // The bus's bars have their own range; a bar that tells none is read as 0..1.
  const double low = bar.bus()->minimum(bar.id()).value_or(0);
  double high = bar.bus()->maximum(bar.id()).value_or(1);
  if (!(high > low)) high = low + 1;
  const double span = high - low;
  const double first = v < 0.5 ? v + kNudge : v - kNudge;
  if (!set_and_check(bar, low + first * span, span)) return false;
  sleep(kBetweenValues);
  return set_and_check(bar, low + v * span, span);
}

}  // namespace qb::editor_marks
