// From the recogniser's glyph boxes to the reading's lines and words.
#include "seen/recognised.h"

#include <algorithm>
#include <optional>

#include "seen/key.h"

namespace qb::seen {

namespace {

// Converts recognised glyph boxes in pixels from the top-left into words boxed in fractions from
// the bottom-left. lines_of walks each word's glyphs, growing a text and a joined box, and stores
// the piece at each cut and at the word's end. Lines left without words are still passed on.
bool cuts_words(const std::string& glyph) { return glyph == " " || glyph == "\u2013" || glyph == "\u2014"; }

platform::PixelBox joined(const platform::PixelBox& a, const platform::PixelBox& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Fraction fraction_of(const platform::PixelBox& b, double width, double height) {
  // The lower edge becomes y: in an image 100 high, a box whose bottom is at row 30 gets 0.7.
  return Fraction{b.left / width, (height - b.bottom) / height, (b.right - b.left) / width,
                  (b.bottom - b.top) / height};
}

}  // namespace

std::vector<Line> lines_of(const std::vector<platform::GlyphLine>& lines, int width, int height) {
  std::vector<Line> out;
  if (width <= 0 || height <= 0) return out;
  const double w = width, h = height;
  for (const auto& line : lines) {
    Line converted{(h - (line.box.top + line.box.bottom) / 2.0) / h, {}};
    for (const auto& word : line.words) {
      std::string text;
      std::optional<platform::PixelBox> box;
      const auto finish = [&] {
        // The box is unset when a cut comes first or follows another, so no empty piece is stored.
        if (box && !key(text).empty()) converted.words.push_back(LineWord{text, fraction_of(*box, w, h)});
        text.clear();
        box.reset();
      };
      for (const auto& glyph : word) {
        if (cuts_words(glyph.text)) {
          finish();
          continue;
        }
        text += glyph.text;
        box = box ? joined(*box, glyph.box) : glyph.box;
      }
      finish();
    }
    out.push_back(std::move(converted));
  }
  return out;
}

}  // namespace qb::seen
