// The document commands as the panel calls them, through the real dispatcher.
#include <fcntl.h>
#include <sys/stat.h>

#include <future>

#include "documents/documents_fixture.h"
#include "documents/file_times.h"
#include "documents/tracking.h"

namespace qb::documents {
namespace {

using nlohmann::json;
using testing::DocumentsTest;
using testing::read_file;

// Calls document commands by name through t.call and compares each reply with what the call leaves
// behind: the list in project.json, the log lines and the shell's events. Most tests begin from
// the state SetUp builds, in which A.docx is active, so a test that adds or activates another
// document moves the starting point for its later calls. Two tests need a different start. One
// loads a saved list into a second application, and the last uses no fixture, because it has to
// call a command before the list is loaded.
const std::string kWordXml = "<w:document><w:body><w:p><w:r><w:t>Chapter one.</w:t></w:r></w:p></w:body></w:document>";

// SetUp reaches its four kinds of path by different routes: track, track then untrack, a direct
// push into the tracker, and a file that is merely created. Only the first is in the saved
// documents afterwards, while the saved known paths are Known.docx and A.docx, in that order.
class DocumentCommands : public DocumentsTest {
 protected:
  // A tracked (and active), a known-only, an offered and an untracked document.
  void SetUp() override {
    // The load comes first because it installs the tracker that track, untrack and the push below
    // work on. The temporary folder has no project.json yet, so the list starts empty.
    load();
    a = docx("A.docx");
    known = docx("Known.docx");
    offered = docx("Offered.docx");
    untracked = docx("Untracked.docx");
    ASSERT_TRUE(track(t.app, known));  // tracked once, removed since
    ASSERT_TRUE(untrack(t.app, known));
    // The push skips the search and saves nothing, so this path is in neither the saved documents
    // nor the saved known paths.
    t.app.state().tracker()->offered.push_back(offered);  // as a suggestion leaves it
    ASSERT_TRUE(track(t.app, a));
  }

  // Gives the lines added since the caller counted them: with 4 lines before and 5 now, the result
  // is the fifth alone. The count must come from the same log, which may only have grown, or the
  // start iterator would lie past the end.
  std::vector<std::string> new_log_lines(std::size_t before) {
    auto lines = log_lines();
    return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
  }

