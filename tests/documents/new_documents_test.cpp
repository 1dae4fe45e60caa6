// The new-document watcher: bursts as a state machine, which changed path is
// a new document, the offers, and the thread on real file events over a
// temporary home folder (the documents folder of the fixture).
#include "documents/new_documents.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "app/prefs.h"
#include "documents/documents_fixture.h"
#include "documents/new_document_watch.h"
#include "documents/tracking.h"
#include "platform/file_events.h"
#include "platform/inotify_probe.h"
#include "platform/linux/walk_search.h"

namespace qb::documents {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using testing::DocumentsTest;
using testing::FakeShell;

// Turns an offset into a point on an invented timeline, so these tests choose every moment
// themselves and wait for nothing.
util::SteadyTime at(std::chrono::milliseconds ms) { return util::SteadyTime{} + ms; }

// Runs paths arriving at the given times through the collector as the
// watcher's thread does; each burst as the times of its paths and the moment it ended.
struct Burst {
  std::vector<int> arrivals;
  // Milliseconds from the start of the timeline, not the length of the burst: a lone path at 1500
  // ends its burst at 3000.
  int ended;
  bool operator==(const Burst&) const = default;
};
// The arrival times must be in ascending order. For {0, 1500}, the wait after the first path runs
// until 1500; the second is not before that moment, so the first burst ends at 1500 and the second
// path opens a new one.
std::vector<Burst> bursts_of(const std::vector<int>& arrivals_ms) {
  std::vector<Burst> bursts;
  // One collector serves all the bursts, so take() has to leave it empty and with its times reset
  // for the next one.
  BurstCollector collector;
  std::size_t next = 0;
  while (next < arrivals_ms.size()) {
    Burst burst{{arrivals_ms[next]}, 0};
    util::SteadyTime now = at(std::chrono::milliseconds(arrivals_ms[next]));
    collector.add("/p" + std::to_string(next++), now);
    for (;;) {
      // No time to wait until means the burst is over at this very moment, as when five seconds
      // have passed since its first path.
      const auto until = collector.wait_until(now);
      if (!until) break;
      // Strictly before: a path arriving exactly when the wait runs out belongs to the next burst.
      if (next < arrivals_ms.size() && at(std::chrono::milliseconds(arrivals_ms[next])) < *until) {
        now = at(std::chrono::milliseconds(arrivals_ms[next]));
        burst.arrivals.push_back(arrivals_ms[next]);
        collector.add("/p" + std::to_string(next++), now);
      } else {
        now = *until;
        break;
      }
    }
    burst.ended = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - at(0ms)).count());
    // Each path has its own number, so none merges with another and the count must equal the
    // arrivals. The call also empties the collector for the next round.
    EXPECT_EQ(collector.take().size(), burst.arrivals.size());
    bursts.push_back(burst);
  }
  return bursts;
}

TEST(BurstCollector, EndsAfterAQuietWaitOrOnceFiveSecondsHavePassed) {
  struct Case {
    std::string what;
    std::vector<int> arrivals;
    std::vector<Burst> bursts;
  };
  // With a path every second, the one at 4000 starts a wait until 5500 and the one at 5000 arrives
  // within it; five seconds have then passed, so no further wait begins and the burst ends at
  // 5000. In the last case the path at 4200 allows a wait until 5700, so the one at 5600 still
  // joins and ends the burst on arrival.
  const std::vector<Case> cases = {
      {"one path: 1.5 s of quiet", {0}, {{{0}, 1500}}},
      {"each within 1.5 s of the last", {0, 1000, 2400}, {{{0, 1000, 2400}, 3900}}},
      {"a path 1.5 s after the last begins another", {0, 1500}, {{{0}, 1500}, {{1500}, 3000}}},
      {"a path every second: the first wait at 5 s ends it",
       {0, 1000, 2000, 3000, 4000, 5000, 6000},
       {{{0, 1000, 2000, 3000, 4000, 5000}, 5000}, {{6000}, 7500}}},
      {"a wait starting before 5 s still waits its 1.5 s",
       {0, 1400, 2800, 4200, 5600},
       {{{0, 1400, 2800, 4200, 5600}, 5600}}},
  };
  for (const Case& c : cases) EXPECT_EQ(bursts_of(c.arrivals), c.bursts) << c.what;
}

