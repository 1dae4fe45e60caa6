#pragma once
// Counting UTF-8 text in UTF-16 code units, the unit the panel's strings and
// the editors' text positions use, and turning such positions into code
// points for programs that count characters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qb::util {

// The code points of valid UTF-8 text; an invalid byte counts as U+FFFD.
std::u32string code_points(std::string_view utf8);
std::string utf8_of(std::u32string_view points);

// UTF-16 units of the text.
std::int64_t utf16_length(std::string_view utf8);

// The code point index at a UTF-16 offset; an offset inside a surrogate pair
// rounds up past the pair, and one past the end stays past the end.
std::int64_t utf16_to_code_point(std::string_view utf8, std::int64_t utf16_offset);
// The UTF-16 offset of a code point index.
std::int64_t code_point_to_utf16(std::string_view utf8, std::int64_t code_point);

// The text between two UTF-16 offsets (each clamped to the text; an end
// below 0 means the end of the text).
std::string utf16_slice(std::string_view utf8, std::int64_t start, std::int64_t end);

// The text cut into pieces of at most `units` UTF-16 units each, a piece
// running one unit over rather than splitting a surrogate pair.
std::vector<std::string> utf16_chunks(std::string_view utf8, std::int64_t units);

}  // namespace qb::util
