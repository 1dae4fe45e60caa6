#pragma once
// The matching key of a piece of text: what is left of it for comparing a
// word read off the screen, or a word of the book, with another.

#include <string>
#include <string_view>
#include <vector>

namespace qb::seen {

// Only the text's alphabetic and numeric characters, each replaced by its
// full lower-case mapping on its own (so a capital sigma is always "σ").
// "Writer's" keys "writers", "well-known" "wellknown", "..." the empty text.
std::string key(std::string_view text);

// The keys of the text's pieces between white space (Unicode's White_Space),
// in order, empty keys left out.
std::vector<std::string> word_keys(std::string_view text);

}  // namespace qb::seen
