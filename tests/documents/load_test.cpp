// The start-up load: project.json in its current and old forms, the one-time
// seeding of known paths from the panel's storage, and the save it asks for.
#include <sys/stat.h>

#include <algorithm>

#include "documents/documents_fixture.h"
#include "documents/seeding.h"
#include "documents/tracking.h"
#include "source/path_match.h"

namespace qb::documents {
namespace {

using nlohmann::json;
using testing::DocumentsTest;
using testing::read_file;
using testing::write_file;

// Puts a project.json, and in some tests an ext-local.json, into a temporary folder, runs the
// start-up load and checks both the tracker in memory and the file left on disk. Tables of cases
// build a new application for each row, so no list carries over from one to the next. Lists of
// paths go through texts before they are compared, because path equality overlooks doubled slashes
// while strings must match exactly. The last two tests call remember and addressed_paths directly,
// the helpers for the order of known paths and for finding addresses in storage text.
std::vector<std::string> texts(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(p.string());
  return out;
}

using Load = DocumentsTest;

// A "path" key marks the old form and wins over "documents" and "active", so both mentions of
// /ignored.docx disappear. The old file has no known list, so the load seeds, adds the document to
// the known paths and saves.
TEST_F(Load, LegacyFileIsRewrittenWithKnownAndSeeded) {
  write_project({{"path", "/Users/a/Book.docx"}, {"documents", {"/ignored.docx"}}, {"active", "/ignored.docx"}});
  load();
  // Compared as text, which also fixes the sorted keys and the absence of white space.
  EXPECT_EQ(read_file(t.dir / "project.json"), R"({"active":"/Users/a/Book.docx","documents":["/Users/a/Book.docx"],)"
                                               R"("known":["/Users/a/Book.docx"],"seeded":true})");
  struct stat info {};
  ASSERT_EQ(::stat((t.dir / "project.json").c_str(), &info), 0);
  // The mask drops the file type bits. What remains must be read and write for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Saving at start is not a change the panel is told about.
  EXPECT_TRUE(t.shell.events().empty());
}

TEST_F(Load, PresentDocumentsAreDetectedAndWatched) {
  const auto book = docx("Book.docx");
  const auto novel = scrivener("Novel");
  // An empty known list with seeded set keeps the panel's storage out of this test.
  write_project({{"documents", {book.string(), (novel / "Novel.scrivx").string()}},
                 {"active", (novel / "Novel.scrivx").string()},
                 {"known", json::array()},
                 {"seeded", true}});
  load();
  auto tracker = t.app.state().tracker();
  ASSERT_EQ(tracker->tracked.size(), 2u);
  EXPECT_EQ(tracker->tracked[0].kind, source::Kind::docx);
  // A project file stands for its package, and the saved active is not among
  // the stored paths any more, so the first document is shown.
  EXPECT_EQ(tracker->tracked[1].path, novel);
  EXPECT_EQ(tracker->tracked[1].kind, source::Kind::scrivener);
  EXPECT_EQ(tracker->active, book);
  EXPECT_EQ(watches->running_for(book), 1u);
  // running_for looks up the exact path text, so this shows that the package folder is watched and
  // not the project file inside it.
  EXPECT_EQ(watches->running_for(novel), 1u);
}

TEST_F(Load, KnownAndSeededRules) {
  // Decodes to /seed/Old.docx, the path that appears in the known list of every case that seeds.
  const std::string address = std::string(DOCUMENT_ADDRESS_ORIGIN) + "/docx/%2Fseed%2FOld.docx";
  // The address is part of a key here, not a value: seeding has to find it anywhere in the storage
  // text.
  const std::string storage = json{{"tabState_url:" + address, json::object()}}.dump();
  struct Case {
    const char* name;
    json file;
    std::vector<std::string> known;  // after the load
    // Whether the load writes project.json. A case without a save must leave the file's content as
    // it was, with no missing key filled in.
    bool saved;
  };
  // Order matters where seeding runs. With /k/K.docx and /seed/Old.docx saved, seeding finds
  // /seed/Old.docx, which is already last. Adding the documents then appends /d/A.docx and moves
  // /k/K.docx from the front to the end, giving Old, A, K. Where seeding doesn't run, the
  // documents aren't added to the known paths either, so the first case keeps an empty list. A
  // known list of the wrong type seeds even when the flag says true.
  const std::vector<Case> cases = {
      {"an empty known list without seeded counts as seeded",
       {{"documents", {"/d/A.docx"}}, {"known", json::array()}},
       {},
       false},
      {"seeded true keeps known as saved", {{"known", {"/k/K.docx"}}, {"seeded", true}}, {"/k/K.docx"}, false},
      {"a seeded flag that is no boolean counts as true",
       {{"known", {"/k/K.docx"}}, {"seeded", "no"}},
       {"/k/K.docx"},
       false},
      {"seeded false seeds after the saved known, then adds the documents",
       {{"documents", {"/d/A.docx", "/k/K.docx"}}, {"known", {"/k/K.docx", "/seed/Old.docx"}}, {"seeded", false}},
       {"/seed/Old.docx", "/d/A.docx", "/k/K.docx"},
       true},
      {"no known list seeds", {{"documents", {"/d/A.docx"}}}, {"/seed/Old.docx", "/d/A.docx"}, true},
      {"a known list that is no array seeds", {{"known", "/k/K.docx"}, {"seeded", true}}, {"/seed/Old.docx"}, true},
  };
  for (const auto& c : cases) {
    testing::TestApp fresh;
    // Every case gets the same storage, so a known list without /seed/Old.docx means that seeding
    // was skipped, not that it found nothing.
    write_file(fresh.dir / "ext-local.json", storage);
    write_file(fresh.dir / "project.json", c.file.dump());
    app::load_and_install(fresh.app);
    EXPECT_EQ(texts(fresh.app.state().tracker()->known), c.known) << c.name;
    const json after = json::parse(read_file(fresh.dir / "project.json"));
    if (c.saved) {
      EXPECT_EQ(after["known"], json(c.known)) << c.name;
      EXPECT_EQ(after["seeded"], true) << c.name;
    } else {
      EXPECT_EQ(after, c.file) << c.name << ": nothing is saved";
    }
  }
}

TEST_F(Load, SeedingWaitsForReadableStorage) {
  write_file(t.dir / "ext-local.json", "{\"broken\":");
  load();
  // The load still saves, but with the flag false, and that is what makes the next start try
  // again.
  EXPECT_EQ(project()["seeded"], false);

  // The next start tries again, and once the storage reads, the list is seeded.
  write_file(t.dir / "ext-local.json",
             json{{"a", std::string(DOCUMENT_ADDRESS_ORIGIN) + "/odt/%2Fw%2FDraft.odt"}}.dump());
  // A second application stands for the next start. It needs both files: the list that carries the
  // false flag and the storage that has become readable.
  testing::TestApp next;
  std::filesystem::copy_file(t.dir / "project.json", next.dir / "project.json");
  std::filesystem::copy_file(t.dir / "ext-local.json", next.dir / "ext-local.json");
  app::load_and_install(next.app);
  const json after = json::parse(read_file(next.dir / "project.json"));
  EXPECT_EQ(after["seeded"], true);
  EXPECT_EQ(after["known"], json({"/w/Draft.odt"}));
}

TEST_F(Load, StorageThatCannotBeReadIsNotSeeded) {
  // A folder of that name exists but can't be read as a file. That has to be told apart from
  // having no storage at all, which counts as seeded.
  std::filesystem::create_directory(t.dir / "ext-local.json");
  load();
  EXPECT_EQ(project()["seeded"], false);
}

TEST_F(Load, WithoutStorageTheListIsSeeded) {
  load();
  // With no storage there is nothing to wait for, so the flag is set at the first start and an
  // empty list is saved.
  EXPECT_EQ(read_file(t.dir / "project.json"), R"({"active":null,"documents":[],"known":[],"seeded":true})");
}

TEST_F(Load, UnusableEntriesAreSkipped) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> tracked;
    std::vector<std::string> known;
  };
  const std::vector<Case> cases = {
      {"non-string elements",
       R"({"documents":[1,null,"/a.docx",{"x":1}],"known":[true,"/k.docx"],"seeded":true})",
       {"/a.docx"},
       {"/k.docx"}},
      {"documents that is no array", R"({"documents":"/a.docx","known":[],"seeded":true})", {}, {}},
      {"paths holding a NUL",
       R"({"documents":["/a\u0000b.docx","/a.docx"],"known":["/k\u0000.docx","/k.docx"],)"
       R"("seeded":true})",
       {"/a.docx"},
       {"/k.docx"}},
      {"a legacy path holding a NUL", R"({"path":"/a\u0000b.docx","known":[],"seeded":true})", {}, {}},
  };
  for (const auto& c : cases) {
    testing::TestApp fresh;
    write_file(fresh.dir / "project.json", c.file);
    app::load_and_install(fresh.app);
    auto tracker = fresh.app.state().tracker();
    EXPECT_EQ(texts(tracker->tracked_paths()), c.tracked) << c.name;
    EXPECT_EQ(texts(tracker->known), c.known) << c.name;
  }
}