  std::filesystem::path a, known, offered, untracked;
};

TEST_F(DocumentCommands, RefusalsAreAnsweredAndLogged) {
  struct Case {
    const char* command;
    json args;
    // Anything but a text is compared with the reply's value, so null here means the command
    // succeeds and answers null.
    json answer;  // a text is an error
    // The exact lines the call adds, so an empty list requires that it logs nothing.
    std::vector<std::string> logged;
  };
  const std::string refused_read = "read_document: refused, not a tracked document";
  const std::string u = untracked.string();
  // Being known isn't enough to read or activate a document, and a relative path isn't matched to
  // the tracked file it ends like. The path with a NUL appended must be refused too, although a C
  // string would stop at the NUL and name A.docx. For front_document one untracked path among
  // several refuses the call, but only the log shows it: the reply is null, as it is for a tracked
  // path.
  const std::vector<Case> cases = {
      {"read_document", {{"path", known.string()}}, known.string() + " isn't tracked.", {refused_read}},
      {"read_document", {{"path", u}}, u + " isn't tracked.", {refused_read}},
      {"read_document", {{"path", "docs/A.docx"}}, "docs/A.docx isn't tracked.", {refused_read}},
      {"read_document",
       {{"path", a.string() + std::string(1, '\0')}},
       a.string() + '\0' + " isn't tracked.",
       {refused_read}},
      {"set_active_document",
       {{"path", known.string()}},
       known.string() + " isn't tracked.",
       {"set_active_document: refused, not a tracked document"}},
      {"track_document",
       {{"path", u}},
       u + " isn't tracked.",
       {"track_document: refused, not a document offered or tracked"}},
      {"front_document",
       {{"paths", {a.string(), u, known.string()}}},
       nullptr,
       {"front_document: refused, not a tracked document"}},
      {"front_document", {{"paths", {a.string()}}}, nullptr, {}},
  };
  for (const auto& c : cases) {
    // Counted anew for each case, since the log keeps the refusals of the cases before it.
    const auto before = log_lines().size();
    const auto reply = t.call(c.command, c.args);
    if (c.answer.is_string())
      EXPECT_EQ(reply.error(), c.answer.get<std::string>()) << c.command << " " << c.args;
    else
      EXPECT_EQ(reply.value(), c.answer) << c.command << " " << c.args;
    EXPECT_EQ(new_log_lines(before), c.logged) << c.command << " " << c.args;
  }
  // Nothing refused changed the list.
  EXPECT_EQ(project()["documents"], json({a.string()}));
}

TEST_F(DocumentCommands, TrackDocumentTakesKnownAndOfferedPaths) {
  EXPECT_EQ(t.call("track_document", {{"path", known.string()}}).value(), known.string());
  EXPECT_EQ(t.call("track_document", {{"path", offered.string()}}).value(), offered.string());
  // Newly tracked documents go to the end, in the order of the calls.
  EXPECT_EQ(project()["documents"], json({a.string(), known.string(), offered.string()}));
  // Tracking also activates, so the later of the two calls decides.
  EXPECT_EQ(project()["active"], offered.string());
}

TEST_F(DocumentCommands, ReadDocumentReadsTheActiveOrTheNamedDocument) {
  const auto b = docx("B.docx", "Chapter two.");
  ASSERT_TRUE(track(t.app, b));
  // Tracking B.docx made it active, so A.docx has to be activated again before a read without a
  // path can return it. The "/./" in the middle shows that another spelling of a tracked path is
  // accepted.
  const auto activated = t.call("set_active_document", {{"path", (docs.path() / "." / "A.docx").string()}});
  ASSERT_TRUE(activated) << activated.error();
  EXPECT_EQ(*activated, nullptr);

  const auto read_active = t.call("read_document", {{"path", nullptr}});
  ASSERT_TRUE(read_active) << read_active.error();
  const auto active = *read_active;
  EXPECT_EQ(active["kind"], "docx");
  // The stored spelling comes back, not the one with "/./" that activated the document.
  EXPECT_EQ(active["path"], a.string());
  EXPECT_EQ(active["name"], "A");
  // The whole word/document.xml is returned unchanged. kWordXml must therefore stay equal to what
  // the fixture's docx() writes for its default text.
  EXPECT_EQ(active["document"], kWordXml);
  // Leaving the path out means the same as passing null.
  EXPECT_EQ(t.call("read_document").value(), active);

  // Another form of a tracked path reads the stored path.
  std::filesystem::create_directory(docs / "x");
  // The folder x was created so that "x/../B.docx" also resolves on disk. A.docx is active here,
  // so getting B.docx proves that the named path decides.
  const auto named = t.call("read_document", {{"path", (docs.path() / "x" / ".." / "B.docx").string()}}).value();
  EXPECT_EQ(named["path"], b.string());
  EXPECT_NE(named["document"].get<std::string>().find("Chapter two."), std::string::npos);
}

TEST_F(DocumentCommands, ReadDocumentOfAGoneFileSaysSo) {
  std::filesystem::remove(a);
  // The search gives no answer, so there is no new place to offer for the deleted file and the
  // read has to fail.
  spotlight->answer(std::nullopt);
  EXPECT_EQ(t.call("read_document", {{"path", nullptr}}).error(),
            "Couldn't find " + a.string() + ". If you moved it, remove it and add it again.");
  // Removal works without the file. With the list now empty, the same read fails for another
  // reason and gives another message.
  ASSERT_EQ(t.call("remove_document", {{"path", a.string()}}).value(), nullptr);
  EXPECT_EQ(t.call("read_document", {{"path", nullptr}}).error(), "Nothing tracked yet.");
}

TEST_F(DocumentCommands, ReadDocumentRefreshesTheCreationTime) {
  // Clears the stored time so that only the read can fill it in. A.docx is both the first entry
  // and the active document, so a call without a path reaches it.
  t.app.state().tracker()->tracked[0].created.reset();
  ASSERT_TRUE(t.call("read_document").has_value());
  EXPECT_EQ(t.app.state().tracker()->tracked[0].created, creation_time(a));
}

TEST_F(DocumentCommands, RemoveDocumentOfAnUntrackedPathStillSavesAndAnnounces) {
  // With the file gone, its return proves that the command saved, even though the list itself
  // didn't change.
  std::filesystem::remove(t.dir / "project.json");
  const auto events = t.shell.events().size();
  EXPECT_EQ(t.call("remove_document", {{"path", untracked.string()}}).value(), nullptr);
  EXPECT_EQ(project()["documents"], json({a.string()}));
  EXPECT_EQ(t.shell.events().size(), events + 1);
  EXPECT_EQ(t.shell.events().back().name, "documents-changed");
}

TEST_F(DocumentCommands, AddDocumentCancelledChangesNothing) {
  const std::string saved = read_file(t.dir / "project.json");
  const auto events = t.shell.events().size();
  // No open_answer has been set, which is how the shell plays a cancelled dialog.
  EXPECT_EQ(t.call("add_document").value(), nullptr);
  EXPECT_EQ(read_file(t.dir / "project.json"), saved);
  EXPECT_EQ(t.shell.events().size(), events);

  ASSERT_EQ(t.shell.open_dialogs.size(), 1u);
  const auto& dialog = t.shell.open_dialogs[0];
  EXPECT_EQ(dialog.title, "Track a Scrivener project, Word, Pages, LibreOffice or OpenOffice document, or Vellum book");
  EXPECT_EQ(dialog.filter_name, "Scrivener project, Word, Pages, LibreOffice or OpenOffice document, Vellum book");
  // The bracket pairs make each pattern match in any letter case: "*.[dD][oO][cC][xX]" takes
  // Book.docx and Book.DOCX alike.
  EXPECT_EQ(dialog.patterns, (std::vector<std::string>{"*.[sS][cC][rR][iI][vV]", "*.[sS][cC][rR][iI][vV][xX]",
                                                       "*.[dD][oO][cC][xX]", "*.[pP][aA][gG][eE][sS]", "*.[oO][dD][tT]",
                                                       "*.[fF][oO][dD][tT]", "*.[vV][eE][lL][lL][uU][mM]"}));
}

TEST_F(DocumentCommands, AddDocumentTracksAProjectByItsProjectFile) {
  const auto novel = scrivener("Novel");
  // The dialog picks the file inside the package, yet the reply and the saved list name the
  // folder: Novel.scriv/Novel.scrivx becomes Novel.scriv.
  t.shell.open_answer = (novel / "Novel.scrivx").string();
  EXPECT_EQ(t.call("add_document").value(), novel.string());
  EXPECT_EQ(project()["active"], novel.string());

  t.shell.open_answer = (docs / "notes.txt").string();
  testing::write_file(docs / "notes.txt", "x");
  // The file exists by now, so it is refused for what it is and not for being absent.
  EXPECT_EQ(t.call("add_document").error(), testing::not_readable((docs / "notes.txt").string()));
}

TEST_F(DocumentCommands, DocumentsListsEachEntryWithItsTimesReadNow) {
  // A saved list whose middle document is missing at start; the last is deleted while running.
  const auto present = docx("Present.docx");
  const auto later_gone = docx("Later Gone.docx");
  const auto missing = docs / "Missing.docx";
  testing::TestApp fresh;
  // A plain TestApp lacks the fixture's fake watcher. This one succeeds for every path, so no
  // entry gets a "problem" key, which the whole-object comparisons below would reject.
  fresh.app.set_watch_starter(
      [](source::Kind, const std::filesystem::path&) -> std::expected<std::unique_ptr<source::Watch>, std::string> {
        return std::make_unique<source::Watch>();
      });
  testing::write_file(fresh.dir / "project.json",
                      json{{"documents", {present.string(), missing.string(), later_gone.string()}},
                           {"active", missing.string()},
                           {"known", json::array()},
                           {"seeded", true}}
                          .dump());
  app::load_and_install(fresh.app);
  // Deleted after the load, so the kind found then is kept and the entry isn't marked missing,
  // while its times, read at the call, come back null.
  std::filesystem::remove(later_gone);
  // 2021-03-04 05:06:07.890123456 UTC
  const struct timespec times[2] = {{1614834367, 890123456}, {1614834367, 890123456}};
  ASSERT_EQ(::utimensat(AT_FDCWD, present.c_str(), times, 0), 0);

  // The file was made moments ago, and the minute of slack allows for a file clock that lags
  // behind the system clock.
  const auto before_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch() - std::chrono::minutes(1))
                             .count();
  const json list = fresh.call("documents").value();
  ASSERT_EQ(list["documents"].size(), 3u);
  const json& first = list["documents"][0];
  EXPECT_EQ(first["path"], present.string());
  EXPECT_EQ(first["name"], "Present");
  EXPECT_EQ(first["kind"], "docx");
  EXPECT_EQ(first["missing"], false);
  // Milliseconds with the rest cut off: 1614834367 s and 890123456 ns give 1614834367000 + 890.
  EXPECT_EQ(first["modified"], 1614834367890u);
  // The file system may keep no birth time; when it does, it is this file's.
  if (!first["created"].is_null()) {
    EXPECT_GE(first["created"].get<std::int64_t>(), before_ms);
  }
  EXPECT_EQ(list["documents"][1], (json{{"path", missing.string()},
                                        {"name", "Missing"},
                                        {"kind", nullptr},
                                        {"missing", true},
                                        {"created", nullptr},
                                        {"modified", nullptr}}));
  EXPECT_EQ(list["documents"][2], (json{{"path", later_gone.string()},
                                        {"name", "Later Gone"},
                                        {"kind", "docx"},
                                        {"missing", false},
                                        {"created", nullptr},
                                        {"modified", nullptr}}));
  // A missing document can stay active; the load doesn't move on to one that is present.
  EXPECT_EQ(list["active"], missing.string());
}

TEST_F(DocumentCommands, SuggestionsLeaveOutTrackedDocumentsAndAreOffered) {
  const auto recent = docx("Recent.docx");
  // The search answers one path per line. A.docx is among them to show that tracked documents are
  // filtered out.
  spotlight->answer(a.string() + "\n" + recent.string() + "\n");
  const json suggested = t.call("suggest_documents").value();
  ASSERT_EQ(suggested.size(), 1u);
  EXPECT_EQ(suggested[0]["path"], recent.string());
  EXPECT_EQ(suggested[0]["kind"], "docx");
  EXPECT_EQ(suggested[0]["missing"], false);
  // The prefix is 41 characters long with its closing space, and limits the search to documents
  // used in the last 60 days.
  EXPECT_EQ(spotlight->runs().back()[2].substr(0, 41), "$kMDItemLastUsedDate >= $time.today(-60) ");
  // Nothing is saved or announced, but the suggestion may now be tracked.
  EXPECT_EQ(project()["known"], json({known.string(), a.string()}));
  EXPECT_EQ(t.call("track_document", {{"path", recent.string()}}).value(), recent.string());

  spotlight->answer(std::nullopt);
  // A search that gives no answer yields an empty list, not an error.
  EXPECT_EQ(t.call("suggest_documents").value(), json::array());
}

TEST_F(DocumentCommands, OpenFilesSettingsAnswersTheOpenersOutcome) {
  const std::string target = "x-apple.systempreferences:com.apple.preference.security?Privacy_FilesAndFolders";
  EXPECT_EQ(t.call("open_files_settings").value(), nullptr);
  EXPECT_EQ(t.shell.opened_targets().back(), target);
  // The opener's own text stays out of the reply, which names the target instead.
  t.shell.open_error = "no handler";
  EXPECT_EQ(t.call("open_files_settings").error(), "Couldn't open " + target + ".");
}

// This is a plain TEST because the fixture's SetUp would already have loaded the list.
TEST(DocumentCommandsDuringLoad, WaitForTheList) {
  testing::TestApp t;
  auto answer = std::async(std::launch::async, [&] { return t.call("documents"); });
  // Must stay an EXPECT: an ASSERT would return before the load, and the future's destructor would
  // then wait for a call that nothing releases.
  EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  app::load_and_install(t.app);
  // Compared as text, so the order of the keys counts as well.
  EXPECT_EQ(answer.get().value().dump(), R"({"documents":[],"active":null})");
}

}  // namespace
}  // namespace qb::documents
