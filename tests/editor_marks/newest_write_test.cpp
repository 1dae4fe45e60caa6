// The newest write under a path, over a temporary tree with set times.
#include "editor_marks/newest_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace qb::editor_marks {
namespace {

namespace fs = std::filesystem;
using documents::FileTime;

// Checks newest_write::walk against real files in a temporary folder: each test builds a tree,
// gives its entries fixed times and compares the walk's answer with a time or with nothing.
// file_at makes a file and times it through set_time, and folders_at then times the folders from
// the deepest up to the project. The files must come first and the folders last. Folders are set
// to kOld, so an answer later than kOld came from something inside them.
void set_time(const fs::path& path, FileTime time) {
  const timespec times[2] = {{time.seconds, time.nanoseconds}, {time.seconds, time.nanoseconds}};
  // AT_SYMLINK_NOFOLLOW would time a link itself, not its target. A failed ASSERT_EQ returns from
  // this helper only; the calling test goes on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

void file_at(const fs::path& path, FileTime time) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so no later flush can move the time
  // set next.
  std::ofstream(path) << "x";
  set_time(path, time);
}

// Folders are timed after their files, since adding a file moves its folder's time.
void folders_at(const fs::path& deepest, const fs::path& top, FileTime time) {
  // Stops once top itself is timed. deepest must be top or lie below it: otherwise the climb
  // reaches the root, whose parent is itself, and never ends.
  for (auto at = deepest; at != top.parent_path(); at = at.parent_path()) set_time(at, time);
}

constexpr FileTime kOld{1'000'000'000, 0};

TEST(NewestWrite, TheLatestTimeInsideAProjectWins) {
  struct Case {
    const char* what;
    fs::path inner;  // a file below the project folder
    FileTime inner_time;
    FileTime expected;
  };
  // Depth counts from the project folder: in the fourth case folder "6" is at depth 6 and its
  // contents are not listed, while shallow.txt is itself the sixth step down and still counts.
  const Case cases[] = {
      {"a newer file two folders down", "Files/Data/content.rtf", {1'500'000'000, 0}, {1'500'000'000, 0}},
      {"same second, more nanoseconds", "a.txt", {1'000'000'000, 7}, {1'000'000'000, 7}},
      {"an older file leaves the folder's own time", "a.txt", {900'000'000, 0}, kOld},
      {"a file in a folder at depth 6 is not listed", "1/2/3/4/5/6/deep.txt", {1'600'000'000, 0}, kOld},
      {"a file at depth 6 counts by its own time", "1/2/3/4/5/shallow.txt", {1'600'000'000, 0}, {1'600'000'000, 0}},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    const auto project = dir.path() / "Novel.scriv";
    file_at(project / c.inner, c.inner_time);
    folders_at((project / c.inner).parent_path(), project, kOld);
    EXPECT_EQ(newest_write::walk(project), c.expected) << c.what;
  }
}

TEST(NewestWrite, LinksAreFollowedAndUnreadableEntriesPassedOver) {
  testing::TempDir dir;
  const auto project = dir.path() / "Book.pages";
  fs::create_directories(project);
  // The target lies outside the project, so its time can reach the answer only through the link.
  file_at(dir.path() / "outside.txt", {1'700'000'000, 0});
  fs::create_symlink(dir.path() / "outside.txt", project / "linked.txt");
  fs::create_symlink(project / "gone.txt", project / "dangling");
  fs::create_symlink(project / "loop", project / "loop");
  // Adding the links moved the folder's time to the present, which would beat 1,700,000,000. The
  // links keep their own recent times, so the answer also shows that those do not count.
  set_time(project, kOld);
  EXPECT_EQ(newest_write::walk(project), (FileTime{1'700'000'000, 0}));
  // A link to a file is the file.
  EXPECT_EQ(newest_write::walk(project / "linked.txt"), (FileTime{1'700'000'000, 0}));
  EXPECT_EQ(newest_write::walk(project / "dangling"), std::nullopt);
  EXPECT_EQ(newest_write::walk(dir.path() / "missing"), std::nullopt);
}

TEST(NewestWrite, AnUnlistableFolderCountsByItsOwnTime) {
  // Permission bits do not stop root from listing a folder, so the case cannot be set up as root.
  if (::geteuid() == 0) GTEST_SKIP() << "root lists any folder";
  testing::TempDir dir;
  const auto project = dir.path() / "Novel.scriv";
  file_at(project / "locked" / "new.txt", {1'600'000'000, 0});
  folders_at(project / "locked", project, kOld);
  ASSERT_EQ(::chmod((project / "locked").c_str(), 0), 0);
  // Kept in a variable so the folder gets its mode back before the check; at mode 0 an ordinary
  // user can neither list nor empty it.
  const auto newest = newest_write::walk(project);
  ::chmod((project / "locked").c_str(), 0700);
  EXPECT_EQ(newest, kOld);
}

}  // namespace
}  // namespace qb::editor_marks
