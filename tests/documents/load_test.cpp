// The start-up load: project.json in its current and old forms, the one-time
// seeding of known paths from the panel's storage, and the save it asks for.
#include <sys/stat.h>

#include <algorithm>

#include "documents/documents_fixture.h"
#include "documents/seeding.h"
#include "source/path_match.h"

namespace qb::documents {
namespace {

using nlohmann::json;
using testing::DocumentsTest;
using testing::read_file;
using testing::write_file;

std::vector<std::string> texts(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(p.string());
  return out;
}

using Load = DocumentsTest;

TEST_F(Load, LegacyFileIsRewrittenWithKnownAndSeeded) {
  write_project({{"path", "/Users/a/Book.docx"}, {"documents", {"/ignored.docx"}}, {"active", "/ignored.docx"}});
  load();
  EXPECT_EQ(read_file(t.dir / "project.json"), R"({"active":"/Users/a/Book.docx","documents":["/Users/a/Book.docx"],)"
                                               R"("known":["/Users/a/Book.docx"],"seeded":true})");
  struct stat info {};
  ASSERT_EQ(::stat((t.dir / "project.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Saving at start is not a change the panel is told about.
  EXPECT_TRUE(t.shell.events().empty());
}

TEST_F(Load, PresentDocumentsAreDetectedAndWatched) {
  const auto book = docx("Book.docx");
  const auto novel = scrivener("Novel");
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
  EXPECT_EQ(watches->running_for(novel), 1u);
}

TEST_F(Load, KnownAndSeededRules) {
  const std::string address = std::string(DOCUMENT_ADDRESS_ORIGIN) + "/docx/%2Fseed%2FOld.docx";
  const std::string storage = json{{"tabState_url:" + address, json::object()}}.dump();
  struct Case {
    const char* name;
    json file;
    std::vector<std::string> known;  // after the load
    bool saved;
  };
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
  EXPECT_EQ(project()["seeded"], false);

  // The next start tries again, and once the storage reads, the list is seeded.
  write_file(t.dir / "ext-local.json",
             json{{"a", std::string(DOCUMENT_ADDRESS_ORIGIN) + "/odt/%2Fw%2FDraft.odt"}}.dump());
  testing::TestApp next;
  std::filesystem::copy_file(t.dir / "project.json", next.dir / "project.json");
  std::filesystem::copy_file(t.dir / "ext-local.json", next.dir / "ext-local.json");
  app::load_and_install(next.app);
  const json after = json::parse(read_file(next.dir / "project.json"));
  EXPECT_EQ(after["seeded"], true);
  EXPECT_EQ(after["known"], json({"/w/Draft.odt"}));
}

TEST_F(Load, StorageThatCannotBeReadIsNotSeeded) {
  std::filesystem::create_directory(t.dir / "ext-local.json");
  load();
  EXPECT_EQ(project()["seeded"], false);
}

TEST_F(Load, WithoutStorageTheListIsSeeded) {
  load();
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
      {"a top level that is no object", R"(["/a.docx"])", {}, {}},
      {"text that is no JSON", "/a.docx", {}, {}},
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
    std::optional<std::string> active;
  };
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

TEST_F(Load, DocumentsThatCannotBeWatchedAreListedAsMissing) {
  const auto book = docx("Book.docx");
  const auto other = docx("Other.docx");
  watches->failing[other.string()] = "too many watches";
  write_project({{"documents", {book.string(), other.string(), (docs / "Gone.docx").string()}}});
  load();
  auto tracker = t.app.state().tracker();
  ASSERT_EQ(tracker->tracked.size(), 3u);
  EXPECT_TRUE(tracker->tracked[0].kind && tracker->tracked[0].watch);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_FALSE(tracker->tracked[i].kind) << i;
    EXPECT_FALSE(tracker->tracked[i].watch) << i;
  }
}

TEST(Remember, KeepsTheNewestThousand) {
  std::vector<std::filesystem::path> list;
  for (int i = 0; i < 1001; ++i) remember(list, "/d/" + std::to_string(i) + ".docx");
  ASSERT_EQ(list.size(), 1000u);
  EXPECT_EQ(list.front(), "/d/1.docx");
  EXPECT_EQ(list.back(), "/d/1000.docx");

  // Remembered again, a path moves to the end; another form of it counts as the same.
  remember(list, "/d//500.docx");
  ASSERT_EQ(list.size(), 1000u);
  EXPECT_EQ(list.back(), "/d//500.docx");
  EXPECT_EQ(std::ranges::count_if(list, [](const auto& p) { return source::same_path(p, "/d/500.docx"); }), 1);
  EXPECT_EQ(list.front(), "/d/1.docx");
}

TEST(AddressedPaths, DecodesDocumentAddressesInStorageText) {
  const std::string o = std::string(DOCUMENT_ADDRESS_ORIGIN);
  struct Case {
    std::string text;
    std::vector<std::string> paths;
  };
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
