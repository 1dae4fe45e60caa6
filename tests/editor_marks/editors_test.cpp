// Which editors a document's kind belongs to, document stems, and window titles.
#include "editor_marks/editors.h"

#include <gtest/gtest.h>

#include "editor_marks/editor_apps.h"

namespace qb::editor_marks {
namespace {

TEST(Editors, CandidatesByExtension) {
  using E = Editor;
  struct Case {
    const char* path;
    std::vector<Editor> editors;
  };
  // The order of the editors is part of the result: a .docx lists Word before LibreOffice. Case is
  // ignored in the extension. One that is unknown, missing or not valid UTF-8 gives an empty list
  // and no failure.
  const Case cases[] = {
      {"/b/Book.odt", {E::LibreOffice, E::OpenOffice}},
      {"/b/BOOK.ODT", {E::LibreOffice, E::OpenOffice}},
      {"/b/Book.fodt", {E::LibreOffice, E::OpenOffice}},
      {"/b/Book.DocX", {E::Word, E::LibreOffice}},
      {"/b/Book.scriv", {E::Scrivener}},
      {"/b/Book.pages", {E::Pages}},
      {"/b/Book.vellum", {E::Vellum}},
      {"/b/Book.txt", {}},
      {"/b/Book", {}},
      {"/b/Book.od\xFFt", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(candidates(c.path), c.editors) << c.path;
}

TEST(Editors, StemIsTheFileNameWithoutItsLastExtension) {
  struct Case {
    const char* path;
    const char* stem;
  };
  // Only the last extension goes, so "My.Book.v2.docx" keeps its inner dots. The lone byte E9 is
  // not valid UTF-8 and becomes the replacement character, EF BF BD. A path ending in a slash has
  // no file name and so an empty stem.
  const Case cases[] = {
      {"/b/My Book.odt", "My Book"},
      {"/b/My.Book.v2.docx", "My.Book.v2"},
      {"/b/Caf\xE9.odt", "Caf\xEF\xBF\xBD"},
      {"/b/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(stem_of(c.path), c.stem) << c.path;
}

TEST(Editors, TitlesNameADocumentByItsStem) {
  using M = TitleMatch;
  struct Case {
    const char* title;
    const char* stem;
    TitleMatch match;
  };
  // Spaces around the title are ignored, but case counts. After the stem a space still makes a
  // prefix match, as in "My Book 2.odt", while a hyphen makes none. An empty stem matches just the
  // empty title, or it would be a prefix of everything.
  const Case cases[] = {
      {"My Book", "My Book", M::exact},
      {"  My Book  ", "My Book", M::exact},
      {"", "", M::exact},
      {"My Book.odt - LibreOffice Writer", "My Book", M::file_name},
      {"Chapter 3.docx", "Chapter 3", M::file_name},
      {"Chapter 3 - Scrivener", "Chapter 3", M::prefix},
      {"My Book 2.odt - LibreOffice Writer", "My Book", M::prefix},
      {"My Book-old", "My Book", M::none},
      {"my book.odt", "My Book", M::none},
      {"Other.odt", "", M::none},
  };
  for (const auto& c : cases) EXPECT_EQ(title_match(c.title, c.stem), c.match) << c.title;
}

TEST(Editors, ProgramFilesOfTheOfficeSuites) {
  struct Case {
    const char* exe;
    bool libreoffice, openoffice, libreoffice_as_openoffice;
  };
  // Both suites run a file called soffice.bin, so the folder tells them apart. Neither half is
  // enough alone: oosplash in the right folder and soffice.bin in a home folder are both turned
  // down.
  const Case cases[] = {
      {"/usr/lib/libreoffice/program/soffice.bin", true, false, true},
      {"/opt/libreoffice7.6/program/soffice.bin", true, false, true},
      {"/opt/openoffice4/program/soffice.bin", false, true, true},
      {"/usr/lib/libreoffice/program/oosplash", false, false, false},
      {"/home/me/soffice.bin", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runs_editor(Editor::LibreOffice, c.exe), c.libreoffice) << c.exe;
    EXPECT_EQ(runs_editor(Editor::OpenOffice, c.exe), c.openoffice) << c.exe;
    // The extra argument widens the OpenOffice check to LibreOffice's file and still accepts
    // OpenOffice's own.
    EXPECT_EQ(runs_editor(Editor::OpenOffice, c.exe, true), c.libreoffice_as_openoffice) << c.exe;
    EXPECT_FALSE(runs_editor(Editor::Word, c.exe)) << c.exe;
  }
}

}  // namespace
}  // namespace qb::editor_marks
