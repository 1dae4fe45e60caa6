#pragma once
// Recognised text in the shape the screen reading works in: a line's centre
// as a fraction of the image height from the bottom, its words' boxes as
// fractions of the image from the bottom-left corner.

#include <string>
#include <vector>

#include "platform/screen_reading.h"

namespace qb::seen {

struct Fraction {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const Fraction&) const = default;
};

struct LineWord {
  std::string text;
  Fraction box;
  bool operator==(const LineWord&) const = default;
};

struct Line {
  double centre = 0;
  std::vector<LineWord> words;
};

// The recogniser's lines of an image of that size, converted once. A word is
// cut at spaces, en dashes and em dashes (the recogniser keeps "dusk—and"
// as one), each piece boxed by the union of its characters' boxes; a piece
// whose key is empty ("...") is left out.
std::vector<Line> lines_of(const std::vector<platform::GlyphLine>& lines, int width, int height);

}  // namespace qb::seen