// The order is that of the paths, not of arrival: /b comes first and is returned second. Once
// taken, the collector is empty and has nothing to wait for.
TEST(BurstCollector, TakesEachPathOnceInOrder) {
  BurstCollector collector;
  for (const char* path : {"/b", "/a", "/b", "/c", "/a"}) collector.add(path, at(0ms));
  EXPECT_EQ(collector.take(), (std::vector<fs::path>{"/a", "/b", "/c"}));
  EXPECT_EQ(collector.wait_until(at(9s)), std::nullopt);
}

class NewDocuments : public DocumentsTest {
 protected:
  void SetUp() override { load(); }

  // Now as the file system would stamp a file made now.
  FileTime now() { return to_file_time(std::chrono::system_clock::now()); }

  // Keeps the offers apart from other events, such as the "documents-changed" that tracking sends.
  std::vector<FakeShell::Event> offers() {
    std::vector<FakeShell::Event> found;
    for (auto& event : t.shell.events())
      if (event.name == "new-document") found.push_back(event);
    return found;
  }
  std::vector<std::string> offered_paths() {
    std::vector<std::string> paths;
    for (const auto& event : offers()) paths.push_back(event.payload["path"]);
    return paths;
  }

  std::string lines(const std::vector<fs::path>& paths) {
    std::string out;
    for (const fs::path& path : paths) out += path.string() + "\n";
    return out;
  }

  // Made with the fixture, before SetUp() loads the list. Tests that use it call start() before
  // giving it bursts or sweeps, because start() fixes which documents count as already there.
  NewDocumentFinder finder{t.app};
};

TEST_F(NewDocuments, AChangedPathBelongsToANewDocumentAtItOrUpToFiveFoldersAbove) {
  const fs::path draft = docx("Documents/Draft.docx");
  // The draft is made first and its birth sets the limit for all cases; the files made after it
  // are no older, so if one of them is refused, age is not the reason.
  const auto made = creation_time(draft);
  if (!made) GTEST_SKIP() << "this file system keeps no birth times";
  const fs::path book = docs / "Documents/Book.scriv";
  fs::create_directories(book);
  testing::write_file(book / "Book.scrivx", "<ScrivenerProject/>");
  // Going up from this file, d, c, b and a are four folders and Book.scriv is the fifth, so the
  // package is found. One more folder, e, puts the package sixth and out of reach.
  const fs::path five_below = docs / "Documents/Book.scriv/a/b/c/d/content.rtf";
  const fs::path six_below = docs / "Documents/Book.scriv/a/b/c/d/e/content.rtf";
  fs::create_directories(six_below.parent_path());
  testing::write_file(five_below, "{\\rtf1}");
  testing::write_file(six_below, "{\\rtf1}");
  const fs::path untitled = docx("Documents/Untitled 2.docx");
  const fs::path lock = docx("Documents/~$aft.docx");
  const fs::path trashed = docx(".Trash/Draft.docx");
  testing::write_file(docs / "Documents/notes.txt", "x");
  const FileTime birth = *made;
  // Exactly 600 s after the draft's birth, the last moment at which it is still new; the second
  // case adds one nanosecond and gets nothing.
  const FileTime later{birth.seconds + 600, birth.nanoseconds};

  struct Case {
    fs::path changed;
    FileTime now;
    std::optional<fs::path> document;
  };
  const std::vector<Case> cases = {
      {draft, later, draft},
      {draft, {later.seconds, later.nanoseconds + 1}, {}},
      {draft, {birth.seconds - 10, 0}, draft},  // a birth after now counts as now
      {five_below, later, book},
      {six_below, later, {}},
      {untitled, later, {}},
      {lock, later, {}},
      {trashed, later, {}},
      {docs / "Documents/notes.txt", later, {}},
      {docs / "Documents/Gone.docx", later, {}},
  };
  for (const Case& c : cases) {
    const auto found = new_document_at(c.changed, c.now);
    // The answer is the document and not the changed path: for a file deep inside a package it
    // names the package folder.
    EXPECT_EQ(found ? std::optional(found->path) : std::nullopt, c.document) << c.changed;
  }
}

