// The book's lookups and the placing of paragraph areas, worked out by hand.
#include "editor_marks/para_marks.h"

#include <gtest/gtest.h>

#include <thread>

namespace qb::editor_marks {
namespace {

using Placed = std::vector<std::optional<Placement>>;

// Places the paragraph areas seen on screen within a book given as a list of paragraphs, and looks
// paragraphs up by their text or by runs of words. This list is the book for the placing test, and
// the index beside each line is the first number of a Placement; the second is an offset into that
// paragraph. Its repeated, blank and non-ASCII paragraphs each serve a case. The other tests build
// short books of their own.
const std::vector<std::string> kBook = {
    "Title",                               // 0
    "It was dark.",                        // 1
    "* * *",                               // 2
    "She ran.",                            // 3
    "* * *",                               // 4
    "He slept.",                           // 5
    "",                                    // 6
    "The end came soon and fast.",         // 7
    "Zo\u00EB said \U0001F600 and left.",  // 8
};

TEST(ParaMarks, PlacesAreasByTextNeighboursAndJoins) {
  const ParaMarks book({}, kBook);
  struct Case {
    const char* what;
    std::vector<std::string> areas;
    Placed placed;
  };
  // An area whose text occurs once is an anchor, and others are placed by counting from the
  // nearest one, provided the paragraph there reads the same. Below "He slept." at 5 comes 6,
  // which is blank, so "* * *" stays unplaced although the book has it twice. Between 3 and 7 the
  // upper anchor gives 4; counting back from 7 would give the blank 6. The joined parts start at
  // 13, the length of "The end came ", and at 12, where the emoji counts as two units.
  const Case cases[] = {
      {"unique texts place themselves", {"It was dark.", "She ran."}, {Placement{1, 0}, Placement{3, 0}}},
      {"a repeated text below an anchor whose next paragraph reads the same",
       {"It was dark.", "* * *"},
       {Placement{1, 0}, Placement{2, 0}}},
      {"a repeated text below an anchor whose next paragraph reads otherwise",
       {"He slept.", "* * *"},
       {Placement{5, 0}, std::nullopt}},
      {"equally far from two anchors: the upper one decides",
       {"She ran.", "* * *", "The end came soon and fast."},
       {Placement{3, 0}, Placement{4, 0}, Placement{7, 0}}},
      {"two areas joined are one paragraph", {"The end came ", "soon and fast."}, {Placement{7, 0}, Placement{7, 13}}},
      {"the offset of the second part counts UTF-16 units",
       {"Zo\u00EB said \U0001F600 ", "and left."},
       {Placement{8, 0}, Placement{8, 12}}},
      {"a blank area never joins the next one", {"", "She ran."}, {std::nullopt, Placement{3, 0}}},
      {"a blank area is placed by a neighbour when the paragraph there is blank",
       {"He slept.", "", "The end came soon and fast."},
       {Placement{5, 0}, Placement{6, 0}, Placement{7, 0}}},
      {"white space is not an empty paragraph",
       {"He slept.", "  ", "The end came soon and fast."},
       {Placement{5, 0}, std::nullopt, Placement{7, 0}}},
      {"nothing places itself: nothing is placed", {"* * *", "Not in the book."}, {std::nullopt, std::nullopt}},
      {"a neighbour's offset past the book's end",
       {"Zo\u00EB said \U0001F600 and left.", "* * *"},
       {Placement{8, 0}, std::nullopt}},
  };
  for (const auto& c : cases) EXPECT_EQ(book.place(c.areas), c.placed) << c.what;
}

TEST(ParaMarks, AnEmptyBookPlacesNothing) {
  const ParaMarks book({}, {});
  // A blank area is not placed either, as there is no anchor to count from.
  EXPECT_EQ(book.place({"It was dark.", "", "x"}), (Placed{std::nullopt, std::nullopt, std::nullopt}));
  // starts has one entry more than there are paragraphs, so an empty book still has the 0.
  EXPECT_EQ(book.starts(), std::vector<std::uint64_t>{0});
}

TEST(ParaMarks, StartsCountUtf16UnitsAndOneSeparatorEach) {
  const ParaMarks book({}, {"ab", "", "Zo\u00EB \U0001F600"});
  // "ab" takes 2 units and a separator, so the next start is 3; the blank paragraph takes only its
  // separator, giving 4. The last has 3 + 1 + 2 units and a separator, so the final entry is 11.
  EXPECT_EQ(book.starts(), (std::vector<std::uint64_t>{0, 3, 4, 11}));
  ASSERT_NE(book.positions_of("ab"), nullptr);
  EXPECT_EQ(book.positions_of("nothing"), nullptr);
}

TEST(ParaMarks, ParagraphsOfThreeWordsInARow) {
  // The lookups below are in lower case and without punctuation, so case and marks in the book do
  // not matter.
  const ParaMarks book({}, {"The cat sat on the mat.", "A dog sat on the rug.", "Run, run, run, run!"});
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::vector<std::size_t> paras;
  };
  // Each run of three neighbouring words is looked up by itself and adds a paragraph only if it
  // occurs in just one. "cat sat on the mat" has three runs: "cat sat on" and "on the mat" give 0,
  // while "sat on the" is in two paragraphs and gives nothing. The result keeps repeats, so it
  // also tells how many runs agreed.
  const Case cases[] = {
      {"fewer than three words", {"the", "cat"}, {}},
      {"each window naming one paragraph", {"cat", "sat", "on", "the", "mat"}, {0, 0}},
      {"a triple in two paragraphs names neither", {"sat", "on", "the"}, {}},
      {"a triple repeated inside one paragraph keeps it", {"run", "run", "run", "run"}, {2, 2}},
      {"windows across paragraphs", {"the", "mat", "a", "dog", "sat", "on"}, {1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(book.paragraphs_of(c.words), c.paras) << c.what;
}

TEST(ParaMarks, TwoFirstAsksAtOnceBothGetTheAnswer) {
  const ParaMarks book({}, {"The cat sat on the mat.", "A dog sat on the rug."});
  std::vector<std::size_t> a, b;
  // Nothing has asked this book before the threads start, so either call may be its first. Each
  // thread writes to its own vector, and these are read only after both joins; the book is all
  // they share.
  std::thread first([&] { a = book.paragraphs_of({"the", "cat", "sat"}); });
  std::thread second([&] { b = book.paragraphs_of({"on", "the", "rug"}); });
  first.join();
  second.join();
  EXPECT_EQ(a, std::vector<std::size_t>{0});
  EXPECT_EQ(b, std::vector<std::size_t>{1});
}

}  // namespace
}  // namespace qb::editor_marks
