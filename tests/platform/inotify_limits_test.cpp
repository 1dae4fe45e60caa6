// A tree watched as far as the system allows: folders that cannot be watched
// are left out with what is below them, the limit stops the walk and is told
// once, and the watched part still reports its changes. The system's refusals
// are stood in for around the real inotify call.
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <cerrno>
#include <set>

#include "platform/linux/inotify_events.h"
#include "source/temp_folder.h"
#include "support/recorder.h"

namespace qb::platform {
namespace {

namespace fs = std::filesystem;
using testing::Recorder;
using testing::TempFolder;

// The real inotify call, refusing some folders for a reason and any watch past a limit.
struct System {
  std::mutex lock;
  std::set<std::string> refused;  // EACCES
  std::size_t limit = SIZE_MAX;   // watches before ENOSPC
  std::set<std::string> watched;

  AddWatch add_watch() {
    return [this](int fd, const char* path, std::uint32_t mask) {
      std::lock_guard hold(lock);
      if (refused.contains(path)) {
        errno = EACCES;
        return -1;
      }
      if (watched.size() >= limit && !watched.contains(path)) {
        errno = ENOSPC;
        return -1;
      }
      const int wd = ::inotify_add_watch(fd, path, mask);
      if (wd >= 0) watched.insert(path);
      return wd;
    };
  }
  std::set<std::string> watched_now() {
    std::lock_guard hold(lock);
    return watched;
  }
};

class TreeAsAllowed : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a/b/c", "a/d", "e/f", "g"}) folder.folder(name);
  }

  std::expected<std::unique_ptr<FileWatch>, std::string> watch(std::size_t budget = SIZE_MAX) {
    events = make_inotify_events(system.add_watch(), budget);
    return events->watch_tree_as_allowed(
        folder.path(), [this](const FileEvent& event) { heard.add(event.path); },
        [this](const std::string& why) { limits.add(why); });
  }

  std::string at(const char* relative) { return (folder / relative).string(); }

  TempFolder folder;
  System system;
  Recorder<fs::path> heard;
  Recorder<std::string> limits;
  std::unique_ptr<FileEvents> events;
};

TEST_F(TreeAsAllowed, AFolderThatCannotBeWatchedIsLeftOutWithWhatIsBelowIt) {
  system.refused.insert(at("a"));
  auto watched = watch();
  ASSERT_TRUE(watched) << watched.error();
  const auto now = system.watched_now();
  EXPECT_FALSE(now.contains(at("a")));
  EXPECT_FALSE(now.contains(at("a/b")));
  EXPECT_TRUE(now.contains(at("e/f")));
  EXPECT_TRUE(now.contains(at("g")));
  EXPECT_EQ(limits.size(), 0u);
  const fs::path made = folder.write("e/f/Book.docx", "x");
  EXPECT_TRUE(heard.wait_for(made));
}

TEST_F(TreeAsAllowed, TheLimitStopsTheWalkAndIsToldOnce) {
  system.limit = 3;
  auto watched = watch();
  ASSERT_TRUE(watched) << watched.error();
  EXPECT_EQ(system.watched_now().size(), 3u);
  ASSERT_TRUE(limits.wait_for_size(1));
  EXPECT_EQ(limits.items()[0], "the system's limit on watched folders is reached (fs.inotify.max_user_watches)");
  // A folder made later is not watched, and the limit is not told again.
  folder.folder("h/i");
  const fs::path marker = folder.write("Marker.docx", "x");
  ASSERT_TRUE(heard.wait_for(marker));
  EXPECT_EQ(system.watched_now().size(), 3u);
  EXPECT_EQ(limits.size(), 1u);
}

TEST_F(TreeAsAllowed, ABudgetKeepsWatchesForEverythingElse) {
  auto watched = watch(2);
  ASSERT_TRUE(watched) << watched.error();
  EXPECT_EQ(system.watched_now().size(), 2u);
  EXPECT_EQ(limits.size(), 1u);
}

TEST_F(TreeAsAllowed, OnlyTheTopFolderRefusedFailsTheWatch) {
  system.refused.insert(folder.path().string());
  auto watched = watch();
  ASSERT_FALSE(watched);
  EXPECT_EQ(watched.error(), "Permission denied");
  EXPECT_TRUE(system.watched_now().empty());
}

}  // namespace
}  // namespace qb::platform
