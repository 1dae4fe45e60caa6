#pragma once
// The desktop's windows and input as another program sees them: every
// top-level window front to back, which one is active, raising and moving
// them, the time since the writer last touched keyboard or mouse, and keys,
// typed text and clicks sent to the active window.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.h"

namespace qb::platform {

// The keys the program presses in other programs.
enum class Key { z, s, c, right, backspace, page_down, page_up, escape };

struct DesktopWindow {
  std::uint64_t id = 0;  // the window system's number for the window
  int pid = 0;           // 0 when the window does not say
  std::string title;
  ScreenRect frame;   // in root coordinates, the frame included
  ScreenRect client;  // the program's own area inside the frame; zero when not known
  bool mapped = true;
  bool hidden = false;  // minimised or otherwise hidden
  bool fullscreen = false;
  bool maximised = false;
  bool normal = true;  // a normal window or a dialog, not a dock, menu or the like
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Every top-level window, front to back.
  virtual std::vector<DesktopWindow> windows() = 0;
  virtual std::optional<std::uint64_t> active_window() = 0;
  // Every top-level window shown, as the window system stacks them, front to
  // back: a program's window by its own number (not its frame's), and
  // windows the window manager does not manage (menus, overlays) too.
  virtual std::vector<std::uint64_t> stacking() = 0;
  // Whether the desktop says which window is active (an X11 window manager
  // that keeps the active window does; a Wayland session does not).
  virtual bool keeps_active_window() = 0;
  // Asks the window manager to activate the window.
  virtual bool activate(std::uint64_t window) = 0;
  // Raises the window above `above` (another window of its program), or to
  // the top when `above` is 0.
  virtual bool raise(std::uint64_t window, std::uint64_t above) = 0;
  // Moves the window and sizes it so its frame, borders included, is `frame`.
  virtual bool move_resize(std::uint64_t window, ScreenRect frame) = 0;
  // Seconds since the last keyboard or mouse input.
  virtual std::optional<double> idle_seconds() = 0;
  // The usable area of the monitor holding the point.
  virtual std::optional<ScreenRect> work_area(double x, double y) = 0;

  // Input goes to whichever window has the focus. The modifiers are held
  // while the key is pressed.
  virtual bool key(Key key, bool control, bool shift) = 0;
  // Types text as it stands (the caller cuts it into chunks).
  virtual bool type(const std::string& text) = 0;
  // Moves the pointer to the point and clicks the first button there.
  virtual bool click(double x, double y) = 0;
};

// The desktop of this session's display; none without one.
std::shared_ptr<Desktop> session_desktop();

}  // namespace qb::platform
