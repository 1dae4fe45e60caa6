#pragma once
// The desktop on X11: EWMH window lists and requests to the window manager,
// XTest for keys, typing and clicks, MIT-SCREEN-SAVER for idle time. It keeps
// an X connection of its own under a lock, apart from GDK's, which belongs
// to the main thread.

#include <mutex>
#include <string>

#include "platform/desktop.h"

using Display = struct _XDisplay;

namespace qb::platform::x11 {

class X11Desktop final : public Desktop {
 public:
  // The display named as XOpenDisplay takes it (empty: $DISPLAY).
  explicit X11Desktop(std::string display_name = {});
  ~X11Desktop() override;

  std::vector<DesktopWindow> windows() override;
  std::optional<std::uint64_t> active_window() override;
  std::vector<std::uint64_t> stacking() override;
  bool keeps_active_window() override;
  bool activate(std::uint64_t window) override;
  bool raise(std::uint64_t window, std::uint64_t above) override;
  bool move_resize(std::uint64_t window, ScreenRect frame) override;
  std::optional<double> idle_seconds() override;
  std::optional<ScreenRect> work_area(double x, double y) override;
  bool key(Key key, bool control, bool shift) override;
  bool type(const std::string& text) override;
  bool click(double x, double y) override;

 private:
  Display* display();  // with mutex_ held
  unsigned long server_time();
  bool send_to_root(unsigned long window, const char* message, const long (&data)[5]);

  std::string display_name_;
  std::mutex mutex_;
  Display* display_ = nullptr;
  unsigned long time_window_ = 0;
};

}  // namespace qb::platform::x11
