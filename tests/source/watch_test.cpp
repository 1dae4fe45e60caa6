// The watch on a document: the folders each kind is watched through, the
// changes that reach the debouncer (on real file events), and whole watches on
// real file events with a manual clock, announcing a save once.

#include "source/watch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/file_events.h"
#include "platform/inotify_probe.h"
#include "source/change_feed.h"
#include "source/debouncer.h"
#include "source/pages_poll.h"
#include "source/temp_folder.h"
#include "support/recorder.h"
#include "util/clock.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;
using testing::Recorder;
using testing::TempFolder;

// File events a test fires by hand, keeping what was registered.
class FakeFileEvents final : public platform::FileEvents {
 public:
  // Comparable as a whole, so a test can check both how a path was watched and in which order.
  struct Registered {
    std::string how;  // "folder" or "tree"
    fs::path path;
    bool operator==(const Registered&) const = default;
  };

  // Differs from watch_tree only in the label it records. Neither looks at the disk, so tests can
  // use paths such as /u/Book that need not exist.
  std::expected<std::unique_ptr<platform::FileWatch>, std::string> watch_folder(
      const fs::path& folder, platform::FileEventHandler handler) override {
    return add({"folder", folder}, std::move(handler));
  }
  std::expected<std::unique_ptr<platform::FileWatch>, std::string> watch_tree(
      const fs::path& tree, platform::FileEventHandler handler) override {
    return add({"tree", tree}, std::move(handler));
  }

  // Calls the handlers directly on the caller's thread and passes the event to each live
  // registration, whatever its path, so any filtering seen is done by the handler. A handler must
  // not drop its own watch here, as that would erase the map entry being visited.
  void fire(const platform::FileEvent& event) {
    for (auto& [id, registration] : live_) registration.second(event);
  }
  std::vector<Registered> registered() const {
    std::vector<Registered> all;
    for (const auto& [id, registration] : live_) all.push_back(registration.first);
    return all;
  }

 private:
  // Ties a map entry to the life of the handle given out: destroying the handle removes the entry,
  // and its handler is no longer fired. It refers back to the fake, which must therefore outlive
  // it.
  class Registration final : public platform::FileWatch {
   public:
    Registration(FakeFileEvents& owner, int id) : owner_(owner), id_(id) {}
    ~Registration() override { owner_.live_.erase(id_); }

   private:
    FakeFileEvents& owner_;
    int id_;
  };

  // Stores the entry and its handle under the same number; the number moves on only in the second
  // statement, once the entry is in. This fake does not fail, so the error side of the result
  // stays unused.
  std::expected<std::unique_ptr<platform::FileWatch>, std::string> add(Registered registered,
                                                                       platform::FileEventHandler handler) {
    live_.emplace(next_id_, std::pair{std::move(registered), std::move(handler)});
    return std::make_unique<Registration>(*this, next_id_++);
  }

  std::map<int, std::pair<Registered, platform::FileEventHandler>> live_;  // in the order registered
  // Only counts up, so a number is not given out twice and map order stays the order of
  // registering.
  int next_id_ = 0;
};

TEST(FollowChanges, EachKindIsWatchedThroughTheFoldersItsSavesTouch) {
  TempFolder folder;
  // The packages are real folders because the kind alone does not decide: Book.pages, a folder on
  // disk, is watched through its parent and as a tree, while /u/Chapter.pages is watched through
  // its parent only.
  const fs::path pages_package = folder.folder("Book.pages");
  const fs::path vellum_package = folder.folder("Novel.vellum");
  using R = FakeFileEvents::Registered;
  struct Case {
    Kind kind;
    fs::path document;
    std::vector<R> registered;
  };
  // A bare name such as Story.odt has no parent folder in its path, so the current folder is
  // expected instead of an empty path.
  const Case cases[] = {
      {Kind::docx, "/u/Book/Chapter.docx", {R{"folder", "/u/Book"}}},
      {Kind::odt, "Story.odt", {R{"folder", "."}}},
      {Kind::scrivener, "/u/Book.scriv", {R{"tree", "/u/Book.scriv"}}},
      {Kind::pages, "/u/Chapter.pages", {R{"folder", "/u"}}},
      {Kind::pages, pages_package, {R{"folder", folder.path()}, R{"tree", pages_package}}},
      {Kind::vellum, vellum_package, {R{"folder", folder.path()}, R{"tree", vellum_package}}},
  };
  for (const Case& c : cases) {
    FakeFileEvents events;
    auto watches = follow_changes(events, c.kind, c.document, [](const platform::FileEvent&) {});
    ASSERT_TRUE(watches) << watches.error();
    EXPECT_EQ(events.registered(), c.registered) << c.document;
    // Dropping the returned handles must end the watching; the fake's list empties only through
    // their destructors.
    watches->clear();
    EXPECT_TRUE(events.registered().empty());
  }
}

