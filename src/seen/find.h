#pragma once
// Finding the words the program wants among the words read off the screen:
// a span of a paragraph described as its words and their neighbours (all as
// keys), the best matching run of read words allowing for misread letters,
// and that run's rectangles, one per line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seen/seen_word.h"

namespace qb::seen {

// A word of a text: [start, end) in UTF-16 units, and its text as written.
struct TextWord {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::string text;
  bool operator==(const TextWord&) const = default;
};

// Runs of characters other than white space and the en and em dashes,
// those with an empty key left out.
std::vector<TextWord> words_at(std::string_view text);

struct Want {
  std::vector<std::string> before;  // up to 4 keys just before, in text order
  std::vector<std::string> words;   // the wanted keys, at least one
  std::vector<std::string> after;   // up to 4 keys just after
  bool near = false;                // no word overlaps the span: the words beside it are wanted
  bool operator==(const Want&) const = default;
};

// The words a span [start, start + len) of the text covers (a span of no
// length covers the unit at start), else those within 2 units beside it.
std::optional<Want> want(std::string_view text, std::int64_t start, std::int64_t len);

struct WantFrom {
  Want want;
  std::int64_t first = 0;  // the first covered word's start
  std::int64_t end = 0;    // the last covered word's end
  bool operator==(const WantFrom&) const = default;
};

// As want, only when some word overlaps the span, with where those words lie.
std::optional<WantFrom> want_from(std::string_view text, std::int64_t start, std::int64_t len);

// Whether two keys are one word misread: equal, or within 1 edit (the
// shorter 4 to 7 characters long) or 2 (8 or more); shorter than 4: equal only.
bool alike(std::string_view a, std::string_view b);

// The run [first, end) of read keys that matches the wanted words best by
// their context; none when nothing matches, two places match as well, or a
// short run's context agrees too little.
struct Run {
  std::size_t first = 0;
  std::size_t end = 0;
  bool operator==(const Run&) const = default;
};
std::optional<Run> find(const std::vector<std::string>& keys, const Want& want);

// The run's rectangles, one per line, in reading order.
std::vector<platform::ScreenRect> boxes(const std::vector<SeenWord>& words, std::size_t first, std::size_t end);

}  // namespace qb::seen
