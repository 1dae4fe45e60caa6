// Document names: display names, letter-case-free comparison, default names,
// and which found paths are worth offering.

#include "source/names.h"

#include <gtest/gtest.h>

#include "source/temp_folder.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

// Only the last extension is cut, so "b.tar.gz" keeps "b.tar", and a leading dot is part of the
// name. A byte that isn't valid UTF-8 becomes U+FFFD, so the result is always text that can be
// shown. Paths without a file name give an empty string.
TEST(NameOf, IsTheStemAsText) {
  const std::pair<std::string, std::string> cases[] = {
      {"/Users/a/Chapter 1.docx", "Chapter 1"},
      {"/Users/a/My Novel.scriv", "My Novel"},
      {"/Users/a/Story.pages/", "Story"},
      {"/Users/a/.hidden", ".hidden"},
      {"/Users/a/b.tar.gz", "b.tar"},
      {"/Users/a/\xFFx.docx", "\uFFFDx"},
      {"/Users/a/..", ""},
      {"/", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(name_of(path), name) << path;
}

// Two missing names are the same, but a missing name never equals a present one.
TEST(SameName, IgnoresLetterCase) {
  EXPECT_TRUE(same_name(std::nullopt, std::nullopt));
  EXPECT_FALSE(same_name(fs::path("a.docx"), std::nullopt));
  EXPECT_FALSE(same_name(std::nullopt, fs::path("a.docx")));
  EXPECT_TRUE(same_name(fs::path("CHAPTER.DOCX"), fs::path("Chapter.docx")));
  EXPECT_TRUE(same_name(fs::path("\u00C9t\u00E9.docx"), fs::path("\u00C9T\u00C9.DOCX")));
  // Lowering each letter alone isn't enough here: capital sigma becomes U+03C3, while the other
  // name ends in the final form U+03C2. The two must still compare equal.
  EXPECT_TRUE(same_name(fs::path("\u039F\u0394\u039F\u03A3.docx"), fs::path("\u03BF\u03B4\u03BF\u03C2.docx")));
  EXPECT_FALSE(same_name(fs::path("Chapter 1.docx"), fs::path("Chapter 2.docx")));
}

// A default name may be followed by one number, with or without a space between, and by nothing
// else: "Untitled 3 4" fails. "Document" is stricter, counting only with a 1 joined to it, since a
// writer may well choose such a name.
TEST(IsUntitled, KnowsTheEditorsDefaultNames) {
  const std::pair<std::string, bool> cases[] = {
      {"/a/Untitled.docx", true},
      {"/a/Untitled 3.pages", true},
      {"/a/untitled12.odt", true},
      {"/a/Untitled2.docx", true},
      {"/a/Sans titre 2.docx", true},
      {"/a/SIN T\u00CDTULO 4.pages", true},
      {"/a/Sem t\u00EDtulo.docx", true},
      {"/a/Senza titolo.odt", true},
      {"/a/Naamloos.docx", true},
      {"/a/Unbenannt 1.docx", true},
      {"/a/Untitled\u00A05.docx", true},  // a no-break space before the number
      {"/a/Untitled", true},
      {"/a/Document1.docx", true},
      {"/a/Document2.docx", false},
      {"/a/Document 1.docx", false},
      {"/a/Document.docx", false},
      {"/a/Untitled draft.docx", false},
      {"/a/My Untitled.docx", false},
      {"/a/Untitled 3 4.docx", false},
      {"/a/Untitled\xFF.docx", false},
      {"/", false},
  };
  for (const auto& [path, untitled] : cases) EXPECT_EQ(is_untitled(path), untitled) << path;
}

TEST(IsSuggestible, LeavesOutLockFilesTrashAndLibrary) {
  const std::pair<std::string, bool> cases[] = {
      {"/Users/a/Documents/Book.docx", true},
      {"/Users/a/~$apter 1.docx", false},
      {"/Users/a/.Trash/Book.docx", false},
      {"/Users/a/.Trash", false},
      {"/Users/a/.Trashes/Book.docx", true},
      {"/Volumes/X/$Recycle.Bin/Book.docx", false},
      {"/Users/a/Library/Mobile Documents/com~apple~CloudDocs/Book.docx", true},
      {"/Users/a/Library/CloudStorage/Dropbox/Book.docx", true},
      {"/Users/a/Library/Containers/x/Book.docx", false},
      {"/Users/a/library/Book.docx", true},
      {"/Users/a/Library/Mobile Documents/.Trash/Book.docx", false},
      {"/Users/a/Backup of Novel.docx", false},
  };
  for (const auto& [path, suggestible] : cases) EXPECT_EQ(is_suggestible(path), suggestible) << path;
}

// Leading words are dropped at each space and the rest is looked for in the same folder:
// "Sicherung Kapitel 3" matches "Kapitel 3.docx" after one word, or "3.docx" after two. "Backup
// of" needs no original, but only with Word's extension, so the .odt case fails. "Trailing "
// leaves nothing to look for.
TEST(IsBackupCopy, NeedsTheOriginalBesideItUnlessNamedBackupOf) {
  testing::TempFolder tmp;
  tmp.write("Novel.docx", "");
  tmp.write("Capitolo.docx", "");
  tmp.write("Kapitel 3.docx", "");
  tmp.write("More/3.docx", "");
  tmp.write("Upper/Novel.DOCX", "");
  tmp.folder("Folder/Novel.docx");
  const std::pair<std::string, bool> cases[] = {
      {"Backup of Novel.docx", true},
      {"Elsewhere/Backup of Novel.docx", true},  // whether or not Novel.docx is beside it
      {"BACKUP OF Novel.DOCX", true},
      {"Backup of Novel.odt", false},
      {"Old Novel.docx", true},
      {"Copia di Capitolo.docx", true},
      {"Sicherung Kapitel 3.docx", true},
      {"More/Sicherung Kapitel 3.docx", true},  // beside 3.docx
      {"Old Chapter.docx", false},
      {"Upper/Copy of Novel.DOCX", true},  // the extension as the path writes it
      {"Copy of Novel.DOCX", false},
      {"Folder/Old Novel.docx", false},  // the original must be a regular file
      {"Trailing .docx", false},
      {"Novel.docx", false},
  };
  for (const auto& [relative, backup] : cases) EXPECT_EQ(is_backup_copy(tmp / relative), backup) << relative;
  // The root has no file name to take apart.
  EXPECT_FALSE(is_backup_copy("/"));
}

}  // namespace
}  // namespace qb::source
