#pragma once
// A desktop for tests: windows and the active one as the test sets them, and
// a record of every key, chunk of typed text and click it was asked for.

#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace qb::platform::sim {

class DesktopRecord final : public Desktop {
 public:
  std::vector<DesktopWindow> shown;  // front to back
  std::optional<std::uint64_t> active;
  std::optional<double> idle = 0.0;
  ScreenRect area{0, 0, 1920, 1080};
  // What was sent: "key Control+Shift+z", "type <text>", "click 10,20",
  // "activate 7", "raise 7 above 9", "move 7 to 0,0 800x600".
  std::vector<std::string> sent;

  std::vector<DesktopWindow> windows() override { return shown; }
  std::optional<std::uint64_t> active_window() override { return active; }
  // What the window system stacks, front to back; by default the windows shown.
  std::optional<std::vector<std::uint64_t>> stacked;
  std::vector<std::uint64_t> stacking() override;
  bool keeps_active_window() override { return true; }
  bool activate(std::uint64_t window) override;
  bool raise(std::uint64_t window, std::uint64_t above) override;
  bool move_resize(std::uint64_t window, ScreenRect frame) override;
  std::optional<double> idle_seconds() override { return idle; }
  std::optional<ScreenRect> work_area(double, double) override { return area; }
  bool key(Key key, bool control, bool shift) override;
  bool type(const std::string& text) override;
  bool click(double x, double y) override;
};

}  // namespace qb::platform::sim
