#pragma once
// Reading another program's window off the screen: an image of the window's
// rectangle as the screen shows it, and the text lines a recogniser finds
// in an image, each with its words and their letters' boxes.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.h"

namespace qb::platform {

// Pixels, 3 bytes each (red, green, blue), rows packed, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// A box in an image's pixels, from its top-left corner.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;   // one past the last column
  int bottom = 0;  // one past the last row
  bool operator==(const PixelBox&) const = default;
};

// One character as recognised, and its box.
struct Glyph {
  std::string text;
  PixelBox box;
};

// A line of text: its box and its words (no spaces inside), each a run of glyphs.
struct GlyphLine {
  PixelBox box;
  std::vector<std::vector<Glyph>> words;
};

// The screen's pixels under the window's frame (screen points, one pixel a
// point unless the desktop is scaled). Errors: "screen-recording" (there is
// no screen to read here: no X11 display), "capture".
std::expected<Image, std::string> capture_window(std::uint64_t window, ScreenRect frame);

// The text lines in the image, top to bottom; none when the recogniser
// failed. One recogniser serves the process; the first call builds it.
std::optional<std::vector<GlyphLine>> recognise_lines(const Image& image);

// Builds the process's recogniser now, unless it is built.
void warm_recogniser();

}  // namespace qb::platform