TEST_F(NewDocuments, ADocumentIsOfferedOnceWithTheWindowShownUnfocused) {
  const fs::path draft = docx("Documents/Draft.docx");
  // The draft exists already, but start() learns what was there from the search, and the search
  // has not named it, so it still counts as new.
  finder.start(at(0s));
  finder.on_burst({draft, docs / "Documents"}, now());
  finder.offer_found();
  ASSERT_EQ(offers().size(), 1u);
  const json payload = offers()[0].payload;
  EXPECT_EQ(payload["path"], draft.string());
  EXPECT_EQ(payload["name"], "Draft");
  EXPECT_EQ(payload["kind"], "docx");
  EXPECT_EQ(payload["missing"], false);
  EXPECT_EQ(payload["modified"], modified_ms(draft).value());
  EXPECT_EQ(payload["created"], created_ms(draft).value());
  EXPECT_EQ(t.shell.window.shown_without_focus, 1);
  // The offer is remembered in the tracker's state, and track_document goes by that when it
  // accepts the path below.
  EXPECT_EQ(t.app.state().tracker()->offered, std::vector<fs::path>{draft});
  // Offered: the writer may track it.
  EXPECT_EQ(t.call("track_document", {{"path", draft.string()}}).value(), draft.string());

  // By now the draft has been offered and is tracked too, so the same path in another burst brings
  // neither an event nor the window.
  finder.on_burst({draft}, now());
  finder.offer_found();
  EXPECT_EQ(offers().size(), 1u);
  EXPECT_EQ(t.shell.window.shown_without_focus, 1);
}

TEST_F(NewDocuments, WhatIsThereAtTheStartOrTrackedIsNeverOffered) {
  const fs::path there = docx("Documents/There.docx");
  const fs::path tracked = docx("Documents/Tracked.docx");
  ASSERT_TRUE(track(t.app, tracked));
  // Has to be set before start(), whose search for documents made in the last 600 s decides what
  // counts as already there.
  spotlight->answer(lines({there}));
  finder.start(at(0s));
  EXPECT_EQ(spotlight->runs().back(),
            (std::vector<std::string>{"-onlyin", docs.path().string(), source::search_query(source::Created{600})}));
  const fs::path fresh = docx("Documents/Fresh.docx");
  // All three are young enough and arrive in the same burst, so what separates them is their
  // history: one seen at the start, one tracked, one neither.
  finder.on_burst({there, tracked, fresh}, now());
  finder.offer_found();
  EXPECT_EQ(offered_paths(), std::vector<std::string>{fresh.string()});
}

TEST_F(NewDocuments, WhileAskingIsOffNothingIsOfferedNorMarkedSeen) {
  // Turned off before the burst. The draft must not be marked as seen meanwhile, or the sweep
  // further down would pass over it.
  ASSERT_TRUE(app::set_pref(t.dir.path(), app::pref_key::kAskNewDocuments, false));
  const fs::path draft = docx("Documents/Draft.docx");
  finder.start(at(0s));
  finder.on_burst({draft}, now());
  finder.offer_found();
  EXPECT_TRUE(offers().empty());
  EXPECT_EQ(t.shell.window.shown_without_focus, 0);

  // Turned on again within its ten minutes: the next sweep finds and offers it.
  ASSERT_TRUE(app::set_pref(t.dir.path(), app::pref_key::kAskNewDocuments, true));
  spotlight->answer(lines({draft}));
  // Counted after start(), so its own search is left out of the comparisons below.
  const auto runs = spotlight->runs().size();
  finder.maybe_sweep(at(59s));
  finder.offer_found();
  EXPECT_EQ(spotlight->runs().size(), runs);
  EXPECT_TRUE(offers().empty());
  // Sweeps are 60 s apart counting from start() at 0: the call at 59 s does nothing, this one
  // searches, and the next is due at 120 s, so the call at 119 s does nothing either.
  finder.maybe_sweep(at(60s));
  finder.offer_found();
  EXPECT_EQ(spotlight->runs().size(), runs + 1);
  EXPECT_EQ(offered_paths(), std::vector<std::string>{draft.string()});
  // The next sweep is due a minute after this one.
  finder.maybe_sweep(at(119s));
  EXPECT_EQ(spotlight->runs().size(), runs + 1);
}

