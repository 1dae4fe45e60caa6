// The test desktop's record of what it was asked.
#include "platform/sim/desktop_record.h"

#include <fmt/format.h>
#include <array>

namespace qb::platform::sim {

// Writes each request as one line of text to sent, in the order they came, and answers true, so a
// test can compare the whole sequence. Activating a window also changes the active one; the other
// requests leave the windows as the test set them.
bool DesktopRecord::activate(std::uint64_t window) {
  sent.push_back(fmt::format("activate {}", window));
  active = window;
  return true;
}

bool DesktopRecord::raise(std::uint64_t window, std::uint64_t above) {
  sent.push_back(fmt::format("raise {} above {}", window, above));
  return true;
}

bool DesktopRecord::move_resize(std::uint64_t window, ScreenRect frame) {
  sent.push_back(fmt::format("move {} to {},{} {}x{}", window, frame.x, frame.y, frame.width, frame.height));
  return true;
}

bool DesktopRecord::key(Key key, bool control, bool shift) {
  // Indexed by the numeric value of Key, so the order must match that enum; a value past the
  // eighth name throws.
  static constexpr std::array<const char*, 8> kNames{"z",         "s",         "c",       "Right",
                                                     "BackSpace", "Page_Down", "Page_Up", "Escape"};
  sent.push_back(std::string("key ") + (control ? "Control+" : "") + (shift ? "Shift+" : "") +
                 kNames.at(static_cast<int>(key)));
  return true;
}

bool DesktopRecord::type(const std::string& text) {
  sent.push_back("type " + text);
  return true;
}

bool DesktopRecord::click(double x, double y) {
  sent.push_back(fmt::format("click {},{}", x, y));
  return true;
}

std::vector<std::uint64_t> DesktopRecord::stacking() {
  // A list the test set wins, even an empty one.
  if (stacked) return *stacked;
  std::vector<std::uint64_t> out;
  for (const auto& w : shown) {
    if (w.mapped && !w.hidden) out.push_back(w.id);
  }
  return out;
}

}  // namespace qb::platform::sim
