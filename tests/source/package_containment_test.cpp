// Files read from inside a package folder must be regular files that stay
// inside it: a link to a device, a FIFO or a link out of the package must
// neither hang the read, nor flood it, nor bring outside files to the panel.

#include <gtest/gtest.h>

#include "source/fake_script_runner.h"
#include "source/read.h"
#include "source/temp_folder.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The Outside folder is a sibling of the package within the same temporary folder, so a link to it
// leaves the document without leaving the test's own files.
class PackageContainment : public ::testing::Test {
 protected:
  // Outside/Secret is laid out like an item, with its own content.rtf, so a folder linked to it
  // would be readable as one if the link were followed.
  void SetUp() override {
    package = tmp.write("Novel.scriv/Novel.scrivx", "<P/>").parent_path();
    tmp.write("Novel.scriv/Files/Data/AAA/content.rtf", "{\\rtf1 One}");
    tmp.write("Outside/Secret/content.rtf", "{\\rtf1 secret}");
    tmp.write("Outside/secret.txt", "secret");
  }

  // The callback takes a duration and returns at once, so any pause asked of it costs the tests no
  // time.
  std::expected<Files, std::string> read_package(const fs::path& path, Kind kind) {
    return read(path, kind, runner, [](std::chrono::milliseconds) {});
  }

  // A failed read comes back as a JSON string rather than an object, so indexing it with "rtf"
  // throws and fails the test. Going through text and back compares what the serialised form says.
  nlohmann::json scrivener_json() {
    auto files = read_package(package, Kind::scrivener);
    if (!files) return files.error();
    return nlohmann::json::parse(to_json(std::move(*files)).dump());
  }

  // The message names the path inside the package, not the place the link leads to.
  std::string outside_error(const std::string& relative) {
    return "Couldn't read " + (package / relative).native() + ": it links outside the document";
  }

  TempFolder tmp;
  fs::path package;
  testing::FakeScriptRunner runner;
};

// Such entries are skipped without failing the read, leaving AAA as the only text. This holds even
// for DDD's comments, a link to an ordinary outside file; the same link in place of a text is an
// error, as the cases further down show.
TEST_F(PackageContainment, DevicesAndFifosInAnItemAreLeftOut) {
  tmp.symlink("Novel.scriv/Files/Data/BBB/content.rtf", "/dev/zero");
  tmp.symlink("Novel.scriv/Files/Data/BBB/content.comments", "/dev/zero");
  tmp.fifo("Novel.scriv/Files/Data/CCC/content.rtf");
  tmp.fifo("Novel.scriv/Files/Data/CCC/content.comments");
  tmp.symlink("Novel.scriv/Files/Data/DDD/content.comments", tmp / "Outside/secret.txt");
  nlohmann::json json = scrivener_json();
  EXPECT_EQ(json["rtf"], nlohmann::json::parse("{\"AAA\":\"{\\\\rtf1 One}\"}")) << json;
  EXPECT_EQ(json["comments"], nlohmann::json::object()) << json;
}

TEST_F(PackageContainment, LinksInsideThePackageAreFollowed) {
  // A relative target is resolved from the link's own folder, Files/Data/BBB, so this leads to
  // Files/Data/AAA.
  tmp.symlink("Novel.scriv/Files/Data/BBB/content.rtf", "../AAA/content.rtf");
  nlohmann::json json = scrivener_json();
  EXPECT_EQ(json["rtf"]["BBB"], "{\\rtf1 One}") << json;
}

