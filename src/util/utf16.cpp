// UTF-16 unit counts and positions over UTF-8 text.
#include "util/utf16.h"

#include <algorithm>

namespace qb::util {

namespace {

// Decodes one code point at `at`, moving it past; invalid bytes give U+FFFD.
char32_t next_point(std::string_view s, std::size_t& at) {
  // Plain char may be signed; the comparisons and masks below need values from 0 to 255.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  int extra = 0;
  char32_t point = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    point = lead & 0x07;
  } else {
    ++at;
    return U'\uFFFD';
  }
  for (int i = 1; i <= extra; ++i) {
    // A broken or cut-off sequence uses up its lead byte only, so decoding picks up again at the
    // next byte: E2 82 41 gives U+FFFD, U+FFFD and "A".
    if (at + i >= s.size() || (byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return U'\uFFFD';
    }
    // Each following byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  at += extra + 1;
  return point;
}

int units_of(char32_t point) { return point >= 0x10000 ? 2 : 1; }

}  // namespace

std::u32string code_points(std::string_view utf8) {
  std::u32string out;
  for (std::size_t at = 0; at < utf8.size();) out.push_back(next_point(utf8, at));
  return out;
}

// Bytes that code_points replaced come back as the encoding of U+FFFD, so invalid text does not
// survive the round trip.
std::string utf8_of(std::u32string_view points) {
  std::string out;
  for (char32_t p : points) {
    if (p < 0x80) {
      out.push_back(static_cast<char>(p));
    } else if (p < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (p >> 6)));
      out.push_back(static_cast<char>(0x80 | (p & 0x3F)));
    } else if (p < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (p >> 12)));
      out.push_back(static_cast<char>(0x80 | ((p >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (p & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (p >> 18)));
      out.push_back(static_cast<char>(0x80 | ((p >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((p >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (p & 0x3F)));
    }
  }
  return out;
}

std::int64_t utf16_length(std::string_view utf8) {
  std::int64_t units = 0;
  for (char32_t p : code_points(utf8)) units += units_of(p);
  return units;
}

std::int64_t utf16_to_code_point(std::string_view utf8, std::int64_t utf16_offset) {
  std::int64_t units = 0;
  std::int64_t index = 0;
  for (char32_t p : code_points(utf8)) {
    // In "a😀b" the points start at units 0, 1 and 3, so offset 2, inside the pair, gives index 2,
    // the "b".
    if (units >= utf16_offset) return index;
    units += units_of(p);
    ++index;
  }
  // What lies past the end counts one to one: offset 5 in "ab" gives 5, so callers that index must
  // clamp.
  return index + (utf16_offset > units ? utf16_offset - units : 0);
}

std::int64_t code_point_to_utf16(std::string_view utf8, std::int64_t code_point) {
  std::int64_t units = 0;
  std::int64_t index = 0;
  for (char32_t p : code_points(utf8)) {
    if (index >= code_point) return units;
    units += units_of(p);
    ++index;
  }
  return units + (code_point > index ? code_point - index : 0);
}

std::string utf16_slice(std::string_view utf8, std::int64_t start, std::int64_t end) {
  const auto points = code_points(utf8);
  const auto size = static_cast<std::int64_t>(points.size());
  // Rounding up works on both ends: in "a😀b" a start of 2 leaves the emoji out, while an end of 2
  // takes it in.
  const auto from = std::min(utf16_to_code_point(utf8, std::max<std::int64_t>(start, 0)), size);
  const auto to = end < 0 ? size : std::min(utf16_to_code_point(utf8, end), size);
  // Also keeps `to - from` from going negative and turning into a huge unsigned count.
  if (from >= to) return {};
  return utf8_of(std::u32string_view(points).substr(from, to - from));
}

std::vector<std::string> utf16_chunks(std::string_view utf8, std::int64_t units) {
  std::vector<std::string> chunks;
  std::u32string piece;
  std::int64_t in_piece = 0;
  for (char32_t p : code_points(utf8)) {
    // Checked before the point is added, which lets a pair run over: "a😀b" in pieces of 2 gives
    // "a😀" and "b". `units` must be above 0, or an empty piece comes out first.
    if (in_piece >= units) {
      chunks.push_back(utf8_of(piece));
      piece.clear();
      in_piece = 0;
    }
    piece.push_back(p);
    in_piece += units_of(p);
  }
  if (!piece.empty()) chunks.push_back(utf8_of(piece));
  return chunks;
}

}  // namespace qb::util