TEST_F(NewDocuments, TheSweepLeavesOutUntitledDocuments) {
  const fs::path untitled = docx("Documents/Untitled.docx");
  const fs::path named = docx("Documents/Named.docx");
  spotlight->answer(lines({untitled, named}));
  finder.start(at(0s));  // both were there at the start: seen
  // The sweep is given the untitled document alone, so any offer could come from nothing else.
  spotlight->answer(lines({untitled}));
  finder.maybe_sweep(at(60s));
  finder.offer_found();
  EXPECT_TRUE(offers().empty());
  // Given a name within its ten minutes, it is offered.
  const fs::path renamed = docs / "Documents/Chapter One.docx";
  // A rename keeps the birth time, so the document is still new, and being seen goes by path: the
  // new path was not in the answer at the start.
  fs::rename(untitled, renamed);
  finder.on_burst({renamed}, now());
  finder.offer_found();
  EXPECT_EQ(offered_paths(), std::vector<std::string>{renamed.string()});
}

// The thread on the real file events and the real search stand-in, in
// virtual time: a new document in a subfolder is offered once; a document
// there at the start and a lock file are not.
TEST_F(NewDocuments, OnRealFileEventsANewDocumentIsOfferedOnce) {
  const fs::path old = docx("Documents/Old.docx");
  fs::create_directories(docs / "Documents/Drafts");
  if (!creation_time(old)) GTEST_SKIP() << "this file system keeps no birth times";
  t.app.set_search_place(
      {platform::make_walk_search({.now = [] { return std::chrono::system_clock::now(); }, .recently_used = {}}),
       docs.path()});
  // Waits run on this clock and pass when the test advances it. The wall clock stays real, because
  // the ages of documents are measured against birth times stamped by the file system. Being
  // declared before the watcher, the clock also outlives it.
  util::ManualClock clock;
  auto watcher = watch_for_new_documents(t.app, {.file_events = platform::file_events(), .clock = clock, .wall = [] {
                                                   return std::chrono::system_clock::now();
                                                 }});
  // Documents, Drafts and the home folder (to see Documents replaced).
  ASSERT_TRUE(testing::eventually([] { return testing::watched_folder_count().value_or(0) >= 3; }));

  // Changes are made after the watches are known to be in place; an earlier one could go unnoticed
  // and the test would prove nothing about it.
  docx("Documents/Old.docx", "Saved again.");
  const fs::path chapter = docx("Documents/Drafts/Chapter.docx");
  docx("Documents/Drafts/~$apter.docx");
  ASSERT_TRUE(testing::eventually([&] {
    // File events come in real time, so their moment on the manual clock is not known. Stepping at
    // each try lets the 1.5 s of quiet pass, three steps at least, whenever they arrive.
    clock.advance(500ms);
    return !offers().empty();
  }));
  // Ten more seconds of virtual time, enough for another burst to end, so a second or unwanted
  // offer would show up.
  for (int i = 0; i < 20; ++i) clock.advance(500ms);
  watcher.reset();
  EXPECT_EQ(offered_paths(), std::vector<std::string>{chapter.string()});
  EXPECT_EQ(offers()[0].payload["name"], "Chapter");
  EXPECT_EQ(t.shell.window.shown_without_focus, 1);
}

}  // namespace
}  // namespace qb::documents