TEST_F(Load, ActiveFallsBackToTheFirstDocument) {
  struct Case {
    const char* name;
    json file;
    // Empty stands for a JSON null in the saved file.
    std::optional<std::string> active;
  };
  // No case has a known list, so each load seeds and saves, and the choice of active document can
  // be read from the file. The paths needn't exist for that. The second case saves the tracked
  // spelling: "/a//B.docx/" becomes "/a/B.docx".
  const std::vector<Case> cases = {
      {"saved active among the documents",
       {{"documents", {"/a/A.docx", "/a/B.docx"}}, {"active", "/a/B.docx"}},
       "/a/B.docx"},
      {"saved active in another form of a tracked path",
       {{"documents", {"/a/A.docx", "/a/B.docx"}}, {"active", "/a//B.docx/"}},
       "/a/B.docx"},
      {"saved active not tracked", {{"documents", {"/a/A.docx", "/a/B.docx"}}, {"active", "/z/Z.docx"}}, "/a/A.docx"},
      {"no saved active", {{"documents", {"/a/A.docx"}}}, "/a/A.docx"},
      {"nothing tracked", {{"documents", json::array()}, {"active", "/a/A.docx"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    testing::TestApp fresh;
    write_file(fresh.dir / "project.json", c.file.dump());
    app::load_and_install(fresh.app);
    const json saved = json::parse(read_file(fresh.dir / "project.json"));
    EXPECT_EQ(saved["active"], c.active ? json(*c.active) : json(nullptr)) << c.name;
  }
}

// The system's limits on file watches: the document is still read and
// counted, and the list says truly why its saves go unseen.
TEST_F(Load, ADocumentWhoseWatchCannotStartIsStillReadAndSaysWhy) {
  const auto book = docx("Book.docx");
  const auto other = docx("Other.docx", "Four words in here.");
  // The fake starter returns this text as its error for this one path and starts the other watches
  // as usual.
  watches->failing[other.string()] = "the system's limit on file watchers is reached";
  // Gone.docx is never created. It tells a document that is missing, with no kind, from one that
  // is present but unwatched.
  write_project({{"documents", {book.string(), other.string(), (docs / "Gone.docx").string()}},
                 {"seeded", true},
                 {"known", json::array()}});
  load();
  {
    // The braces let go of the tracker before the commands below are called.
    auto tracker = t.app.state().tracker();
    ASSERT_EQ(tracker->tracked.size(), 3u);
    EXPECT_TRUE(tracker->tracked[0].kind && tracker->tracked[0].watch);
    EXPECT_EQ(tracker->tracked[1].kind, source::Kind::docx);
    EXPECT_FALSE(tracker->tracked[1].watch);
    EXPECT_FALSE(tracker->tracked[2].kind);
  }
  // The same sentence serves the reply's "problem" and, after "load: ", the log.
  const std::string why = "Couldn't watch " + other.string() + ": the system's limit on file watchers is reached";
  const auto list = t.call("documents").value();
  EXPECT_FALSE(list["documents"][0].contains("problem"));
  EXPECT_EQ(list["documents"][1]["missing"], false);
  EXPECT_EQ(list["documents"][1]["problem"], why);
  EXPECT_EQ(list["documents"][2]["missing"], true);
  const auto read = t.call("read_document", {{"path", other.string()}});
  ASSERT_TRUE(read.has_value()) << read.error();
  EXPECT_NE((*read)["document"].get<std::string>().find("Four words in here."), std::string::npos);
  // The whole log is compared, so the missing Gone.docx must not add a line of its own.
  EXPECT_EQ(log_lines(), std::vector<std::string>{"load: " + why});

  // Tracking it again tries the watch once more.
  watches->failing.clear();
  // track_document accepts a path that is already tracked. The repeat starts the watch and clears
  // the problem without adding a second entry.
  ASSERT_TRUE(t.call("track_document", {{"path", other.string()}}).has_value());
  EXPECT_EQ(watches->running_for(other), 1u);
  EXPECT_FALSE(t.call("documents").value()["documents"][1].contains("problem"));
}

// A list the program cannot read may still be the writer's: it is never
// written over. The writer is told, the program starts with nothing tracked,
// and the file is set aside under a name of its own before a new list is saved.
TEST_F(Load, AnUnreadableListIsKeptReportedAndSetAsideBeforeTheFirstSave) {
  struct Case {
    const char* name;
    std::string file;
    const char* why;
  };
  // The byte 0xff can't occur in UTF-8, so the parser rejects that file although its brackets and
  // quotes are complete. The array is valid JSON but has no place for the keys, hence its own
  // reason.
  const std::vector<Case> cases = {
      {"truncated", R"({"documents":["/w/Book.docx"],"act)", "not JSON"},
      {"an array", R"(["/w/Book.docx"])", "not a JSON object"},
      {"a stray invalid byte", "{\"documents\":[\"/w/Bo\xffok.docx\"]}", "not JSON"},
  };
  for (const auto& c : cases) {
    testing::TestApp fresh;
    write_file(fresh.dir / "project.json", c.file);
    // Readable storage and no known list would otherwise lead to seeding and a save. The check
    // below shows that an unreadable list holds that save back.
    write_file(fresh.dir / "ext-local.json", "{}");
    app::load_and_install(fresh.app);
    EXPECT_EQ(read_file(fresh.dir / "project.json"), c.file) << c.name << ": nothing saved over it";
    const auto list = fresh.call("documents").value();
    EXPECT_EQ(list["documents"], json::array()) << c.name;
    const std::string problem = "Couldn't read the list of tracked documents in " +
                                (fresh.dir / "project.json").string() + " (" + c.why +
                                "), so Quillbrook starts with none and leaves that file as it is.";
    EXPECT_EQ(list["problem"], problem) << c.name;
    EXPECT_NE(read_file(fresh.dir / "quillbrook.log").find("load: " + problem), std::string::npos) << c.name;

    // The writer adds a document: the old file moves aside first, whole.
    const auto book = docx(std::string("Book ") + c.name + ".docx");
    // Has to be in place before track, which starts a watch for the new document.
    fresh.app.set_watch_starter(
        [](source::Kind, const std::filesystem::path&) -> std::expected<std::unique_ptr<source::Watch>, std::string> {
          return std::make_unique<source::Watch>();
        });
    ASSERT_TRUE(documents::track(fresh.app, book).has_value()) << c.name;
    // The name's ending isn't fixed, so the file is found by its prefix. Exactly one match means
    // that the old list was moved once.
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(fresh.dir.path()))
      if (entry.path().filename().string().starts_with("project.json.unreadable-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u) << c.name;
    EXPECT_EQ(read_file(aside[0]), c.file) << c.name;
    // The new list starts from the added book alone; nothing is salvaged from the old text.
    EXPECT_EQ(json::parse(read_file(fresh.dir / "project.json"))["documents"], json({book.string()})) << c.name;
  }
}

// A FIFO in the list's place would hang the loader for ever, and a link to an
// endless device would fill the memory: both are refused at once.
TEST_F(Load, AListThatIsNoRegularFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((t.dir / "project.json").c_str(), 0600), 0);
  load();
  EXPECT_NE(t.call("documents").value()["problem"].get<std::string>().find("(not a regular file)"), std::string::npos);
  testing::TestApp zero;
  // The link is judged by what it leads to, a character device, so it gets the same refusal as the
  // FIFO.
  std::filesystem::create_symlink("/dev/zero", zero.dir / "project.json");
  app::load_and_install(zero.app);
  EXPECT_NE(zero.call("documents").value()["problem"].get<std::string>().find("(not a regular file)"),
            std::string::npos);
}

TEST(Remember, KeepsTheNewestThousand) {
  std::vector<std::filesystem::path> list;
  // Numbers 0 to 1000 make 1001 paths, one over the limit, so /d/0.docx, the oldest, drops out.
  for (int i = 0; i < 1001; ++i) remember(list, "/d/" + std::to_string(i) + ".docx");
  ASSERT_EQ(list.size(), 1000u);
  EXPECT_EQ(list.front(), "/d/1.docx");
  EXPECT_EQ(list.back(), "/d/1000.docx");

  // Remembered again, a path moves to the end; another form of it counts as the same.
  remember(list, "/d//500.docx");
  ASSERT_EQ(list.size(), 1000u);
  EXPECT_EQ(list.back(), "/d//500.docx");
  // same_path ignores the doubled slash, so a count of one shows that the earlier entry was taken
  // out and not left beside the new one.
  EXPECT_EQ(std::ranges::count_if(list, [](const auto& p) { return source::same_path(p, "/d/500.docx"); }), 1);
  // Since the old entry went, the size never passed the limit and /d/1.docx wasn't pushed out.
  EXPECT_EQ(list.front(), "/d/1.docx");
}

// An address is the origin, a segment of lower-case letters and a percent-encoded absolute path.
// The segment needn't name a real kind, as "missing" shows, but "Docx", "docx2" and an empty one
// are passed over.
TEST(AddressedPaths, DecodesDocumentAddressesInStorageText) {
  const std::string o = std::string(DOCUMENT_ADDRESS_ORIGIN);
  struct Case {
    std::string text;
    std::vector<std::string> paths;
  };
  // An encoded %2F belongs to the path, while a plain slash ends it, as do a quote, "#", "?" and
  // white space, including the Unicode spaces. Hex digits may be in either case, and %41 gives
  // "A". The decoded path must start with a slash, be valid UTF-8 and hold no NUL. A broken escape
  // such as "%2" or "%2G" discards the whole address instead of shortening it. In the last case
  // the rejected "Odt" address doesn't stop the search, so /3.odt is still found.
  const std::vector<Case> cases = {
      {"\"" + o + "/docx/%2FUsers%2Fa%2FMy%20Book.docx\"", {"/Users/a/My Book.docx"}},
      {o + "/missing/%2fgone.odt", {"/gone.odt"}},
      {o + "/docx/%2F%41b.docx", {"/Ab.docx"}},
      {o + "/docx/%2Fcaf\u00e9.docx", {"/caf\u00e9.docx"}},
      // Where the path ends.
      {o + "/docx/%2Fa.docx#frag", {"/a.docx"}},
      {o + "/docx/%2Fa.docx?q=1", {"/a.docx"}},
      {o + "/docx/%2Fa.docx/more", {"/a.docx"}},
      {o + "/docx/%2Fa b", {"/a"}},
      {o + "/docx/%2Fa\u00a0b", {"/a"}},
      {o + "/docx/%2Fa\u3000b", {"/a"}},
      {o + "/docx/%2Fa\u2009b", {"/a"}},
      {o + "/docx/%2Fa\nb", {"/a"}},
      // Addresses passed over.
      {o + "/Docx/%2Fa.docx", {}},
      {o + "/docx2/%2Fa.docx", {}},
      {o + "//%2Fa.docx", {}},
      {o + "/docx", {}},
      {o + "/docx/relative.docx", {}},
      {o + "/docx/%FF%2Fa.docx", {}},
      {o + "/docx/%2Fa%2", {}},
      {o + "/docx/%2Fa%2G.docx", {}},
      {o + "/docx/%2Fa%00b.docx", {}},
      {"http" + o.substr(5) + "/docx/%2Fa.docx", {}},
      // Every address, in the order found.
      {"[\"" + o + "/docx/%2F1.docx\",\"" + o + "/Odt/%2F2.odt\",\"" + o + "/odt/%2F3.odt\"]", {"/1.docx", "/3.odt"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    for (const auto& p : addressed_paths(c.text)) found.push_back(p.string());
    EXPECT_EQ(found, c.paths) << c.text;
  }
}

}  // namespace
}  // namespace qb::documents
