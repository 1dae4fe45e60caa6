#pragma once
// The drawing messages the follow thread sends to the overlay over the
// editor's text, and the colour rule they are painted with.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/accessibility.h"

namespace qb::editor_marks {

using platform::ScreenRect;

// A rectangle to mark and its colour ("#rrggbb").
struct ColoredRect {
  ScreenRect rect;
  std::string color;
  bool operator==(const ColoredRect&) const = default;
};

struct Draw {
  // Places the overlay and adds marks to it. Rectangles are in the marks
  // area's coordinates: origin at the area's top-left corner, y downwards.
  struct Show {
    // The editor's document window to stay directly above while the editor
    // is not in front; none when unknown.
    std::optional<std::uint64_t> above;
    std::vector<ColoredRect> marks;
    // Present: replaces every bar drawn before (empty removes them).
    std::optional<std::vector<ColoredRect>> bars;
    ScreenRect frame;  // the overlay window, in screen points
    ScreenRect area;   // the marks area, in screen points
    bool front = false;
    bool reorder = false;
    bool clear = false;
    bool operator==(const Show&) const = default;
  };
  // Takes the overlay off the screen; its marks stay for the next Show.
  struct Hide {
    bool operator==(const Hide&) const = default;
  };
  // Removes every mark and bar.
  struct Clear {
    bool operator==(const Clear&) const = default;
  };

  std::variant<Show, Hide, Clear> what;
  bool operator==(const Draw&) const = default;
};

struct Rgb {
  double red = 0;
  double green = 0;
  double blue = 0;
  bool operator==(const Rgb&) const = default;
};

// "#rrggbb" (white space around and any number of leading "#" allowed) as
// components in 0..1; anything else is amber.
Rgb rgb(std::string_view color);

}  // namespace qb::editor_marks
