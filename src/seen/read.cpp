// The screen reading's steps, in the order a reading takes them.
#include "seen/read.h"

#include <algorithm>
#include <cmath>
#include <compare>

#include "seen/key.h"

namespace qb::seen {

namespace {

// Turns a window's view into placed words: read captures the window, cuts out the view, narrows it
// to the white page, plans strips, and has each strip magnified and recognised before the words
// are sorted. The steps work in the capture's pixels; only when a word is stored do the scale and
// the frame's origin turn its box into screen coordinates. Strips overlap so that a line cut by
// one edge can be whole in the next, and a line is taken only where its centre falls in the
// strip's low to high range.
constexpr int kSmallestView = 20;
constexpr int kWhite = 245;
constexpr int kNarrowestPage = 100;
constexpr double kStripPoints = 520;
constexpr double kOverlapPoints = 40;
constexpr double kPixelsPerPointRead = 2;

// Negative values become 0, so a view that starts left of or above the frame is cut from the
// image's edge.
int truncated(double v) { return v <= 0 ? 0 : int(v); }

bool white_at(const Image& image, int x, int y) {
  // There is no bounds check here: x and y must lie inside the image.
  const auto* p = &image.rgb[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3];
  return p[0] > kWhite && p[1] > kWhite && p[2] > kWhite;
}

}  // namespace

const Eyes& screen_eyes() {
  // Built once, so every caller shares the same mutex and their readings take turns.
  static const Eyes eyes{
      .capture = platform::capture_window,
      .recognise = [](const Image& strip) -> std::optional<std::vector<Line>> {
        auto lines = platform::recognise_lines(strip);
        if (!lines) return std::nullopt;
        return lines_of(*lines, strip.width, strip.height);
      },
  };
  return eyes;
}

void warm() { platform::warm_recogniser(); }

std::optional<Crop> crop_of(int image_width, int image_height, double scale, ScreenRect frame, ScreenRect view) {
  Crop c;
  // Left is held to the image before the width is, so the room left over is never negative. In an
  // image 800 wide at scale 2, a view 100 points in and 400 wide gives left 200 and width 600.
  c.left = std::min(truncated((view.x - frame.x) * scale), image_width);
  c.top = std::min(truncated((view.y - frame.y) * scale), image_height);
  c.width = std::min(truncated(view.width * scale), image_width - c.left);
  c.height = std::min(truncated(view.height * scale), image_height - c.top);
  if (c.width < kSmallestView || c.height < kSmallestView) return std::nullopt;
  return c;
}

Crop narrowed_to_page(const Image& image, Crop crop) {
  std::optional<int> left, right;
  for (const double at : {0.25, 0.5, 0.75}) {
    const int y = crop.top + truncated(crop.height * at);
    for (int x = crop.left; x < crop.left + crop.width; ++x) {
      // Only the outermost white pixels matter, so dark text between them does not narrow the
      // page.
      if (!white_at(image, x, y)) continue;
      left = std::min(left.value_or(x), x);
      right = std::max(right.value_or(x + 1), x + 1);
    }
  }
  if (left && right && *left <= *right && *right - *left > kNarrowestPage) {
    crop.left = *left;
    crop.width = *right - *left;
  }
  return crop;
}

StripPlan plan_strips(const Crop& crop, double scale) {
  StripPlan plan;
  // The strip always comes out longer than the overlap, even at a tiny scale, so the loop below
  // moves forward and ends.
  plan.strip = std::max(1, truncated(kStripPoints * scale));
  plan.overlap = truncated(kOverlapPoints * scale);
  // Brings a capture of 1 pixel per point up to 2; at scale 2 or more the image keeps its size.
  plan.magnification = std::max(1.0, kPixelsPerPointRead / scale);
  const int bottom = crop.top + crop.height;
  for (int t = crop.top;; t += plan.strip - plan.overlap) {
    const int h = std::min(plan.strip, bottom - t);
    const bool first = t == crop.top;
    const bool last = t + h >= bottom;
    // Neighbours meet in the middle of their overlap. At scale 1 a crop 1000 high gives strips at
    // 0 and 480, both 520 high; the first counts depths below 500, the second those from 20, which
    // is again row 500.
    plan.strips.push_back(Strip{t, h, first ? 0.0 : plan.overlap / 2.0, last ? double(h) : h - plan.overlap / 2.0});
    if (last) break;
  }
  return plan;
}

Image magnified(const Image& image, const Crop& crop, const Strip& strip, double magnification) {
  Image out;
  out.width = std::max(1, truncated(magnification * crop.width));
  out.height = std::max(1, truncated(magnification * strip.height));
  out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
  // Clamping repeats the edge pixels, so sampling just outside neither leaves the buffer nor mixes
  // in what lies beyond the crop or strip.
  const auto at = [&](int x, int y, int c) {
    x = std::clamp(x, crop.left, crop.left + crop.width - 1);
    y = std::clamp(y, strip.top, strip.top + strip.height - 1);
    return double(image.rgb[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3 + std::size_t(c)]);
  };
  for (int y = 0; y < out.height; ++y) {
    // The halves line up pixel centres: at magnification 2, rows 0 and 1 sample at -0.25 and 0.25
    // from the strip's top.
    const double sy = (y + 0.5) / magnification - 0.5 + strip.top;
    const int y0 = int(std::floor(sy));
    const double fy = sy - y0;
    for (int x = 0; x < out.width; ++x) {
      const double sx = (x + 0.5) / magnification - 0.5 + crop.left;
      const int x0 = int(std::floor(sx));
      const double fx = sx - x0;
      for (int c = 0; c < 3; ++c) {
        const double top = at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx;
        const double bottom = at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx;
        out.rgb[(std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 3 + std::size_t(c)] =
            std::uint8_t(std::lround(top * (1 - fy) + bottom * fy));
      }
    }
  }
  return out;
}

void reading_order(std::vector<SeenWord>& words) {
  // strong_order is a total order over all doubles, as the sort requires of its comparison.
  std::ranges::stable_sort(
      words, [](const SeenWord& a, const SeenWord& b) { return std::is_lt(std::strong_order(a.rect.y, b.rect.y)); });
  std::vector<SeenWord> ordered;
  ordered.reserve(words.size());
  for (std::size_t first = 0; first < words.size();) {
    const auto& head = words[first].rect;
    std::size_t end = first + 1;
    while (end < words.size()) {
      const auto& r = words[end].rect;
      // Measured from the line's first word, not the previous one, so small steps down cannot
      // chain two lines together. With heights of 20 and a first top at 100, 109 stays and 110
      // starts a new line.
      if (r.y - head.y >= std::min(r.height, head.height) / 2) break;
      ++end;
    }
    const auto from = ordered.size();
    ordered.insert(ordered.end(), words.begin() + std::ptrdiff_t(first), words.begin() + std::ptrdiff_t(end));
    std::stable_sort(ordered.begin() + std::ptrdiff_t(from), ordered.end(), [](const SeenWord& a, const SeenWord& b) {
      return std::is_lt(std::strong_order(a.rect.x, b.rect.x));
    });
    first = end;
  }
  words = std::move(ordered);
}

std::expected<std::vector<SeenWord>, std::string> read(const Eyes& eyes, std::uint64_t window, ScreenRect frame,
                                                       ScreenRect view) {
  std::unique_lock<std::mutex> turn;
  // Taken before the capture and held until return; a null mutex means no waiting.
  if (eyes.one_at_a_time) turn = std::unique_lock(*eyes.one_at_a_time);
  auto shot = eyes.capture(window, frame);
  if (!shot) return std::unexpected(shot.error());
  const double scale = shot->width / std::max(1.0, frame.width);
  auto crop = crop_of(shot->width, shot->height, scale, frame, view);
  if (!crop) return std::unexpected("view");
  crop = narrowed_to_page(*shot, *crop);
  const auto plan = plan_strips(*crop, scale);

  std::vector<SeenWord> words;
  for (const auto& strip : plan.strips) {
    const auto lines = eyes.recognise(magnified(*shot, *crop, strip, plan.magnification));
    if (!lines) return std::unexpected("recognise");
    for (const auto& line : *lines) {
      // The centre is a fraction from the bottom, so it is turned round into pixels from the
      // strip's top. The range is half-open, so a centre on the shared boundary is not taken
      // twice.
      const double depth = (1 - line.centre) * strip.height;
      if (depth < strip.low || depth >= strip.high) continue;
      for (const auto& word : line.words) {
        auto k = key(word.text);
        if (k.empty()) continue;
        const auto& b = word.box;
        // Boxes are fractions of the strip, so the magnification needs no undoing. With crop left
        // 200 and width 600, scale 2 and frame x 50, a box x of 0.5 lands at (300 + 200) / 2 + 50
        // = 300.
        words.push_back(
            SeenWord{std::move(k), ScreenRect{(b.x * crop->width + crop->left) / scale + frame.x,
                                              ((1 - b.y - b.height) * strip.height + strip.top) / scale + frame.y,
                                              b.width * crop->width / scale, b.height * strip.height / scale}});
      }
    }
  }
  reading_order(words);
  return words;
}

}  // namespace qb::seen
