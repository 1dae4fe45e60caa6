#pragma once
// Reading the words of a window's document view off the screen: the window
// captured, the view cut out and narrowed to its white page, read by the
// recogniser in overlapping strips, and every word given back with its key
// and its place on screen, in reading order.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_reading.h"
#include "seen/recognised.h"
#include "seen/seen_word.h"

namespace qb::seen {

using platform::Image;
using platform::ScreenRect;

// How a reading sees: the capture and the recogniser, each replaceable in tests.
struct Eyes {
  std::function<std::expected<Image, std::string>(std::uint64_t window, ScreenRect frame)> capture;
  std::function<std::optional<std::vector<Line>>(const Image& strip)> recognise;
  // Held for a whole reading, so two readings run one after the other.
  std::shared_ptr<std::mutex> one_at_a_time = std::make_shared<std::mutex>();
};

// The screen and the process's recogniser, with the process's one reading lock.
const Eyes& screen_eyes();

// Errors: "screen-recording" (no screen to read), "capture", "view" (the
// view is under 20 pixels wide or high inside the window), "recognise".
std::expected<std::vector<SeenWord>, std::string> read(const Eyes& eyes, std::uint64_t window, ScreenRect frame,
                                                       ScreenRect view);

// Builds the recogniser, so the first reading does not wait for it.
void warm();

// ---- the steps, for tests ----

// A part of the captured image, in pixels.
struct Crop {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Crop&) const = default;
};

// The view inside the image; none when under 20 pixels wide or high.
std::optional<Crop> crop_of(int image_width, int image_height, double scale, ScreenRect frame, ScreenRect view);

// The crop's columns narrowed to the white page, when three rows show one
// wider than 100 pixels; the crop as it is otherwise (a dark page).
Crop narrowed_to_page(const Image& image, Crop crop);

struct Strip {
  int top = 0;  // in the image's pixels
  int height = 0;
  double low = 0;  // a line's centre counts when low <= its depth in the strip < high
  double high = 0;
  bool operator==(const Strip&) const = default;
};

struct StripPlan {
  int strip = 0;    // pixels: 520 points
  int overlap = 0;  // pixels: 40 points
  double magnification = 1;
  std::vector<Strip> strips;
};

StripPlan plan_strips(const Crop& crop, double scale);

// The crop's columns and the strip's rows, scaled by the magnification with
// bilinear filtering.
Image magnified(const Image& image, const Crop& crop, const Strip& strip, double magnification);

// Reading order: words grouped into lines (a word starts a new line when its
// top is at least half the smaller height below the line's first word's),
// lines top to bottom, each left to right.
void reading_order(std::vector<SeenWord>& words);

}  // namespace qb::seen
