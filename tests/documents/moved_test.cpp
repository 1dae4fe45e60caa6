// Missing and moved documents: the grace period a read gives a gone file,
// following a document to its new place, remembering one found nowhere, and
// finding a missing entry's file again. The documents folder is the writer's
// home folder; the metadata search is a stand-in that answers what the test says.
#include "documents/moved.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "documents/documents_fixture.h"
#include "documents/missing.h"
#include "documents/tracking.h"

namespace qb::documents {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::DocumentsTest;

// A candidate holds a path, a creation time and a last-saved time, in that order, and the answer
// is an index into the candidates or nothing. An exact match of creation times decides by itself
// when one candidate has it; otherwise the newest save within 600 s of now decides.
TEST(ChooseMoved, ByCreationTimeElseTheNewestSavedWithinTenMinutes) {
  const FileTime now{1'000'000, 500};
  // Far more than 600 s before now, so a candidate saved at this time can win by its creation time
  // and not by its last save.
  const FileTime old{10, 0};
  struct Case {
    std::string what;
    std::optional<FileTime> old_created;
    std::vector<MoveCandidate> candidates;
    std::optional<std::size_t> chosen;
  };
  // With now at 1'000'000 s and 500 ns, the limit of 600 s falls at 999'400 s and 500 ns: a save
  // at that very nanosecond still counts, one at 499 ns does not. When two candidates share the
  // creation time looked for, the saved time has to settle it, so two old ones give no choice at
  // all rather than a guess between them.
  const std::vector<Case> cases = {
      {"the one made at the same nanosecond",
       FileTime{50, 7},
       {{"/a", FileTime{50, 8}, old}, {"/b", FileTime{50, 7}, old}},
       1},
      {"two made then, neither new", FileTime{50, 7}, {{"/a", FileTime{50, 7}, old}, {"/b", FileTime{50, 7}, old}}, {}},
      {"two made then, the newer within the limit",
       FileTime{50, 7},
       {{"/a", FileTime{50, 7}, old}, {"/b", FileTime{50, 7}, FileTime{999'400, 500}}},
       1},
      {"no time known: exactly 600 s counts", {}, {{"/a", {}, FileTime{999'400, 500}}}, 0},
      {"a nanosecond more does not", {}, {{"/a", {}, FileTime{999'400, 499}}}, {}},
      {"a time after now counts as now", {}, {{"/a", {}, FileTime{2'000'000, 0}}}, 0},
      {"the newest of several", {}, {{"/a", {}, FileTime{999'000, 0}}, {"/b", {}, FileTime{999'990, 0}}}, 1},
      {"equal times keep their order", {}, {{"/a", {}, FileTime{999'990, 0}}, {"/b", {}, FileTime{999'990, 0}}}, 0},
      {"no candidate made then: the newest", FileTime{50, 7}, {{"/a", {}, FileTime{999'990, 0}}}, 0},
      {"nothing to choose from", FileTime{50, 7}, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_moved(c.candidates, c.old_created, now), c.chosen) << c.what;
}

// Sets the access and modification times in whole seconds. The ASSERT leaves this helper alone on
// failure; the calling test goes on, with the failure recorded.
void set_modified(const fs::path& path, std::chrono::seconds ago) {
  const auto when = std::chrono::system_clock::now() - ago;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class MovedDocuments : public DocumentsTest {
 protected:
  // Tracking also makes the book the active document, which is what lets read() ask for a null
  // path and still reach it. It also sends one "documents-changed", so tests that look at events
  // call mark_events() first.
  void SetUp() override {
    load();
    book = docx("Documents/Book.docx");
    ASSERT_TRUE(track(t.app, book));
  }

  // What a read of the active document answers: the record, or the error text.
  json read() {
    // Both outcomes become one json value: a record can be indexed by key, while an error is a
    // plain string that can be compared with the expected text.
    const auto reply = t.call("read_document", {{"path", nullptr}});
    return reply ? json(*reply) : json(reply.error());
  }

  // Events since the test's set-up, by name.
  std::vector<std::string> new_events() {
    // Skips the first events_at_start names, so this gives what came after the last mark_events().
    // Without a mark the count is 0 and the event from SetUp() is included.
    auto names = event_names();
    return {names.begin() + static_cast<std::ptrdiff_t>(events_at_start), names.end()};
  }
  void mark_events() { events_at_start = event_names().size(); }

  std::string lines(const std::vector<fs::path>& paths) {
    std::string out;
    for (const fs::path& path : paths) out += path.string() + "\n";
    return out;
  }

  std::string not_found() { return could_not_find(book); }

  fs::path book;
  std::size_t events_at_start = 0;
};

TEST_F(MovedDocuments, AMovedDocumentIsFollowedByItsCreationTime) {
  const fs::path archived = docs / "Archive" / "Book.docx";
  fs::create_directories(archived.parent_path());
  // A rename keeps the file itself and with it the birth time, which is the link between the old
  // path and the new one.
  fs::rename(book, archived);
  set_modified(archived, std::chrono::hours(2));  // recognised by its birth, not by a recent save
  spotlight->answer(lines({archived}));
  mark_events();

  // Without birth times the two-hour-old save would be outside the ten minutes and the move could
  // not be recognised, so the test has nothing to check there.
  if (!creation_time(archived)) GTEST_SKIP() << "this file system keeps no birth times";
  EXPECT_EQ(read(), "\u201CBook\u201D moved to " + (docs / "Archive").string() + ". Counting it there.");
  // One grace period passes before the search, giving a file that is merely being replaced time to
  // come back.
  EXPECT_EQ(sleeps->waits(), std::vector{MISSING_GRACE});
  EXPECT_EQ(
      spotlight->runs(),
      (std::vector<std::vector<std::string>>{{"-onlyin", docs.path().string(), "kMDItemFSName == \"Book.docx\""}}));

  // The move is told before the changed list, and following the document costs one event of each
  // kind.
  EXPECT_EQ(new_events(), (std::vector<std::string>{"document-moved", "documents-changed"}));
  const auto moved = t.shell.events()[events_at_start];
  EXPECT_EQ(moved.payload,
            nlohmann::ordered_json({{"from", book.string()}, {"to", archived.string()}, {"kind", "docx"}}));
  EXPECT_EQ(project()["documents"], json({archived.string()}));
  EXPECT_EQ(project()["active"], archived.string());
  EXPECT_EQ(project()["known"].back(), archived.string());
  // The watch has to move with the entry: one on the new path, none left on the old.
  EXPECT_EQ(watches->running_for(archived), 1u);
  EXPECT_EQ(watches->running_for(book), 0u);
  EXPECT_FALSE(known_gone(book));

  // The panel reads it again at its new place.
  EXPECT_EQ(read()["path"], archived.string());
}

TEST_F(MovedDocuments, ACopyIsTakenOnlyWhenItIsTheNewestSavedWithinTenMinutes) {
  const fs::path copy = docs / "Other" / "Book.docx";
  fs::create_directories(copy.parent_path());
  fs::copy_file(book, copy);
  // The copy was made later than the book and has a birth time of its own, so its last save must
  // decide. Two hours is 7200 s, well past the limit of 600 s.
  set_modified(copy, std::chrono::hours(2));
  fs::remove(book);
  spotlight->answer(lines({copy}));

  EXPECT_EQ(read(), not_found());
  EXPECT_TRUE(known_gone(book));
  // Known to be gone: the next read searches again at once, without the wait.
  EXPECT_EQ(read(), not_found());
  // Two reads, two searches, but a single wait: the grace is spent on the first read that finds
  // the file gone, and known_gone() lets the second skip it.
  EXPECT_EQ(sleeps->waits().size(), 1u);
  EXPECT_EQ(spotlight->runs().size(), 2u);

  // Now 30 s old and inside the limit, the same copy is accepted by the next read, which also
  // clears the mark that the book is gone.
  set_modified(copy, std::chrono::seconds(30));
  mark_events();
  EXPECT_EQ(read(), "\u201CBook\u201D moved to " + (docs / "Other").string() + ". Counting it there.");
  EXPECT_EQ(new_events(), (std::vector<std::string>{"document-moved", "documents-changed"}));
  EXPECT_FALSE(known_gone(book));
}

TEST_F(MovedDocuments, AHardLinkGivesTwoCandidatesOfTheSameBirth) {
  const fs::path first = docs / "A" / "Book.docx";
  const fs::path second = docs / "B" / "Book.docx";
  fs::create_directories(first.parent_path());
  fs::create_directories(second.parent_path());
  // Hard links are further names of one file, so both candidates have the same birth and the same
  // saved time, and removing the book's own name leaves the file in place.
  fs::create_hard_link(book, first);
  fs::create_hard_link(book, second);
  fs::remove(book);
  // Changing the times through one name changes them for the other as well.
  set_modified(first, std::chrono::hours(2));
  // Given with B before A, so that the later choice of A shows the candidates were put in path
  // order and not left in the order of the search.
  spotlight->answer(lines({second, first}));

  // Two made at the old time, neither saved lately: neither is taken.
  EXPECT_EQ(read(), not_found());
  // Saved just now: the first of the two in path order.
  set_modified(first, std::chrono::seconds(5));
  EXPECT_EQ(read(), "\u201CBook\u201D moved to " + (docs / "A").string() + ". Counting it there.");
}

// Every candidate here was made or changed moments ago, so its age would let it pass. What must
// keep each out is something else: the trash, being tracked already, being a folder, a name in
// other letter case, a different name, or being the missing path itself.
TEST_F(MovedDocuments, CandidatesThatCannotBeTheDocumentAreNeverTaken) {
  const fs::path trashed = docs / ".Trash" / "Book.docx";
  fs::create_directories(trashed.parent_path());
  fs::rename(book, trashed);
  const fs::path other = docx("Tracked/Book.docx");
  ASSERT_TRUE(track(t.app, other));
  // Tracking the other document made that one active; read() asks for the active document, so the
  // book has to be put back first.
  ASSERT_TRUE(make_active(t.app, book));
  const fs::path folder = docs / "Folder" / "Book.docx";
  fs::create_directories(folder);
  const fs::path upper = docx("Upper/BOOK.docx");
  const fs::path starred = docx("Starred/Brook.docx");  // what "B*k.docx" would also find
  spotlight->answer(lines({trashed, other, folder, upper, starred, book}));

  EXPECT_EQ(read(), not_found());
  EXPECT_EQ(project()["documents"], json({book.string(), other.string()}));
}

TEST_F(MovedDocuments, TheCloudStorageFoldersAreWalkedWithoutTheSearch) {
  const fs::path synced = docs / "Library/CloudStorage/Provider/Novel/Drafts/Book.docx";
  fs::create_directories(synced.parent_path());
  fs::rename(book, synced);
  // Recent enough to be taken by its last save, so the test also holds where no birth times are
  // kept.
  set_modified(synced, std::chrono::seconds(10));
  spotlight->answer(std::nullopt);  // the search cannot run at all
  EXPECT_EQ(read(), "\u201CBook\u201D moved to " + synced.parent_path().string() + ". Counting it there.");
}

TEST_F(MovedDocuments, ANameWithAQuoteIsNeverSearchedFor) {
  const fs::path quoted = docx("Documents/Say \"Hi\".docx");
  ASSERT_TRUE(track(t.app, quoted));
  const fs::path elsewhere = docs / "Elsewhere" / "Say \"Hi\".docx";
  fs::create_directories(elsewhere.parent_path());
  fs::rename(quoted, elsewhere);
  spotlight->answer(lines({elsewhere}));
  EXPECT_EQ(read(), could_not_find(quoted));
  EXPECT_TRUE(spotlight->runs().empty());
}

TEST_F(MovedDocuments, AFilePutBackDuringTheGraceIsReadNormally) {
  const fs::path saving = docs / "Documents" / "Book.docx.saving";
  fs::rename(book, saving);
  sleeps->meanwhile = [&] { fs::rename(saving, book); };
  mark_events();
  EXPECT_EQ(read()["path"], book.string());
  EXPECT_EQ(sleeps->waits(), std::vector{MISSING_GRACE});
  EXPECT_TRUE(spotlight->runs().empty());
  EXPECT_TRUE(new_events().empty());
}

using MissingDocuments = DocumentsTest;

TEST_F(MissingDocuments, AnEntryMissingAtStartIsFoundAgainOnTheReadAfterItsFileAppears) {
  const fs::path later = docs / "Later.docx";
  // Written before load(), so the entry is taken in while its file does not exist.
  write_project(
      {{"documents", {later.string()}}, {"active", later.string()}, {"known", {later.string()}}, {"seeded", true}});
  load();
  // Taken after load(), so the comparison at the end covers what the two reads do to the file and
  // not what loading does.
  const std::string saved = testing::read_file(t.dir / "project.json");
  EXPECT_EQ(t.call("read_document").error(), could_not_find(later));
  EXPECT_EQ(watches->running_for(later), 0u);

  docx("Later.docx", "Found at last.");
  const auto before = event_names().size();
  const auto record = t.call("read_document");
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ((*record)["kind"], "docx");
  // The watch that could not be set on an absent file is started by the read that finds it, and
  // the list is announced once.
  EXPECT_EQ(watches->running_for(later), 1u);
  EXPECT_EQ(event_names().size(), before + 1);
  EXPECT_EQ(event_names().back(), "documents-changed");
  EXPECT_FALSE(known_gone(later));
  const json list = t.call("documents").value();
  EXPECT_EQ(list["documents"][0]["missing"], false);
  EXPECT_EQ(list["documents"][0]["kind"], "docx");
  // Nothing saved changed.
  EXPECT_EQ(testing::read_file(t.dir / "project.json"), saved);
}

}  // namespace
}  // namespace qb::documents
