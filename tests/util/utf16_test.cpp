// UTF-16 positions over UTF-8 text, as the panel counts and GTK's text widgets do not.
#include "util/utf16.h"

#include <gtest/gtest.h>

namespace qb::util {
namespace {

// "😀 and a café": the emoji is two UTF-16 units and one code point, "é" one of each.
constexpr const char* kText = "\xF0\x9F\x98\x80 and a caf\xC3\xA9";

TEST(Utf16, PositionsAroundAnEmoji) {
  struct Case {
    std::int64_t utf16;
    std::int64_t code_point;
  };
  const Case cases[] = {{0, 0}, {2, 1}, {3, 2}, {12, 11}, {13, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(utf16_to_code_point(kText, c.utf16), c.code_point) << c.utf16;
    EXPECT_EQ(code_point_to_utf16(kText, c.code_point), c.utf16) << c.code_point;
  }
  EXPECT_EQ(utf16_to_code_point(kText, 1), 1) << "inside the pair rounds up past it";
  EXPECT_EQ(utf16_length(kText), 13);
}

TEST(Utf16, ChunksNeverSplitAPair) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  struct Case {
    std::string text;
    std::vector<std::size_t> units;
  };
  const Case cases[] = {
      {std::string(45, 'a'), {20, 20, 5}},
      {std::string(19, 'a') + emoji + "bc", {21, 2}},
      {std::string(20, 'a'), {20}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::size_t> got;
    for (const auto& chunk : utf16_chunks(c.text, 20)) got.push_back(std::size_t(utf16_length(chunk)));
    EXPECT_EQ(got, c.units) << c.text;
  }
}

}  // namespace
}  // namespace qb::util
