#pragma once
// A window of our own over another program's window, for drawing marks on
// its text: it never takes the focus, lets every click and scroll through to
// the window beneath, and shows on every desktop. Its calls are made on the
// main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/accessibility.h"

namespace qb::platform {

// One rectangle to paint, in the window's own coordinates (points, origin
// at its top-left corner), with its colour's components in 0..1.
struct OverlayBox {
  ScreenRect rect;
  double red = 0;
  double green = 0;
  double blue = 0;
  bool operator==(const OverlayBox&) const = default;
};

// Everything the window shows: marks, and bars above them.
struct OverlayPicture {
  std::vector<OverlayBox> marks;
  std::vector<OverlayBox> bars;
  bool operator==(const OverlayPicture&) const = default;
};

class OverlayWindow {
 public:
  virtual ~OverlayWindow() = default;

  // The window system's number for the window.
  virtual std::uint64_t number() = 0;
  // Moves and sizes the window to the frame (screen points) and shows it.
  virtual void place(const ScreenRect& frame) = 0;
  // Shows this picture in place of the last one, in one redraw.
  virtual void paint(const OverlayPicture& picture) = 0;
  virtual void hide() = 0;
  // Above every other window.
  virtual void keep_in_front() = 0;
  // Directly above that window (a top-level window's number), below the
  // windows in front of it.
  virtual void put_above(std::uint64_t window) = 0;
  // To the top of the stack once, as any window raised.
  virtual void raise() = 0;
};

// The desktop's overlay window, built now; none without a display.
std::unique_ptr<OverlayWindow> make_overlay_window();

// Carries work to the main thread, in the order posted; `on_main` tells
// the work whether it did land there.
void post_to_main(std::function<void(bool on_main)> work);

}  // namespace qb::platform
