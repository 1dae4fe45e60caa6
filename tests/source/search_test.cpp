// The searches for documents: the exact arguments the search tool is run
// with, how its printed lines become suggestions, the walk for a file by
// name, and the home folders new documents appear in.
#include "source/search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "source/temp_folder.h"
#include "support/fake_metadata_search.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;
using testing::FakeMetadataSearch;
using testing::TempFolder;

// Checks the document searches without running a real search tool: a fake one records its argument
// lists and gives back text set by the test. The paths in that text name files in a temporary
// home, whose modification times the tests fix beforehand, so filtering, removal of repeats and
// newest-first order can be compared exactly. The walk by name and the list of usual folders need
// no tool and run on folders laid out on disk. This constant is the tail common to the expected
// queries and must match the real one character for character, spaces and order of names included.
const std::string DOCUMENT_NAMES =
    " && (kMDItemFSName == \"*.scriv\"c || kMDItemFSName == \"*.docx\"c || kMDItemFSName == \"*.pages\"c || "
    "kMDItemFSName == \"*.odt\"c || kMDItemFSName == \"*.fodt\"c || kMDItemFSName == \"*.vellum\"c)";

// Sets access and modification time alike, to a whole second. A failed ASSERT here leaves only
// this helper, so the calling test carries on after the failure is recorded.
void set_modified(const fs::path& path, std::int64_t seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::vector<std::string> paths_of(const std::vector<Detected>& found) {
  std::vector<std::string> paths;
  for (const Detected& d : found) paths.push_back(d.path.string());
  return paths;
}

TEST(Search, RunsTheToolWithTheExactArgumentsOfEachSearch) {
  auto tool = std::make_shared<FakeMetadataSearch>();
  const SearchPlace place{tool, fs::path("/home/writer")};
  EXPECT_TRUE(search(place, Used{60}, {}, 8).empty());
  EXPECT_TRUE(search(place, Created{600}, {}, 100).empty());
  EXPECT_TRUE(search(SearchPlace{tool, std::nullopt}, Created{600}, {}, 10).empty());
  // The limits 8, 100 and 10 leave no trace in the arguments, so cutting to size is not asked of
  // the tool. Used{60} becomes today(-60) while Created{600} becomes now(-600), and with no home
  // the argument after -onlyin is still passed, as an empty string.
  EXPECT_EQ(tool->runs(), (std::vector<std::vector<std::string>>{
                              {"-onlyin", "/home/writer", "$kMDItemLastUsedDate >= $time.today(-60)" + DOCUMENT_NAMES},
                              {"-onlyin", "/home/writer", "$kMDItemFSCreationDate >= $time.now(-600)" + DOCUMENT_NAMES},
                              {"-onlyin", "", "$kMDItemFSCreationDate >= $time.now(-600)" + DOCUMENT_NAMES},
                          }));
}

TEST(Search, ATaskThatCannotRunFindsNothing) {
  auto tool = std::make_shared<FakeMetadataSearch>();
  tool->answer(std::nullopt);
  EXPECT_TRUE(search(SearchPlace{tool, fs::path("/home/writer")}, Used{60}, {}, 8).empty());
  // A null tool gives an empty result as well, so a caller need not check for one.
  EXPECT_TRUE(search(SearchPlace{nullptr, fs::path("/home/writer")}, Used{60}, {}, 8).empty());
}

class Suggestions : public ::testing::Test {
 protected:
  TempFolder home;
  std::shared_ptr<FakeMetadataSearch> tool = std::make_shared<FakeMetadataSearch>();

  // Searches with whatever answer the test gave the fake last, so tool->answer must come before
  // it.
  std::vector<std::string> found(const std::vector<fs::path>& leave_out = {}, std::size_t most = 8) {
    return paths_of(search(SearchPlace{tool, home.path()}, Used{60}, leave_out, most));
  }
};

TEST_F(Suggestions, PrintedLinesBecomeSuggestibleDocumentsNewestFirst) {
  const fs::path a = home.write("Documents/A.docx", "x");
  const fs::path b = home.write("Documents/B.odt", "x");
  const fs::path book = home.folder("Documents/Book.scriv");
  home.write("Documents/Book.scriv/Book.scrivx", "<ScrivenerProject/>");
  const fs::path cloud = home.write("Library/Mobile Documents/com~apple~CloudDocs/Cloud.docx", "x");
  const fs::path bad = home.write("Documents/Bad\xFF.docx", "x");
  const fs::path lock = home.write("Documents/~$apter.docx", "x");
  const fs::path trash = home.write(".Trash/Old.docx", "x");
  const fs::path contained = home.write("Library/Containers/x/Kept.docx", "x");
  const fs::path backup = home.write("Documents/Backup of A.docx", "x");
  const fs::path notes = home.write("Documents/notes.txt", "x");
  const fs::path gone = home / "Documents/Gone.docx";
  // The times are set after all the writes: creating Book.scrivx inside the project folder would
  // otherwise move the folder's own time to the present.
  set_modified(a, 1'700'000'300);
  set_modified(b, 1'700'000'100);
  set_modified(book, 1'700'000'200);
  set_modified(cloud, 1'700'000'200);  // as new as the project: the printed order stays

  // The answer mixes both line endings, holds an empty line and ends without a newline. A.docx
  // comes twice, B.odt comes again as Documents/./B.odt, and the file inside the project comes
  // beside the project itself; each document may still be listed once only.
  tool->answer(b.string() + "\r\n" + a.string() + "\n" + book.string() + "\n" + (book / "Book.scrivx").string() +
               "\r\n" + cloud.string() + "\n" + a.string() + "\n" + bad.string() + "\n" + lock.string() + "\n" +
               trash.string() + "\n" + contained.string() + "\n" + backup.string() + "\n" + notes.string() + "\n" +
               gone.string() + "\n\n" + (home / "Documents" / "." / "B.odt").string());
  // By seconds past 1'700'000'000 the order is A 300, Book 200, Cloud 200, B 100.
  EXPECT_EQ(found(), (std::vector<std::string>{a.string(), book.string(), cloud.string(), b.string()}));
  // A document left out stays out in any form of its path.
  EXPECT_EQ(found({home / "Documents//B.odt/"}), (std::vector<std::string>{a.string(), book.string(), cloud.string()}));
}

TEST_F(Suggestions, OfNineTheEightNewestAreKept) {
  std::string printed;
  for (int i = 1; i <= 9; ++i) {
    const fs::path document = home.write("Documents/Chapter " + std::to_string(i) + ".docx", "x");
    // Chapter 1 gets 60 seconds past the base and Chapter 9 gets 540. They are printed oldest
    // first, so cutting to eight before sorting would wrongly lose Chapter 9 instead of Chapter 1.
    set_modified(document, 1'700'000'000 + i * 60);
    printed += document.string() + "\n";
  }
  tool->answer(printed);
  const auto kept = found();
  ASSERT_EQ(kept.size(), 8u);
  EXPECT_EQ(kept.front(), (home / "Documents/Chapter 9.docx").string());
  EXPECT_EQ(kept.back(), (home / "Documents/Chapter 2.docx").string());
}

TEST(FindNamed, WalksFoldersButNotDocumentsOrHiddenFolders) {
  TempFolder cloud;
  const fs::path deep = cloud.write("Provider/a/b/c/Chapter.docx", "x");
  const fs::path beside = cloud.write("Other/Chapter.docx", "x");
  cloud.write("Provider/a/b/c/d/e/Chapter.docx", "x");  // one level too deep
  cloud.write("Old.scriv/Chapter.docx", "x");
  cloud.write(".hidden/Chapter.docx", "x");
  cloud.write("Provider/chapter.docx", "x");  // letter case matters
  // If the walk followed links, the deep chapter would be found a second time through Link.
  cloud.symlink("Link", cloud / "Provider");
  std::vector<fs::path> finds;
  find_named(cloud.path(), "Chapter.docx", 5, finds);
  // Sorted because the order in which a folder's entries are read is not fixed.
  std::ranges::sort(finds);
  EXPECT_EQ(finds, (std::vector<fs::path>{beside, deep}));

  // Emptied first, so that the check below shows a missing starting folder adds nothing.
  finds.clear();
  find_named(cloud / "nowhere", "Chapter.docx", 5, finds);
  EXPECT_TRUE(finds.empty());
}

TEST(DocumentFolders, AreTheUsualFoldersThatExistOutermostOnly) {
  TempFolder home;
  for (const char* name : {"Downloads", "Documents", "Library/Mobile Documents"}) home.folder(name);
  // A plain file under one of the usual names must not be taken for a folder.
  home.write("Desktop", "a file, not a folder");
  EXPECT_EQ(document_folders(home.path()),
            (std::vector<fs::path>{home / "Documents", home / "Downloads", home / "Library/Mobile Documents"}));
  EXPECT_EQ(new_document_folders(home.path()),
            (std::vector<fs::path>{home / "Documents", home / "Downloads", home / "Library/Mobile Documents"}));
  EXPECT_TRUE(new_document_folders(std::nullopt).empty());
}

}  // namespace
}  // namespace qb::source
