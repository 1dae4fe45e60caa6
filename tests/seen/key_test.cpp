// Matching keys of words, worked out from Unicode's tables by hand.
#include "seen/key.h"

#include <gtest/gtest.h>

namespace qb::seen {
namespace {

TEST(SeenKey, KeepsLettersAndDigitsLowerCased) {
  struct Case {
    const char* text;
    const char* key;
  };
  const Case cases[] = {
      {"writer's", "writers"},
      {"Writer\u2019s", "writers"},
      {"well-known", "wellknown"},
      {"...", ""},
      {"\u2014", ""},
      {"Chapter 12:", "chapter12"},
      // The vowel signs (U+093F, U+093E) are marks, yet alphabetic.
      {"\u0915\u093F\u0924\u093E\u092C", "\u0915\u093F\u0924\u093E\u092C"},
      // Each capital sigma on its own: never the final form.
      {"\u039F\u0394\u03A5\u03A3\u03A3\u0395\u03A5\u03A3", "\u03BF\u03B4\u03C5\u03C3\u03C3\u03B5\u03C5\u03C3"},
      // The full mapping of a dotted capital I is two characters.
      {"\u0130stanbul", "i\u0307stanbul"},
      {"\xff"
       "ab",
       "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(key(c.text), c.key) << c.text;
}

TEST(SeenKey, WordKeysSplitAtWhiteSpaceAndDropEmptyKeys) {
  EXPECT_EQ(word_keys("  The cat\u00A0sat \u2014 on\tthe MAT. "),
            (std::vector<std::string>{"the", "cat", "sat", "on", "the", "mat"}));
  EXPECT_TRUE(word_keys("... - !").empty());
}

}  // namespace
}  // namespace qb::seen
