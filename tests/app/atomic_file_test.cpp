/*
 * Exercises write_atomic and remove_leftover_temp_files on real files in a temporary folder. A
 * save goes through a sibling named after the target plus .tmp, so the tests plant things at that
 * name or at the target to force failures, then look at what is left on disk. The cleanup test
 * plants near misses of the temp name and compares the whole folder listing, so a wrongly removed
 * file shows up too.
 */
#include "app/atomic_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <thread>

namespace qb::app {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(WriteAtomic, ReplacesTheFileWholeThroughItsTempFile) {
  TempDir dir;
  write_file(dir / "project.json", "old");
  ASSERT_TRUE(write_atomic(dir / "project.json", "new content").has_value());
  EXPECT_EQ(read_file(dir / "project.json"), "new content");
  EXPECT_FALSE(std::filesystem::exists(dir / "project.json.tmp"));
}

TEST(WriteAtomic, FailuresLeaveTheTargetAsItWas) {
  struct Case {
    const char* name;
    std::function<std::filesystem::path(const TempDir&)> make;  // answers the target
    const char* error;
  };
  const std::vector<Case> cases = {
      {"folder named like the temp file",
       [](const TempDir& d) {
         // A folder at the temp name stops the save before the target is touched, so the old
         // content must survive.
         std::filesystem::create_directory(d / "ext-local.json.tmp");
         write_file(d / "ext-local.json", "kept");
         return d / "ext-local.json";
       },
       "Is a directory"},
      {"file where the folder should be",
       [](const TempDir& d) {
         write_file(d / "not-a-folder", "x");
         return d / "not-a-folder" / "desktop.json";
       },
       "Not a directory"},
      {"folder where the target is",
       [](const TempDir& d) {
         // Here the temp file can be written, and it is the rename onto a folder that fails.
         std::filesystem::create_directories(d / "desktop.json" / "inside");
         return d / "desktop.json";
       },
       "Is a directory"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto target = c.make(dir);
    // Stays empty when the target is not a regular file, which skips the content check below for
    // those cases.
    const std::string before = std::filesystem::is_regular_file(target) ? read_file(target) : "";
    const auto written = write_atomic(target, "new");
    ASSERT_FALSE(written.has_value()) << c.name;
    EXPECT_EQ(written.error(), "Couldn't save " + target.string() + ": " + c.error) << c.name;
    if (!before.empty()) {
      EXPECT_EQ(read_file(target), before) << c.name;
    }
  }
}

TEST(WriteAtomic, AFailedRenameLeavesNoTempFileBehind) {
  TempDir dir;
  std::filesystem::create_directories(dir / "project.json" / "inside");
  ASSERT_FALSE(write_atomic(dir / "project.json", "new").has_value());
  EXPECT_FALSE(std::filesystem::exists(dir / "project.json.tmp"));
}

TEST(WriteAtomic, PrivateFilesAreOwnerOnly) {
  TempDir dir;
  // A mode passed when opening a file takes effect just on creation, so a stale temp file with
  // 0644 would pass its wider rights on to the target unless the save deals with it.
  write_file(dir / "ext-local.json.tmp", "stale");
  ::chmod((dir / "ext-local.json.tmp").c_str(), 0644);
  ASSERT_TRUE(write_atomic(dir / "ext-local.json", "{}", kPrivateFile).has_value());
  struct stat info {};
  ASSERT_EQ(::stat((dir / "ext-local.json").c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(WriteAtomic, WritersOfOnePathTakeTurns) {
  TempDir dir;
  // The two contents differ in letter and length, so interleaved writes, or a short one laid over
  // a long one, would equal neither.
  const std::string a(200000, 'a');
  const std::string b(300000, 'b');
  std::vector<std::thread> writers;
  for (int i = 0; i < 16; ++i)
    writers.emplace_back([&, i] { ASSERT_TRUE(write_atomic(dir / "ext-sync.json", i % 2 ? a : b).has_value()); });
  for (auto& w : writers) w.join();
  const auto content = read_file(dir / "ext-sync.json");
  EXPECT_TRUE(content == a || content == b);
}

// After a crash the next start clears what interrupted writes left in the
// data folder, and nothing else.
TEST(LeftoverTempFiles, OnlyTheProgramsOwnTempFilesGo) {
  TempDir dir;
  namespace fs = std::filesystem;
  write_file(dir / "desktop.json", "{}");
  write_file(dir / "desktop.json.tmp", "half a save");
  write_file(dir / "ext-local.json.tmp", "");
  write_file(dir / "notes.tmp", "somebody else's");
  write_file(dir / "ext-sync.json.tmp.keep", "not a temp name");
  write_file(dir / ".json.tmp", "no target name");
  fs::create_directories(dir / "project.json.tmp" / "inside");  // a folder named like one
  fs::create_directories(dir / "sub");
  write_file(dir / "sub" / "ext-rules.json.tmp", "not directly in the folder");
  // The link's target sits beside the temporary folder, so following the link would change a file
  // outside it.
  write_file(dir.path().parent_path() / (dir.path().filename().string() + "-target"), "outside");
  fs::create_symlink(dir.path().parent_path() / (dir.path().filename().string() + "-target"), dir / "linked.json.tmp");

  // The two are desktop.json.tmp and ext-local.json.tmp; an empty temp file counts like a
  // half-written one.
  EXPECT_EQ(remove_leftover_temp_files(dir.path()), 2u);
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    left.push_back(entry.path().lexically_relative(dir.path()).string());
  // Directory iteration has no fixed order, so the names are sorted before comparing.
  std::ranges::sort(left);
  EXPECT_EQ(left, (std::vector<std::string>{".json.tmp", "desktop.json", "ext-sync.json.tmp.keep", "linked.json.tmp",
                                            "notes.tmp", "project.json.tmp", "project.json.tmp/inside", "sub",
                                            "sub/ext-rules.json.tmp"}));
  EXPECT_EQ(read_file(dir.path().parent_path() / (dir.path().filename().string() + "-target")), "outside");
  // This file lies outside dir and is removed by hand.
  fs::remove(dir.path().parent_path() / (dir.path().filename().string() + "-target"));
  // A missing folder counts as nothing to clear, not as an error.
  EXPECT_EQ(remove_leftover_temp_files(dir / "no-such-folder"), 0u);
}

}  // namespace
}  // namespace qb::app
