// File events on Linux: changes reported by name, reads never, trees followed
// into new and replaced folders but not through links, one shared instance
// with folders shared between registrations, and lost events announced.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <latch>

#include "platform/file_events.h"
#include "platform/inotify_probe.h"
#include "source/temp_folder.h"
#include "support/recorder.h"

namespace qb::platform {
namespace {

namespace fs = std::filesystem;
using testing::Recorder;
using testing::TempFolder;

struct Heard {
  Recorder<fs::path> paths;
  Recorder<bool> overflows;

  FileEventHandler handler() {
    return [this](const FileEvent& event) {
      if (event.overflow) {
        overflows.add(true);
      } else {
        paths.add(event.path);
      }
    };
  }

  // Events come in order: once the marker's is heard, everything before it
  // has been, so what was heard besides the marker was reported by mistake.
  void expect_only_the_marker(const TempFolder& folder, const fs::path& relative) {
    const fs::path marker = folder.write(relative, "");
    ASSERT_TRUE(paths.wait_for(marker));
    for (const fs::path& path : paths.items()) EXPECT_EQ(path, marker);
  }
};

std::unique_ptr<FileWatch> watching_folder(const fs::path& folder, Heard& heard) {
  auto watch = file_events().watch_folder(folder, heard.handler());
  EXPECT_TRUE(watch) << watch.error();
  return watch ? std::move(*watch) : nullptr;
}

std::unique_ptr<FileWatch> watching_tree(const fs::path& tree, Heard& heard) {
  auto watch = file_events().watch_tree(tree, heard.handler());
  EXPECT_TRUE(watch) << watch.error();
  return watch ? std::move(*watch) : nullptr;
}

TEST(FileEvents, ChangedEntriesOfAFolderAreReportedByTheirPaths) {
  TempFolder folder;
  folder.write("old.txt", "x");
  Heard heard;
  auto watch = watching_folder(folder.path(), heard);
  folder.write("new.txt", "hello");
  fs::rename(folder / "old.txt", folder / "renamed.txt");
  ASSERT_TRUE(heard.paths.wait_for(folder / "renamed.txt"));
  const auto paths = heard.paths.items();
  EXPECT_NE(std::ranges::find(paths, folder / "new.txt"), paths.end());
  EXPECT_NE(std::ranges::find(paths, folder / "old.txt"), paths.end());
}

TEST(FileEvents, ADeletionIsMarkedAsARemovalAndARenameIsNot) {
  TempFolder folder;
  folder.write("gone.txt", "x");
  folder.write("old.txt", "x");
  Recorder<std::pair<fs::path, bool>> heard;
  auto watch = file_events().watch_folder(folder.path(), [&](const FileEvent& event) {
    heard.add({event.path, event.removed});
  });
  ASSERT_TRUE(watch) << watch.error();
  fs::remove(folder / "gone.txt");
  fs::rename(folder / "old.txt", folder / "new.txt");
  ASSERT_TRUE(heard.wait_for({folder / "new.txt", false}));
  const auto events = heard.items();
  EXPECT_NE(std::ranges::find(events, std::pair{folder / "gone.txt", true}), events.end());
  EXPECT_NE(std::ranges::find(events, std::pair{folder / "old.txt", false}), events.end());
}

// The program reads every document it announces; if reads were reported,
// each read would announce the document again, for ever.
TEST(FileEvents, ReadingAFileReportsNothing) {
  TempFolder folder;
  const fs::path document = folder.write("Chapter.docx", "some words");
  Heard heard;
  auto watch = watching_folder(folder.path(), heard);
  {
    std::ifstream in(document, std::ios::binary);
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(read, "some words");
  }
  (void)fs::file_size(document);
  (void)fs::last_write_time(document);
  heard.expect_only_the_marker(folder, "marker");
}

TEST(FileEvents, AMissingFolderCannotBeWatched) {
  TempFolder folder;
  Heard heard;
  auto watch = file_events().watch_folder(folder / "gone", heard.handler());
  ASSERT_FALSE(watch);
  EXPECT_EQ(watch.error(), "No such file or directory");
  const fs::path file = folder.write("file.txt", "");
  auto tree = file_events().watch_tree(file, heard.handler());
  ASSERT_FALSE(tree);
  EXPECT_EQ(tree.error(), "Not a directory");
}

TEST(FileEvents, ATreeReportsChangesDeepInsideAndInFoldersMadeLater) {
  TempFolder folder;
  const fs::path project = folder.folder("Book.scriv");
  const fs::path existing = folder.write("Book.scriv/Files/Data/AAA/content.rtf", "{\\rtf1 a}");
  Heard heard;
  auto watch = watching_tree(project, heard);
  folder.write("Book.scriv/Files/Data/AAA/content.rtf", "{\\rtf1 b}");
  ASSERT_TRUE(heard.paths.wait_for(existing));
  // A new item: its folder and its text appear at once, before any watch on
  // the new folder can exist.
  const fs::path added = folder.write("Book.scriv/Files/Data/BBB/deeper/content.rtf", "{\\rtf1 c}");
  ASSERT_TRUE(heard.paths.wait_for(added));
  // And later changes inside the new folder are reported by its own watch.
  const fs::path later = folder.write("Book.scriv/Files/Data/BBB/deeper/content.comments", "c");
  ASSERT_TRUE(heard.paths.wait_for(later));
}

TEST(FileEvents, ATreeReplacedByASaveIsWatchedAgain) {
  TempFolder folder;
  const fs::path package = folder.folder("Book.pages");
  folder.write("Book.pages/Index/Document.iwa", "old");
  Heard heard;
  auto watch = watching_tree(package, heard);
  // A package editor saves by building the new package beside the old one
  // and moving it into its place.
  folder.write("Book.pages.saving/Index/Document.iwa", "new");
  fs::rename(package, folder / "Book.pages.old");
  fs::rename(folder / "Book.pages.saving", package);
  fs::remove_all(folder / "Book.pages.old");
  // What the new package holds is reported once it is watched...
  ASSERT_TRUE(heard.paths.wait_for(package / "Index/Document.iwa"));
  // ...and what changes in it afterwards comes from its own watches.
  const fs::path changed = folder.write("Book.pages/Index/Metadata.iwa", "m");
  ASSERT_TRUE(heard.paths.wait_for(changed));
}

TEST(FileEvents, LinksInsideATreeAreNotFollowed) {
  TempFolder folder;
  const fs::path elsewhere = folder.folder("elsewhere");
  const fs::path project = folder.folder("Book.scriv");
  folder.symlink("Book.scriv/Files", elsewhere);
  Heard heard;
  auto watch = watching_tree(project, heard);
  folder.write("elsewhere/content.rtf", "x");
  heard.expect_only_the_marker(folder, "Book.scriv/marker");
}

TEST(FileEvents, RegistrationsOfOneFolderShareItsWatch) {
  TempFolder folder;
  Heard first;
  Heard second;
  auto first_watch = watching_folder(folder.path(), first);
  const std::optional<int> before = testing::watched_folder_count();
  ASSERT_TRUE(before);
  auto second_watch = watching_folder(folder.path(), second);
  EXPECT_EQ(testing::watched_folder_count(), before);

  first_watch.reset();
  EXPECT_EQ(testing::watched_folder_count(), before);
  const fs::path changed = folder.write("Chapter.docx", "x");
  ASSERT_TRUE(second.paths.wait_for(changed));
  EXPECT_TRUE(first.paths.items().empty());

  second_watch.reset();
  EXPECT_EQ(testing::watched_folder_count(), *before - 1);
}

TEST(FileEvents, OneInstanceServesAHundredAndThirtyFolders) {
  TempFolder folder;
  Heard heard;
  std::vector<std::unique_ptr<FileWatch>> watches;
  for (int i = 0; i < 130; ++i) watches.push_back(watching_folder(folder.folder("doc" + std::to_string(i)), heard));
  EXPECT_EQ(testing::inotify_instances().size(), 1u);
  for (int i = 0; i < 130; ++i) folder.write("doc" + std::to_string(i) + "/Chapter.docx", "x");
  for (int i = 0; i < 130; ++i) {
    EXPECT_TRUE(heard.paths.wait_for(folder / ("doc" + std::to_string(i)) / "Chapter.docx")) << i;
  }
}

int max_queued_events() {
  std::ifstream limit("/proc/sys/fs/inotify/max_queued_events");
  int value = 16384;
  limit >> value;
  return value;
}

// While the first registration's handler holds the event thread, far more
// events than the system keeps are made; every registration then hears that
// anything may have changed.
TEST(FileEvents, LostEventsAreAnnouncedToEveryRegistration) {
  TempFolder folder;
  const fs::path busy = folder.folder("busy");
  Heard quiet;
  auto quiet_watch = watching_folder(folder.folder("quiet"), quiet);
  std::latch release(1);
  Recorder<bool> blocked;
  Heard busy_heard;
  auto busy_watch = file_events().watch_folder(busy, [&](const FileEvent& event) {
    if (blocked.size() == 0) {
      blocked.add(true);
      release.wait();
    }
    busy_heard.handler()(event);
  });
  ASSERT_TRUE(busy_watch);
  folder.write("busy/first", "");
  EXPECT_TRUE(blocked.wait_for_size(1));
  // Each file gives a creation, a close after writing and a removal.
  const int files = max_queued_events() / 3 + 100;
  for (int i = 0; i < files; ++i) {
    const fs::path file = busy / std::to_string(i);
    ::close(::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    ::unlink(file.c_str());
  }
  release.count_down();
  EXPECT_TRUE(busy_heard.overflows.wait_for_size(1));
  EXPECT_TRUE(quiet.overflows.wait_for_size(1));
}

}  // namespace
}  // namespace qb::platform