TEST_F(PackageContainment, TextsLinkedFromOutsideFailTheRead) {
  struct Case {
    std::string name;
    std::function<void()> lay_out;
    std::string error;
  };
  const Case cases[] = {
      {"a text linked to an outside file",
       [&] { tmp.symlink("Novel.scriv/Files/Data/EEE/content.rtf", tmp / "Outside/Secret/content.rtf"); },
       outside_error("Files/Data/EEE/content.rtf")},
      {"an item folder linked outside", [&] { tmp.symlink("Novel.scriv/Files/Data/FFF", tmp / "Outside/Secret"); },
       outside_error("Files/Data/FFF/content.rtf")},
      {"an older project's text linked outside",
       [&] { tmp.symlink("Novel.scriv/Files/Docs/3.rtf", tmp / "Outside/secret.txt"); },
       outside_error("Files/Docs/3.rtf")},
      {"a FIFO for an older project's text", [&] { tmp.fifo("Novel.scriv/Files/Docs/4.rtf"); },
       "Couldn't read " + (package / "Files/Docs/4.rtf").native() + ": Not a regular file"},
      {"the project file linked outside",
       [&] {
         // This removes the real project file and the loop doesn't put it back, so the case has to
         // stay last.
         fs::remove(package / "Novel.scrivx");
         tmp.symlink("Novel.scriv/Novel.scrivx", tmp / "Outside/secret.txt");
       },
       outside_error("Novel.scrivx")},
  };
  for (const Case& c : cases) {
    // Clears what an earlier case laid out, so that each error has a single cause. Paths that
    // don't exist yet are no error for these calls, and removing FFF takes away the link itself,
    // not the folder it points to.
    fs::remove_all(package / "Files/Docs");
    fs::remove_all(package / "Files/Data/EEE");
    fs::remove(package / "Files/Data/FFF");
    c.lay_out();
    auto files = read_package(package, Kind::scrivener);
    EXPECT_EQ(files ? std::string("no error") : files.error(), c.error) << c.name;
  }
}

// Here the link is above the items. Outside's Secret folder then looks like an item of the
// project, so the error names Files/Data/Secret although nothing of that name was put in the
// package.
TEST_F(PackageContainment, WholeDataFolderLinkedOutsideFailsTheRead) {
  fs::remove_all(package / "Files/Data");
  tmp.symlink("Novel.scriv/Files/Data", tmp / "Outside");
  auto files = read_package(package, Kind::scrivener);
  EXPECT_EQ(files ? std::string("no error") : files.error(), outside_error("Files/Data/Secret/content.rtf"));
}

TEST_F(PackageContainment, TextOver100MegabytesIsRefusedBeforeReading) {
  // One byte past the limit is the smallest size that must be refused.
  tmp.sparse("Novel.scriv/Files/Data/BIG/content.rtf", PART_LIMIT + 1);
  auto files = read_package(package, Kind::scrivener);
  EXPECT_EQ(files ? std::string("no error") : files.error(),
            package.native() + " is too big to read (its Files/Data/BIG/content.rtf is over 100 MB unzipped).");
}

// For a Vellum book the read errors name the book itself, not the content file within. A link to
// /dev/zero is both outside and not a regular file, and is reported as the former; the FIFO lies
// inside the book, so its type is what is reported.
TEST_F(PackageContainment, VellumContentMustBeARegularFileInsideTheBook) {
  tmp.symlink("Zero.vellum/content.vellumcontent", "/dev/zero");
  tmp.fifo("Pipe.vellum/content.vellumcontent");
  tmp.symlink("Linked.vellum/content.vellumcontent", tmp / "Outside/secret.txt");
  tmp.sparse("Big.vellum/content.vellumcontent", PART_LIMIT + 1);
  const std::pair<std::string, std::string> cases[] = {
      {"Zero.vellum", "Couldn't read " + (tmp / "Zero.vellum").native() + ": it links outside the document"},
      {"Pipe.vellum", "Couldn't read " + (tmp / "Pipe.vellum").native() + ": Not a regular file"},
      {"Linked.vellum", "Couldn't read " + (tmp / "Linked.vellum").native() + ": it links outside the document"},
      {"Big.vellum",
       (tmp / "Big.vellum").native() + " is too big to read (its content.vellumcontent is over 100 MB unzipped)."},
  };
  for (const auto& [book, error] : cases) {
    auto files = read_package(tmp / book, Kind::vellum);
    EXPECT_EQ(files ? std::string("no error") : files.error(), error) << book;
  }
}

}  // namespace
}  // namespace qb::source
