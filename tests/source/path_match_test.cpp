// Comparing paths, matching the panel's path texts against the lists, and
// keeping only the outermost folders.

#include "source/path_match.h"

#include <gtest/gtest.h>

#include "source/temp_folder.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

// Plain path texts suffice for same_path and outermost, while tracked_match_among gets a real
// folder tree because links and ".." can only be followed on the disk. In this table repeated
// slashes, "." after the start and a trailing slash make no difference. A ".." stays a component
// of its own, since where it leads depends on links: "/a/../b" equals itself but not "/b".
TEST(SamePath, ComparesComponentsWithoutTheDisk) {
  struct Case {
    std::string a;
    std::string b;
    bool same;
  };
  const Case cases[] = {
      {"/a/b.docx", "/a/b.docx", true},
      {"/a//b.docx", "/a/b.docx", true},
      {"/a/b/", "/a/b", true},
      {"/a/./b", "/a/b", true},
      {"/a/b/.", "/a/b", true},
      {"//a/b", "/a/b", true},
      {"/a/../b", "/b", false},
      {"/a/../b", "/a/../b", true},
      {"/a/B.docx", "/a/b.docx", false},
      {"a/b", "/a/b", false},
      {"./a", "a", false},
      {"/a/b", "/a/b/c", false},
  };
  for (const Case& c : cases) EXPECT_EQ(same_path(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

// The tree gives one tracked book several names: its own path, a path through the symbolic link
// Link, and the hard link Hard.docx. The missing Gone.docx comes first among the tracked paths, so
// finding the book also shows that an entry absent from the disk doesn't end the search.
class TrackedMatchAmong : public ::testing::Test {
 protected:
  void SetUp() override {
    book = tmp.write("Docs/Book.docx", "book");
    package = tmp.write("Docs/Novel.scriv/Novel.scrivx", "").parent_path();
    known = tmp.write("Known.docx", "known");
    offered = tmp.write("Offered.docx", "offered");
    tmp.symlink("Link", tmp / "Docs");
    // The book must be written before this, as a hard link needs an existing file.
    fs::create_hard_link(book, tmp / "Hard.docx");
    lists.tracked = {"/nowhere/Gone.docx", book, package};
    lists.known = {known};
    lists.offered = {offered};
  }

  // The number says how many lists are searched, in the order tracked, known, offered: 1 stops
  // after tracked, 3 takes in all three.
  std::optional<fs::path> match(std::size_t n, std::string_view text) const {
    return tracked_match_among(lists, n, text);
  }

  testing::TempFolder tmp;
  fs::path book, package, known, offered;
  Lists lists;
};

TEST_F(TrackedMatchAmong, AnswersTheStoredPath) {
  const std::string base = tmp.path().native();
  // The last case holds a zero byte and an "x" after the book's path. The length 2 keeps both in
  // the string; a system call would stop at the zero and see the book itself, so the text must be
  // refused.
  const std::pair<std::string, std::optional<fs::path>> cases[] = {
      {book.native(), book},
      {base + "//Docs/Book.docx", book},                       // the same path by components
      {"/nowhere/Gone.docx", fs::path("/nowhere/Gone.docx")},  // needs no disk
      {base + "/Docs/../Docs/Book.docx", book},                // through the canonical path
      {base + "/Docs/./Book.docx", book},
      {base + "/Link/Book.docx", book},           // through a symbolic link
      {base + "/Hard.docx", book},                // a hard link is the same file
      {base + "/Docs/Novel.scriv/", package},     // a package with a trailing "/"
      {base + "/Docs/Book.docx/", std::nullopt},  // a file has no trailing "/"
      {base + "/Docs/../Gone.docx", std::nullopt},
      {base + "/Known.docx", std::nullopt},  // only tracked paths are searched
      {"Docs/Book.docx", std::nullopt},
      {"", std::nullopt},
      {book.native() + std::string("\0x", 2), std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    std::optional<fs::path> found = match(1, text);
    EXPECT_EQ(found, expected) << text;
    if (found && expected) {
      // Paths compare equal by components, so "//Docs/Book.docx" would pass the check above.
      // Comparing the native strings proves that the stored spelling came back, not the caller's.
      EXPECT_EQ(found->native(), expected->native()) << text;
    }
  }
}

TEST_F(TrackedMatchAmong, SearchesKnownAndOfferedOnlyWhenAsked) {
  EXPECT_EQ(match(1, known.native()), std::nullopt);
  EXPECT_EQ(match(2, known.native()), known);
  EXPECT_EQ(match(2, offered.native()), std::nullopt);
  EXPECT_EQ(match(3, offered.native()), offered);
  // ".." is resolved after the link, from the folder the link points to.
  EXPECT_EQ(match(3, (tmp / "Link/../Offered.docx").native()), offered);
}

TEST_F(TrackedMatchAmong, RefusesRelativeTextsEvenWhenListed) {
  // The text equals a listed entry, so a plain comparison would find it: being relative is what
  // rules it out.
  lists.tracked.push_back("Docs/Book.docx");
  EXPECT_EQ(match(1, "Docs/Book.docx"), std::nullopt);
}

TEST_F(TrackedMatchAmong, RefusesTextsLongerThan32767Bytes) {
  // One slash and 32,766 letters make 32,767 bytes, the longest text accepted. Both texts are
  // listed below, so length alone decides between them.
  const std::string longest = "/" + std::string(MAX_PANEL_PATH - 1, 'a');
  const std::string too_long = longest + "a";
  ASSERT_EQ(too_long.size(), 32768u);
  lists.tracked = {longest, too_long};
  EXPECT_EQ(match(1, longest), fs::path(longest));
  EXPECT_EQ(match(1, too_long), std::nullopt);
}

TEST(Outermost, DropsFoldersInsideAnotherListedFolder) {
  using Folders = std::vector<fs::path>;
  // The outer folder wins whether it is listed before or after the inner one.
  EXPECT_EQ(outermost({"/Users/a/Documents", "/Users/a/Documents/Book"}), Folders{"/Users/a/Documents"});
  EXPECT_EQ(outermost({"/Users/a/Documents/Book", "/Users/a/Documents"}), Folders{"/Users/a/Documents"});
  EXPECT_EQ(outermost({"/Users/a/Desktop", "/Users/a/Documents"}), (Folders{"/Users/a/Desktop", "/Users/a/Documents"}));
  // "/a/bc" begins with the characters of "/a/b" but isn't inside it: whole components are
  // compared.
  EXPECT_EQ(outermost({"/a/b", "/a/bc"}), (Folders{"/a/b", "/a/bc"}));
  // "/x/" covers "/x/y/z" in spite of its trailing slash and later place. What remains keeps its
  // order and spelling.
  EXPECT_EQ(outermost({"/x/y/z", "/q", "/x/"}), (Folders{"/q", "/x/"}));
  // A folder is not inside itself, so duplicates both stay; dropping each for the other would
  // leave nothing.
  EXPECT_EQ(outermost({"/a", "/a"}), (Folders{"/a", "/a"}));
  EXPECT_EQ(outermost({}), Folders{});
}

}  // namespace
}  // namespace qb::source