TEST(FollowChanges, RelevantChangesAndLostEventsPassTheFilter) {
  FakeFileEvents events;
  std::vector<platform::FileEvent> changed;
  auto watches = follow_changes(events, Kind::docx, "/u/Chapter.docx",
                                [&](const platform::FileEvent& event) { changed.push_back(event); });
  ASSERT_TRUE(watches);
  // Of the three events two get through: the other document is dropped, the same name in capitals
  // counts as the document, and an overflow passes although it carries no path.
  events.fire({.path = "/u/Other.docx"});
  events.fire({.path = "/u/CHAPTER.DOCX"});
  events.fire({.path = {}, .overflow = true});
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].path, "/u/CHAPTER.DOCX");
  EXPECT_TRUE(changed[1].overflow);
}

// On the real file events: each irrelevant change is made first, then the
// document itself is touched; events come in order, so once the document's
// change is heard, any irrelevant one that got through would have been too.
class FollowChangesOnRealEvents : public ::testing::Test {
 protected:
  TempFolder folder;
  Recorder<fs::path> triggers;
  // Declared after the recorder, so it is destroyed first and the recorder is still there while
  // watches are being taken down.
  FileWatches watches;

  // The document should be laid out before this call, or its creation would be among the changes
  // heard. The ASSERT leaves only this method, not the test that called it.
  void follow(Kind kind, const fs::path& document) {
    auto followed = follow_changes(platform::file_events(), kind, document,
                                   [this](const platform::FileEvent& event) { triggers.add(event.path); });
    ASSERT_TRUE(followed) << followed.error();
    watches = std::move(*followed);
  }

  void expect_only(const fs::path& trigger) {
    ASSERT_TRUE(triggers.wait_for(trigger));
    // The document may well be heard several times for one write, so the paths are compared and
    // not counted.
    for (const fs::path& path : triggers.items()) EXPECT_EQ(path, trigger);
  }
};

TEST_F(FollowChangesOnRealEvents, OtherFilesBesideAWordDocumentAndReadingItDoNotCount) {
  const fs::path document = folder.write("Chapter.docx", "v1");
  follow(Kind::docx, document);
  folder.write("Other.docx", "x");
  folder.write("~$apter.docx", "lock");
  folder.write("~WRL0001.tmp", "temp");
  fs::remove(folder / "~WRL0001.tmp");
  {
    // The inner block closes the file before the next write, so opening, reading and closing have
    // all happened by the time the document is changed.
    std::ifstream in(document, std::ios::binary);
    std::string read;
    in >> read;
  }
  folder.write("Chapter.docx", "v2");
  expect_only(document);
}

TEST_F(FollowChangesOnRealEvents, InAScrivenerProjectOnlyTheProjectFileAndItemTextsCount) {
  const fs::path project = folder.folder("Book.scriv");
  folder.write("Book.scriv/Book.scrivx", "<ScrivenerProject/>");
  follow(Kind::scrivener, project);
  folder.write("Book.scriv/Files/Data/0A1B/synopsis.txt", "x");
  folder.write("Book.scriv/Settings/ui.xml", "x");
  folder.write("Book.scriv/Files/search.indexes", "x");
  // The argument is evaluated before the call, so the text is written first and its path is then
  // the one waited for.
  expect_only(folder.write("Book.scriv/Files/Data/0A1B/content.rtf", "{\\rtf1 a}"));
}

// Real file events passed on to the watch, then heard by the test: once the
// test hears a change, the watch has already taken it in.
class HeardAfterTheWatch final : public platform::FileEvents {
 public:
  // Gets the path of each event passed on, relevant or not, which lets a test wait for a file the
  // watch itself ignores.
  Recorder<fs::path> heard;

  std::expected<std::unique_ptr<platform::FileWatch>, std::string> watch_folder(
      const fs::path& folder, platform::FileEventHandler handler) override {
    return platform::file_events().watch_folder(folder, then_hear(std::move(handler)));
  }
  std::expected<std::unique_ptr<platform::FileWatch>, std::string> watch_tree(
      const fs::path& tree, platform::FileEventHandler handler) override {
    return platform::file_events().watch_tree(tree, then_hear(std::move(handler)));
  }

