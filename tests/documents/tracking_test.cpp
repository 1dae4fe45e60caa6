// Tracking, untracking, the active document and dropped files, with their
// saves and the "documents-changed" announcement.
#include "documents/tracking.h"

#include <future>

#include "documents/documents_fixture.h"
#include "documents/drops.h"
#include "documents/tracked_list.h"

namespace qb::documents {
namespace {

using nlohmann::json;
using testing::DocumentsTest;
using testing::read_file;

using Tracking = DocumentsTest;
using Drops = DocumentsTest;

// The project file inside a package is what a user may pick, but the package folder is what gets
// listed, watched and returned, so both ways of naming it lead to one entry.
TEST_F(Tracking, ProjectFileStandsForItsPackage) {
  load();
  const auto novel = scrivener("Book");
  EXPECT_EQ(track(t.app, novel / "Book.scrivx").value(), novel.string());
  EXPECT_EQ(project()["documents"], json({novel.string()}));
  EXPECT_EQ(project()["active"], novel.string());
  EXPECT_EQ(project()["known"], json({novel.string()}));
  EXPECT_EQ(watches->running_for(novel), 1u);
  EXPECT_EQ(event_names(), std::vector<std::string>{"documents-changed"});
}

TEST_F(Tracking, TrackingATrackedDocumentOnlyMakesItActive) {
  load();
  const auto a = docx("A.docx");
  const auto b = docx("B.docx");
  ASSERT_TRUE(track(t.app, a));
  ASSERT_TRUE(track(t.app, b));
  // The "." is resolved before the list is searched, so this finds the entry for A and adds none.
  EXPECT_EQ(track(t.app, docs.path() / "." / "A.docx").value(), a.string());
  EXPECT_EQ(project()["documents"], json({a.string(), b.string()}));
  EXPECT_EQ(project()["active"], a.string());
  // The list keeps its order, while the remembered paths move the latest to the end: A was first
  // and now follows B.
  EXPECT_EQ(project()["known"], json({b.string(), a.string()}));
  EXPECT_EQ(watches->running_for(a), 1u);
  // Three calls, three announcements: making a tracked document active is a change like the
  // others.
  EXPECT_EQ(event_names().size(), 3u);
}

TEST_F(Tracking, WhatIsNoDocumentIsRefused) {
  load();
  const std::string saved = read_file(t.dir / "project.json");
  // A folder with the right extension: a docx has to be a file, so the name alone does not make it
  // a document.
  std::filesystem::create_directories(docs / "Folder.docx");
  testing::write_file(docs / "notes.txt", "x");
  for (const auto& path : {docs / "Folder.docx", docs / "notes.txt", docs / "Absent.docx"}) {
    EXPECT_EQ(track(t.app, path).error(), testing::not_readable(path.string()));
  }
  // A refusal comes before any change, so nothing is saved or announced.
  EXPECT_EQ(read_file(t.dir / "project.json"), saved);
  EXPECT_TRUE(t.shell.events().empty());
}

TEST_F(Tracking, RetrackingAMissingDocumentReplacesItsEntryAtTheEnd) {
  const auto book = docs / "Book.docx";
  const auto other = docx("Other.docx");
  // The book is first in the list while its file is absent, so its place at the end afterwards
  // shows that the entry was replaced and not just filled in.
  write_project({{"documents", {book.string(), other.string()}}, {"known", json::array()}, {"seeded", true}});
  load();  // Book.docx is not there yet: listed as missing
  docx("Book.docx");
  EXPECT_EQ(track(t.app, book).value(), book.string());
  auto tracker = t.app.state().tracker();
  ASSERT_EQ(tracker->tracked.size(), 2u);
  EXPECT_EQ(tracker->tracked[0].path, other);
  EXPECT_EQ(tracker->tracked[1].path, book);
  EXPECT_EQ(tracker->tracked[1].kind, source::Kind::docx);
  EXPECT_EQ(tracker->active, book);
}

TEST_F(Tracking, WatcherFailureKeepsTheMissingEntry) {
  const auto book = docs / "Book.docx";
  write_project(
      {{"active", book.string()}, {"documents", {book.string()}}, {"known", {book.string()}}, {"seeded", true}});
  const std::string saved = read_file(t.dir / "project.json");
  load();
  docx("Book.docx");
  watches->failing[book.string()] = "No space left on device";
  EXPECT_EQ(track(t.app, book).error(), "Couldn't watch " + book.string() + ": No space left on device");
  {
    // The tracker handle ends with this block, before changed() works on the same state.
    auto tracker = t.app.state().tracker();
    ASSERT_EQ(tracker->tracked.size(), 1u);
    // An entry without a kind is a missing one: the failed attempt has not left it half filled in.
    EXPECT_FALSE(tracker->tracked[0].kind);
  }
  // A later save still lists the document.
  ASSERT_TRUE(changed(t.app));
  EXPECT_EQ(read_file(t.dir / "project.json"), saved);
}

TEST_F(Tracking, UntrackingMovesTheActiveDocument) {
  load();
  const auto a = docx("A.docx");
  const auto b = docx("B.docx");
  const auto c = docx("C.docx");
  for (const auto& p : {a, b, c}) ASSERT_TRUE(track(t.app, p));
  // Tracking C last made it the active document; the first step needs B to be active, so that
  // untracking has to choose another.
  ASSERT_TRUE(make_active(t.app, b));

  struct Step {
    std::filesystem::path untracked;
    json documents;
    json active;
  };
  // The steps build on each other. Untracking the active B passes the role to A; a path that was
  // not tracked changes nothing; removing C leaves the active A alone; removing A, the last entry,
  // leaves no active document.
  for (const auto& step :
       {Step{b, {a.string(), c.string()}, a.string()}, Step{docs / "Never.docx", {a.string(), c.string()}, a.string()},
        Step{c, {a.string()}, a.string()}, Step{a, json::array(), nullptr}}) {
    const auto before = t.shell.events().size();
    ASSERT_TRUE(untrack(t.app, step.untracked)) << step.untracked;
    EXPECT_EQ(project()["documents"], step.documents) << step.untracked;
    EXPECT_EQ(project()["active"], step.active) << step.untracked;
    // Even the step that changes nothing counts as a success, with its own save and announcement.
    EXPECT_EQ(t.shell.events().size(), before + 1) << "saved and announced: " << step.untracked;
    EXPECT_EQ(watches->running_for(step.untracked), 0u);
  }
  // Untracking leaves the remembered paths alone.
  EXPECT_EQ(project()["known"], json({a.string(), b.string(), c.string()}));
}

TEST_F(Tracking, MakeActiveNeedsATrackedDocument) {
  load();
  const auto a = docx("A.docx");
  ASSERT_TRUE(track(t.app, a));
  const std::string saved = read_file(t.dir / "project.json");
  const auto events = t.shell.events().size();
  // The error comes before anything is touched: the file and the number of events stay as they
  // were.
  EXPECT_EQ(make_active(t.app, docs / "B.docx").error(), (docs / "B.docx").string() + " isn't tracked.");
  EXPECT_EQ(read_file(t.dir / "project.json"), saved);
  EXPECT_EQ(t.shell.events().size(), events);
}

TEST_F(Tracking, AFailedSaveKeepsTheChangeAndIsNotAnnounced) {
  load();
  const auto a = docx("A.docx");
  std::filesystem::remove(t.dir / "project.json");
  // A folder in the place of the file makes the save fail for any user, whereas taking away write
  // permission would not stop root.
  std::filesystem::create_directory(t.dir / "project.json");  // no file can be written there
  const auto answer = track(t.app, a);
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().starts_with("Couldn't save " + (t.dir / "project.json").string() + ": "))
      << answer.error();
  EXPECT_TRUE(t.shell.events().empty());
  // The change stays in memory although the caller got an error, so a later save can still write
  // it.
  EXPECT_EQ(t.app.state().tracker()->active, a);
}

TEST_F(Tracking, SavesTakeTurns) {
  load();
  // While one save holds the list lock, another waits and writes nothing.
  std::unique_lock first_save(t.app.state().list_lock);
  // Removed while the lock is held, so the file coming back is proof that the second save has run.
  std::filesystem::remove(t.dir / "project.json");
  auto second = std::async(std::launch::async, [&] { return save_list(t.app.state()); });
  // A timeout is the wanted result here: the other save is still waiting for its turn.
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  EXPECT_FALSE(std::filesystem::exists(t.dir / "project.json"));
  first_save.unlock();
  EXPECT_TRUE(second.get());
  EXPECT_TRUE(std::filesystem::exists(t.dir / "project.json"));
}

TEST_F(Tracking, ConcurrentChangesEachWriteACompleteList) {
  load();
  std::vector<std::filesystem::path> books;
  // All files are made before the first thread starts, so the threads compete over the list alone.
  for (int i = 0; i < 8; ++i) books.push_back(docx("Book " + std::to_string(i) + ".docx"));
  std::vector<std::future<std::expected<std::string, std::string>>> tracking;
  for (const auto& book : books)
    tracking.push_back(std::async(std::launch::async, [&, book] { return track(t.app, book); }));
  // Getting each result also waits for its thread, so the checks below see the finished state.
  for (auto& f : tracking) EXPECT_TRUE(f.get());
  // The last save wrote after the last change: every document is in the file.
  const json saved = project();
  // The order in which the threads get their turn is not fixed, so the counts are compared and not
  // the lists.
  EXPECT_EQ(saved["documents"].size(), books.size());
  EXPECT_EQ(saved["known"].size(), books.size());
  EXPECT_EQ(event_names().size(), books.size());
  EXPECT_FALSE(std::filesystem::exists(t.dir / "project.json.tmp"));
}

// Files dropped on the window: tracked in drop order on a worker, refusals
// sent in one "track-refused" event.
TEST_F(Drops, ReadableOnesAreTrackedAndTheRestRefusedInOneEvent) {
  load();
  const auto first = docx("First.docx");
  const auto last = docx("Last.docx");
  const auto notes = docs / "Notes.txt";
  testing::write_file(notes, "not a manuscript");

  track_dropped(t.app, {first.string(), notes.string(), last.string()});
  // The call returns before the work is done, so the test waits for the last of the three events.
  ASSERT_TRUE(testing::eventually([&] { return t.shell.events().size() == 3; }));
  // The notes were dropped second, but their refusal comes last: refusals are gathered and sent
  // once the whole drop has been gone through.
  EXPECT_EQ(event_names(), (std::vector<std::string>{"documents-changed", "documents-changed", "track-refused"}));
  EXPECT_EQ(t.shell.events().back().payload, testing::not_readable(notes.string()));
  EXPECT_EQ(project()["documents"], json({first.string(), last.string()}));
  // Each tracked document becomes the active one, so the last one dropped that could be read ends
  // up active.
  EXPECT_EQ(project()["active"], last.string());
}

TEST_F(Drops, RefusalTextsAreJoinedBySpaces) {
  load();
  track_dropped(t.app, {"/no/such/A.docx", "relative.odt"});
  // Nothing was tracked, so the refusal is the first event and any event is enough to wait for.
  ASSERT_TRUE(testing::eventually([&] { return !t.shell.events().empty(); }));
  EXPECT_EQ(t.shell.events()[0].payload,
            testing::not_readable("/no/such/A.docx") + " " + testing::not_readable("relative.odt"));
}

TEST_F(Drops, WithoutRefusalsNoEventIsSent) {
  load();
  const auto book = docx("Book.docx");
  track_dropped(t.app, {book.string()});
  ASSERT_TRUE(testing::eventually([&] { return !t.shell.events().empty(); }));
  // Nothing follows the change.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // An event that should not come cannot be waited for, so the list is checked a short while after
  // the change was announced.
  EXPECT_EQ(event_names(), std::vector<std::string>{"documents-changed"});
}

}  // namespace
}  // namespace qb::documents
