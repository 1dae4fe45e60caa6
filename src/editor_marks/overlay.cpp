// The overlay's state on the main thread and how each drawing message changes it.
#include "editor_marks/overlay.h"

#include <cctype>

namespace qb::editor_marks {

namespace {

// Applies drawing messages to one overlay window. draw posts each message to the main thread,
// where apply hands a Show to show: it builds the window if there is none, updates the kept boxes,
// paints, and then orders the window. A Hide hides the window and forgets its ordering; the
// remaining kind empties both lists and repaints. Boxes are kept in the marks area's coordinates
// and shifted only in paint, so the area can move within the window without the boxes being
// changed.
constexpr Rgb kAmber{0.96, 0.65, 0.14};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

std::string_view trim(std::string_view text) {
  // The cast matters: isspace is undefined for a negative char, which a byte above 0x7F can be.
  // hex_digit casts for tolower for the same reason.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

platform::OverlayBox box(const ScreenRect& rect, const std::string& color) {
  const auto c = rgb(color);
  return platform::OverlayBox{rect, c.red, c.green, c.blue};
}

}  // namespace

Rgb rgb(std::string_view color) {
  auto digits = trim(color);
  while (digits.starts_with('#')) digits.remove_prefix(1);
  // Anything but six hex digits falls back to amber, so "#fff" and an empty string are drawn in
  // amber too.
  if (digits.size() != 6) return kAmber;
  double parts[3];
  for (int i = 0; i < 3; ++i) {
    const int high = hex_digit(digits[2 * i]), low = hex_digit(digits[2 * i + 1]);
    if (high < 0 || low < 0) return kAmber;
    // "#FF8000" gives 255/255 = 1.0, then (8 * 16 + 0) / 255 = about 0.5, then 0.
    parts[i] = (high * 16 + low) / 255.0;
  }
  return Rgb{parts[0], parts[1], parts[2]};
}

std::atomic<std::uint64_t>& overlay_number() {
  static std::atomic<std::uint64_t> number{0};
  return number;
}

void Overlay::apply(const Draw& draw) {
  if (const auto* show_message = std::get_if<Draw::Show>(&draw.what)) {
    show(*show_message);
    return;
  }
  if (!window_) return;  // nothing shown yet: nothing to hide or clear
  if (std::holds_alternative<Draw::Hide>(draw.what)) {
    window_->hide();
    // Forgetting the order makes the next Show order the window again, even with the same front
    // and above.
    ordered_.reset();
    return;
  }
  marks_.clear();
  bars_.clear();
  paint();
}

void Overlay::show(const Draw::Show& show) {
  if (!window_) {
    window_ = make_window_();
    // A failed build leaves window_ null and drops this message; the next Show tries to build
    // again.
    if (!window_) return;
    ordered_.reset();
  }
  if (show.clear) {
    marks_.clear();
    bars_.clear();
  }
  overlay_number().store(window_->number());
  if (show.reorder) ordered_.reset();

  window_->place(show.frame);
  // With the frame at x 100 and the area at x 140 this is 40, so a box kept at x 10 is painted at
  // x 50.
  area_x_ = show.area.x - show.frame.x;
  area_y_ = show.area.y - show.frame.y;
  // Marks add up from one Show to the next unless clear is set, while bars are replaced whole when
  // sent and otherwise stay.
  for (const auto& mark : show.marks) marks_.push_back(box(mark.rect, mark.color));
  if (show.bars) {
    bars_.clear();
    for (const auto& bar : *show.bars) {
      // A bar stands out one point beyond its text on every side.
      const auto& r = bar.rect;
      bars_.push_back(box(ScreenRect{r.x - 1, r.y - 1, r.width + 2, r.height + 2}, bar.color));
    }
  }
  paint();

  const Order order{show.front, show.above};
  if (ordered_ == order) return;
  ordered_ = order;
  // front wins when both are set. With neither, the window is just raised.
  if (show.front) {
    window_->keep_in_front();
  } else if (show.above) {
    window_->put_above(*show.above);
  } else {
    window_->raise();
  }
}

void Overlay::paint() {
  platform::OverlayPicture picture;
  const auto moved = [&](platform::OverlayBox b) {
    b.rect.x += area_x_;
    b.rect.y += area_y_;
    return b;
  };
  for (const auto& mark : marks_) picture.marks.push_back(moved(mark));
  for (const auto& bar : bars_) picture.bars.push_back(moved(bar));
  window_->paint(picture);
}

void draw(Draw message) {
  platform::post_to_main([message = std::move(message)](bool on_main) {
    if (!on_main) return;
    // The overlay lives on the main thread only, for the whole run.
    thread_local Overlay overlay(platform::make_overlay_window);
    overlay.apply(message);
  });
}

}  // namespace qb::editor_marks