 private:
  // The order inside is the point: the watch's handler returns before the path is recorded.
  // Recorded the other way round, a test could wake and move the clock before the watch had noted
  // the change. The returned function keeps a pointer to this object, so the object must outlive
  // the watches made through it.
  platform::FileEventHandler then_hear(platform::FileEventHandler handler) {
    return [this, handler = std::move(handler)](const platform::FileEvent& event) {
      handler(event);
      heard.add(event.path);
    };
  }
};

// Joins real file events to a clock moved by hand: changes arrive when the system reports them,
// but the quiet period passes only when a test advances the clock.
class WatchOnRealEvents : public ::testing::Test {
 protected:
  TempFolder folder;
  HeardAfterTheWatch events;
  util::ManualClock clock;
  util::Timers timers{clock};
  Recorder<std::string> announced;
  WatchServices services{
      .file_events = events, .clock = clock, .timers = timers, .pages_running = [] { return false; }};
  // Declared last and so destroyed first, while the events, clock, timers and recorder that the
  // watches use still exist.
  std::vector<std::unique_ptr<Watch>> watches;

  // Keeps the watch in the fixture, since dropping it would end the watching before any change is
  // made.
  void start(Kind kind, const fs::path& path) {
    auto started = watch(services, kind, path, [this](const std::string& text) { announced.add(text); });
    ASSERT_TRUE(started) << started.error();
    watches.push_back(std::move(*started));
  }

  // Waits until the watches have taken in every change made so far, then
  // lets the quiet period pass. Events come in order, and one change can make
  // several, so the sign is a marker written after them in a watched folder.
  void quiet_after_changes(const fs::path& watched_folder) {
    const fs::path marker = watched_folder / ".marker";
    { std::ofstream(marker) << "m"; }
    ASSERT_TRUE(events.heard.wait_for(marker)) << marker;
    // The clock stood still while the changes were made, so they all count from one instant. With
    // a quiet period of 1500 ms this steps to 1499 ms, where nothing may be announced yet, and the
    // last millisecond then completes it.
    clock.advance(QUIET_PERIOD - std::chrono::milliseconds(1));
    EXPECT_EQ(announced.size(), 0u);
    clock.advance(std::chrono::milliseconds(1));
  }

  // One announcement of `document` after the changes made, and no other by
  // the time the watches are dropped.
  void expect_announced_once(const fs::path& watched_folder, const fs::path& document) {
    quiet_after_changes(watched_folder);
    // Waits because the announcement may reach the recorder from another thread. The full list is
    // compared only after the watches are dropped, so a second announcement made by then fails the
    // test.
    ASSERT_TRUE(announced.wait_for_size(1));
    EXPECT_EQ(announced_in_all(), std::vector<std::string>{document.string()});
  }

  // Everything announced by the time the watches are dropped.
  std::vector<std::string> announced_in_all() {
    watches.clear();
    return announced.items();
  }
};

TEST_F(WatchOnRealEvents, SavingByMovingATemporaryFileOverTheDocumentAnnouncesItOnce) {
  const fs::path document = folder.write("Chapter.docx", "v1");
  start(Kind::docx, document);
  // The temporary file lies beside the document, in the watched folder, so both its writing and
  // the rename raise events there; together they may cause one announcement.
  folder.write("Chapter.docx.saving", "v2");
  fs::rename(folder / "Chapter.docx.saving", document);
  expect_announced_once(folder.path(), document);
}

TEST_F(WatchOnRealEvents, ANewItemsTextInAScrivenerProjectIsAnnounced) {
  const fs::path project = folder.folder("Book.scriv");
  folder.write("Book.scriv/Book.scrivx", "<ScrivenerProject/>");
  start(Kind::scrivener, project);
  // The item's folders are made only after the watch has started, so folders that appear later
  // inside the tree must be covered too.
  folder.write("Book.scriv/Files/Data/5C6D/content.rtf", "{\\rtf1 new}");
  // What is announced is the project folder, not the text file that changed.
  expect_announced_once(project, project);
}

