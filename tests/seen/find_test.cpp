// Wanted words found among words read off the screen, worked out by hand.
#include "seen/find.h"

#include <gtest/gtest.h>

namespace qb::seen {
namespace {

using platform::ScreenRect;
using Keys = std::vector<std::string>;
using Found = Run;  // the test fixture has a Run of its own

TEST(SeenFind, WordsOfATextInUtf16Units) {
  EXPECT_EQ(words_at("\U0001F600 dusk\u2014and ... caf\u00E9s"),
            (std::vector<TextWord>{{3, 7, "dusk"}, {8, 11, "and"}, {16, 21, "caf\u00E9s"}}));
}

TEST(SeenFind, WantedWordsAndTheirNeighbours) {
  const std::string text = "one two three four five six seven eight nine ten";
  // "five" is 19..23.
  EXPECT_EQ(want(text, 19, 4),
            (Want{{"one", "two", "three", "four"}, {"five"}, {"six", "seven", "eight", "nine"}, false}));
  // A span of no length inside a word wants that word.
  EXPECT_EQ(want(text, 21, 0), want(text, 19, 4));
  // Only the space between "five" and "six": both neighbours, near.
  EXPECT_EQ(want(text, 23, 1),
            (Want{{"one", "two", "three", "four"}, {"five", "six"}, {"seven", "eight", "nine", "ten"}, true}));
  EXPECT_EQ(want_from(text, 23, 1), std::nullopt);
  // Covering part of "four" and of "five": both, and the words between.
  EXPECT_EQ(
      want_from(text, 16, 5),
      (WantFrom{Want{{"one", "two", "three"}, {"four", "five"}, {"six", "seven", "eight", "nine"}, false}, 14, 23}));
  // Nothing within 2 units: no want.
  EXPECT_EQ(want("a          b", 5, 0), std::nullopt);
  EXPECT_EQ(want("...", 0, 3), std::nullopt);
}

TEST(SeenFind, AlikeWithinTheAllowance) {
  struct Case {
    const char* a;
    const char* b;
    bool alike;
  };
  const Case cases[] = {
      {"the", "the", true},
      {"teh", "the", false},             // 3 letters: equal only
      {"receive", "recieve", false},     // 7 letters, two edits
      {"colour", "color", true},         // the shorter 5 long: one edit
      {"recognise", "recognize", true},  // 9 letters: up to two
      {"character", "charcter", true},   // the shorter 8 long: two allowed, one used
      {"harbours", "harbor", false},     // shorter 6: length differs by 2
      {"wanderer", "wonderes", true},    // 8 letters, two substitutions
      {"wanderer", "wondare5", false},   // three
      {"caf\u00E9", "cafe", true},       // characters, not bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(alike(c.a, c.b), c.alike) << c.a << " " << c.b;
    EXPECT_EQ(alike(c.b, c.a), c.alike) << c.b << " " << c.a;
  }
}

TEST(SeenFind, TheBestRunByContext) {
  struct Case {
    const char* what;
    Keys keys;
    Want want;
    std::optional<Found> run;
  };
  const Case cases[] = {
      {"twice with equal context",
       {"a", "cat", "sat", "x", "a", "cat", "sat"},
       {{"a"}, {"cat"}, {"sat"}, false},
       std::nullopt},
      {"the better context wins",
       {"a", "cat", "ran", "x", "a", "cat", "sat"},
       {{"a"}, {"cat"}, {"sat"}, false},
       Found{5, 6}},
      {"two context words need two matches",
       {"the", "boats", "came"},
       {{"dark"}, {"boats"}, {"came"}, false},
       std::nullopt},
      {"two context words, both matching",
       {"the", "boats", "came"},
       {{"the"}, {"boats"}, {"came"}, false},
       Found{1, 2}},
      {"one context word, one match", {"boats", "came"}, {{}, {"boats"}, {"came"}, false}, Found{0, 1}},
      {"no context: a unique candidate", {"a", "boats", "b"}, {{}, {"boats"}, {}, false}, Found{1, 2}},
      {"no context, twice: ambiguous", {"boats", "b", "boats"}, {{}, {"boats"}, {}, false}, std::nullopt},
      {"misread letters still match",
       {"the", "harbour", "wa1l", "twice"},
       {{"the", "harbour"}, {"wall"}, {"twice"}, false},
       Found{2, 3}},
      {"a stray word skipped once on each side",
       {"the", "harbour", "i", "wall", "l", "twice", "then"},
       {{"the", "harbour"}, {"wall"}, {"twice", "then"}, false},
       Found{3, 4}},
      {"not twice on one side",
       {"the", "harbour", "i", "j", "wall"},
       {{"the", "harbour"}, {"wall"}, {}, false},
       std::nullopt},
      {"three wanted words need no context",
       {"x", "came", "in", "at"},
       {{"boats"}, {"came", "in", "at"}, {}, false},
       Found{1, 4}},
      {"more wanted than read", {"a"}, {{}, {"a", "b"}, {}, false}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(find(c.keys, c.want), c.run) << c.what;
}

TEST(SeenFind, OneBoxPerLine) {
  const std::vector<SeenWord> words = {
      {"the", {10, 100, 30, 12}},   {"harbour", {45, 101, 60, 11}}, {"wall", {110, 100, 30, 12}},
      {"twice", {10, 120, 40, 12}}, {"then", {55, 120, 30, 12}},
  };
  EXPECT_EQ(boxes(words, 1, 5), (std::vector<ScreenRect>{{45, 100, 95, 12}, {10, 120, 75, 12}}));
  EXPECT_EQ(boxes(words, 0, 1), (std::vector<ScreenRect>{{10, 100, 30, 12}}));
  EXPECT_TRUE(boxes(words, 2, 2).empty());
}

}  // namespace
}  // namespace qb::seen
