// Window capture on X11: the root window's pixels over the window's frame,
// as the screen shows them (what the writer sees, marks of ours included
// only where the overlay lets the page through). Nothing is written to disk.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/screen_reading.h"

namespace qb::platform {

namespace {

struct CloseDisplay {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
struct DestroyImage {
  void operator()(XImage* i) const { XDestroyImage(i); }
};

// Scales one colour channel to 0..255: the mask is shifted down to its lowest set bit, and the
// value is stretched over the mask's largest value. With mask 0xF800 the shift is 11 and bits is
// 31, so pixel 0x8000 gives 16 * 255 / 31 = 131.
int channel(unsigned long pixel, unsigned long mask) {
  // With no bit set, the loop below would never end and the division would be by zero.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  const unsigned long bits = mask >> shift;
  return int(((pixel >> shift) & bits) * 255 / bits);
}

}  // namespace

// Fails with "screen-recording" when no display opens and with "capture" for every later failure;
// each return closes the connection.
std::expected<Image, std::string> capture_window(std::uint64_t window, ScreenRect frame) {
  (void)window;  // read from the screen, so whatever covers the window is read too
  std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
  if (!display) return std::unexpected("screen-recording");
  Display* d = display.get();
  const Window root = DefaultRootWindow(d);
  XWindowAttributes root_attrs{};
  if (!XGetWindowAttributes(d, root, &root_attrs)) return std::unexpected("capture");
  // Edges round outwards so partly covered pixels are kept: x 10.4 with width 20.2 reads columns
  // 10 up to 31. The clamp is needed because the server refuses a rectangle that reaches outside
  // the root window.
  const int left = std::clamp(int(std::floor(frame.x)), 0, root_attrs.width);
  const int top = std::clamp(int(std::floor(frame.y)), 0, root_attrs.height);
  const int right = std::clamp(int(std::ceil(frame.x + frame.width)), 0, root_attrs.width);
  const int bottom = std::clamp(int(std::ceil(frame.y + frame.height)), 0, root_attrs.height);
  // A frame wholly off the screen collapses here: x -50 with width 40 clamps both edges to 0.
  if (right <= left || bottom <= top) return std::unexpected("capture");
  const auto width = unsigned(right - left);
  const auto height = unsigned(bottom - top);
  std::unique_ptr<XImage, DestroyImage> shot(XGetImage(d, root, left, top, width, height, AllPlanes, ZPixmap));
  if (!shot) return std::unexpected("capture");
  Image image{int(width), int(height), {}};
  image.rgb.resize(std::size_t(width) * height * 3);
  auto* out = image.rgb.data();
  // In this layout each pixel lies in memory as blue, green, red and an unused byte, so bytes can
  // be copied without a call per pixel.
  const bool fast = shot->bits_per_pixel == 32 && shot->red_mask == 0xff0000 && shot->green_mask == 0xff00 &&
                    shot->blue_mask == 0xff && shot->byte_order == LSBFirst;
  for (unsigned y = 0; y < height; ++y) {
    if (fast) {
      // Rows are found by bytes_per_line, since a row may be padded.
      const auto* row = reinterpret_cast<const std::uint8_t*>(shot->data + std::ptrdiff_t(y) * shot->bytes_per_line);
      for (unsigned x = 0; x < width; ++x, out += 3) {
        out[0] = row[x * 4 + 2];
        out[1] = row[x * 4 + 1];
        out[2] = row[x * 4];
      }
      continue;
    }
    for (unsigned x = 0; x < width; ++x, out += 3) {
      const unsigned long pixel = XGetPixel(shot.get(), int(x), int(y));
      out[0] = std::uint8_t(channel(pixel, shot->red_mask));
      out[1] = std::uint8_t(channel(pixel, shot->green_mask));
      out[2] = std::uint8_t(channel(pixel, shot->blue_mask));
    }
  }
  return image;
}

}  // namespace qb::platform