TEST_F(WatchOnRealEvents, AChangeInsideAPagesPackageIsAnnouncedForThePackage) {
  const fs::path package = folder.folder("Chapter 1.pages");
  folder.write("Chapter 1.pages/Index/Document.iwa", "v1");
  start(Kind::pages, package);
  folder.write("Chapter 1.pages/Index/Document.iwa", "v2");
  // The marker goes into the parent folder, which is watched besides the package, so it is no
  // change inside the package itself.
  expect_announced_once(folder.path(), package);
}

TEST_F(WatchOnRealEvents, AHundredAndThirtyDocumentsInTheirOwnFoldersAreAllWatched) {
  std::vector<std::string> documents;
  for (int i = 0; i < 130; ++i) {
    const fs::path document = folder.write("book" + std::to_string(i) + "/Chapter.docx", "v1");
    start(Kind::docx, document);
    documents.push_back(document.string());
  }
  // All 130 watches must share one inotify instance. Linux commonly allows a user 128 of them, so
  // one for each document would run out before the loop ended.
  EXPECT_EQ(testing::inotify_instances().size(), 1u);
  for (const std::string& document : documents)
    folder.write(fs::path(document).lexically_relative(folder.path()), "v2");
  // A marker in the last folder is enough for all of them because the shared instance delivers
  // events in order. This must come before the sorting below, after which back() may be another
  // document.
  quiet_after_changes(fs::path(documents.back()).parent_path());
  ASSERT_TRUE(announced.wait_for_size(130));
  std::vector<std::string> all = announced_in_all();
  // Announcements that fall due together have no promised order, so both lists are sorted before
  // they are compared.
  std::ranges::sort(all);
  std::ranges::sort(documents);
  EXPECT_EQ(all, documents);
}

TEST(Watch, AFolderThatCannotBeWatchedIsTheError) {
  TempFolder folder;
  util::ManualClock clock;
  util::Timers timers{clock};
  WatchServices services{
      .file_events = platform::file_events(), .clock = clock, .timers = timers, .pages_running = [] { return false; }};
  // The folder gone is never made, so the failure comes from watching the parent. The caller gets
  // the system's own text for it as an error value, not an exception.
  auto started = watch(services, Kind::docx, folder / "gone/Chapter.docx", [](const std::string&) {});
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "No such file or directory");
}

// Uses events fired by hand, so the documents need not exist and no marker is needed: fire returns
// only after the handlers have run.
class WatchOnFakeEvents : public ::testing::Test {
 protected:
  FakeFileEvents events;
  util::ManualClock clock;
  util::Timers timers{clock};
  Recorder<std::string> announced;
  // Read through the captured this each time it is asked for, so a test may change it after the
  // services are built.
  bool pages_running = false;
  WatchServices services{
      .file_events = events, .clock = clock, .timers = timers, .pages_running = [this] { return pages_running; }};

  std::unique_ptr<Watch> start(Kind kind, const fs::path& path) {
    auto started = watch(services, kind, path, [this](const std::string& text) { announced.add(text); });
    // An ASSERT would not compile here, as it returns without a value; a failed start is recorded
    // and gives a null pointer.
    EXPECT_TRUE(started);
    return started ? std::move(*started) : nullptr;
  }
};

TEST_F(WatchOnFakeEvents, APagesDocumentIsReportedEveryFiveSecondsWhilePagesRuns) {
  pages_running = true;
  auto started = start(Kind::pages, "/u/Chapter 1.pages");
  // No event is fired in this test, so the announcements can come only from the clock reaching the
  // poll interval.
  clock.advance(PAGES_POLL_EVERY);
  ASSERT_TRUE(announced.wait_for_size(1));
  clock.advance(PAGES_POLL_EVERY);
  // Waiting for the first report before advancing again keeps the two polls apart.
  ASSERT_TRUE(announced.wait_for_size(2));
  // Dropped before the list is read, so the comparison covers all that this watch announced.
  started.reset();
  EXPECT_EQ(announced.items(), (std::vector<std::string>{"/u/Chapter 1.pages", "/u/Chapter 1.pages"}));
}

TEST_F(WatchOnFakeEvents, LostEventsAreAnnouncedLikeAChange) {
  auto started = start(Kind::docx, "/u/Chapter.docx");
  // The event names no file, yet the document's own path is announced, after the same quiet period
  // as an ordinary change.
  events.fire({.path = {}, .overflow = true});
  clock.advance(QUIET_PERIOD);
  ASSERT_TRUE(announced.wait_for_size(1));
  EXPECT_EQ(announced.items(), std::vector<std::string>{"/u/Chapter.docx"});
}

}  // namespace
}  // namespace qb::source
