// Telling a document's kind from its name and from what is on disk.

#include "source/detect.h"

#include <gtest/gtest.h>

#include "source/temp_folder.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

}  // namespace

// Failures name the kind and path rather than the object's bytes.
void PrintTo(const Detected& detected, std::ostream* out) {
  *out << "kind " << static_cast<int>(detected.kind) << " at " << detected.path;
}

namespace {

// Only the text of the path counts, so none of these need exist. Letter case and a closing slash
// are ignored, while a leading dot starts a name rather than an extension, so "/a/.docx" has no
// kind.
TEST(KindByName, ReadsTheExtensionAlone) {
  // The literal with \xF6 is split in two because a hex escape takes in every hex digit after it,
  // and the "c" of "cx" is one.
  const std::pair<std::string, std::optional<Kind>> cases[] = {
      {"/a/Book.SCRIV", Kind::scrivener},
      {"/a/Book.scriv/Book.scrivx", Kind::scrivener},
      {"/a/Chapter.Docx", Kind::docx},
      {"/a/Story.pages", Kind::pages},
      {"/a/Story.pages/", Kind::pages},
      {"/a/Draft.odt", Kind::odt},
      {"/a/Draft.FODT", Kind::odt},
      {"/a/Book.vellum", Kind::vellum},
      {"/a/notes.txt", std::nullopt},
      {"/a/docx", std::nullopt},
      {"/a/.docx", std::nullopt},
      {"/a/Book.d\xF6"
       "cx",
       std::nullopt},
      {"/a/..", std::nullopt},
      {"/", std::nullopt},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(kind_by_name(path), kind) << path;
}

// The kind suggested by a name holds only if the disk bears it out. A project file stands for the
// package around it, so Book.scriv and Book.scriv/Book.scrivx give the same result, while
// Loose.scrivx has no such package and gives none.
TEST(Detect, KindDependsOnWhatIsOnDisk) {
  testing::TempFolder tmp;
  tmp.write("Book.scriv/Book.scrivx", "<ScrivenerProject/>");
  tmp.write("Upper.scriv/BOOK.SCRIVX", "<ScrivenerProject/>");
  tmp.folder("Empty.scriv");
  tmp.folder("Hollow.scriv/Book.scrivx");  // a folder where the project file should be
  tmp.write("Proj.SCRIV/Proj.scrivx", "<ScrivenerProject/>");
  tmp.write("Loose.scrivx", "<ScrivenerProject/>");
  tmp.folder("Notes.DOCX");
  tmp.write("Chapter.DOCX", "zip");
  tmp.folder("Story.pages");
  tmp.write("Flat.pages", "zip");
  tmp.folder("Book.vellum");
  tmp.write("Zipped.vellum", "zip");
  tmp.write("Draft.odt", "zip");
  tmp.write("Flat.fodt", "<office:document/>");
  tmp.folder("Folder.odt");
  tmp.write("notes.txt", "text");
  // The expected path is the link's own, not its target's: the link is followed to judge the file,
  // but the document keeps the name it was asked for by.
  tmp.symlink("Link.docx", tmp / "Chapter.DOCX");
  // Opening a FIFO for reading blocks until a writer comes, so detection that opened the file to
  // look at it would hang here.
  tmp.fifo("Pipe.docx");

  const std::pair<std::string, std::optional<Detected>> cases[] = {
      {"Book.scriv", Detected{Kind::scrivener, tmp / "Book.scriv"}},
      {"Book.scriv/Book.scrivx", Detected{Kind::scrivener, tmp / "Book.scriv"}},
      {"Upper.scriv", std::nullopt},  // the project file's extension must be exactly "scrivx"
      {"Upper.scriv/BOOK.SCRIVX", Detected{Kind::scrivener, tmp / "Upper.scriv"}},
      {"Empty.scriv", std::nullopt},
      {"Hollow.scriv", std::nullopt},
      {"Hollow.scriv/Book.scrivx", std::nullopt},
      {"Proj.SCRIV", Detected{Kind::scrivener, tmp / "Proj.SCRIV"}},
      {"Proj.SCRIV/Proj.scrivx", Detected{Kind::scrivener, tmp / "Proj.SCRIV"}},
      {"Loose.scrivx", std::nullopt},
      {"Notes.DOCX", std::nullopt},
      {"Chapter.DOCX", Detected{Kind::docx, tmp / "Chapter.DOCX"}},
      {"Story.pages", Detected{Kind::pages, tmp / "Story.pages"}},
      {"Flat.pages", Detected{Kind::pages, tmp / "Flat.pages"}},
      {"Gone.pages", std::nullopt},
      {"Book.vellum", Detected{Kind::vellum, tmp / "Book.vellum"}},
      {"Zipped.vellum", Detected{Kind::vellum, tmp / "Zipped.vellum"}},
      {"Draft.odt", Detected{Kind::odt, tmp / "Draft.odt"}},
      {"Flat.fodt", Detected{Kind::odt, tmp / "Flat.fodt"}},
      {"Folder.odt", std::nullopt},
      {"Gone.docx", std::nullopt},
      {"notes.txt", std::nullopt},
      {"Link.docx", Detected{Kind::docx, tmp / "Link.docx"}},
      {"Pipe.docx", std::nullopt},
  };
  for (const auto& [relative, expected] : cases) EXPECT_EQ(detect(tmp / relative), expected) << relative;
}

// What each kind may be on disk: Word and LibreOffice documents are regular
// files; a Pages document or a Vellum book is a package folder or a single
// file. A pipe or a device under a document's name is never one, and a link
// counts as what it points to.
TEST(Detect, EachKindIsOnlyAFileOrAPackage) {
  testing::TempFolder tmp;
  enum class Thing { file, folder, fifo, device };
  const auto make = [&tmp](const std::string& name, Thing thing) {
    switch (thing) {
      case Thing::file: tmp.write(name, "zip"); break;
      case Thing::folder: tmp.folder(name); break;
      case Thing::fifo: tmp.fifo(name); break;
      // Making a device node takes privileges a test may not have, so a link to an existing one is
      // used. The "link-to-" path for it is therefore a link to a link.
      case Thing::device: tmp.symlink(name, "/dev/null"); break;
    }
  };
  struct Case {
    const char* extension;
    Kind kind;
    bool file;
    bool folder;
  };
  // The two flags say whether a regular file and whether a folder is accepted.
  const Case kinds[] = {{"docx", Kind::docx, true, false},
                        {"odt", Kind::odt, true, false},
                        {"fodt", Kind::odt, true, false},
                        {"pages", Kind::pages, true, true},
                        {"vellum", Kind::vellum, true, true}};
  const std::pair<Thing, const char*> things[] = {
      {Thing::file, "file"}, {Thing::folder, "folder"}, {Thing::fifo, "fifo"}, {Thing::device, "device"}};
  for (const auto& c : kinds) {
    for (const auto& [thing, label] : things) {
      // A FIFO or device matches neither half, so it is refused for each kind whatever the flags
      // say.
      const bool accepted = (thing == Thing::file && c.file) || (thing == Thing::folder && c.folder);
      // Label and extension together are unique, as in "folder.docx", so all the cases can share
      // one temporary folder.
      const std::string name = std::string(label) + "." + c.extension;
      make(name, thing);
      tmp.symlink(std::string("link-to-") + name, tmp / name);
      for (const std::string& path : {name, std::string("link-to-") + name}) {
        // Through a link, the result must carry the link's path, although the kind depends on what
        // the link points to.
        const auto expected = accepted ? std::optional(Detected{c.kind, tmp / path}) : std::nullopt;
        EXPECT_EQ(detect(tmp / path), expected) << path;
      }
    }
  }
}

// b is written before a, so the order of creation can't give the right answer by luck. Both
// entries named 0 sort ahead of a.scrivx, but one has the wrong letter case and the other is a
// folder, so each must be passed over.
TEST(FindScrivx, TakesTheFirstRegularFileWithTheExactExtension) {
  testing::TempFolder tmp;
  tmp.write("Book.scriv/b.scrivx", "");
  tmp.write("Book.scriv/a.scrivx", "");
  tmp.write("Book.scriv/0.SCRIVX", "");
  tmp.folder("Book.scriv/0.scrivx");
  tmp.write("File.scriv", "");
  EXPECT_EQ(find_scrivx(tmp / "Book.scriv"), tmp / "Book.scriv/a.scrivx");
  // A plain file and a missing folder both give no result rather than an exception.
  EXPECT_EQ(find_scrivx(tmp / "File.scriv"), std::nullopt);
  EXPECT_EQ(find_scrivx(tmp / "Gone.scriv"), std::nullopt);
}

}  // namespace
}  // namespace qb::source
