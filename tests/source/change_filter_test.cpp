// The change filter: which changed paths concern a document of each kind,
// worked out from the names a save of that kind touches.

#include "source/change_filter.h"

#include <gtest/gtest.h>

namespace qb::source {
namespace {

struct Case {
  Kind kind;
  const char* document;
  const char* changed;
  bool relevant;
};

TEST(ChangeFilter, RelevantPathsByKind) {
  const Case cases[] = {
      // Scrivener: the project file, an item's text and comments, an older
      // project's numbered text files in Docs; nothing else in the package.
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Book.scrivx", true},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Book.SCRIVX", false},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Files/Data/1A2B/content.rtf", true},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Files/Data/1A2B/content.comments", true},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Files/Data/1A2B/Content.rtf", false},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Files/Data/1A2B/synopsis.txt", false},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Files/Docs/12.rtf", true},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Files/Docs/12.RTF", true},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Files/docs/12.rtf", false},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Files/Docs/12a.rtf", false},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Files/Docs/12.rtfd", false},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Files/Docs/.rtf", false},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv/Settings/ui.xml", false},
      {Kind::scrivener, "/u/Book.scriv", "/u/Book.scriv", false},
      // Packages: the package itself or anything inside it, letter case aside.
      {Kind::pages, "/u/Chapter 1.pages", "/u/Chapter 1.pages", true},
      {Kind::pages, "/u/Chapter 1.pages", "/u/chapter 1.PAGES", true},
      {Kind::pages, "/u/Chapter 1.pages", "/u/Chapter 1.pages/Index/Document.iwa", true},
      {Kind::pages, "/u/Chapter 1.pages", "/u/Chapter 2.pages", false},
      {Kind::pages, "/u/Chapter 1.pages", "/u/Chapter 1.pages.sb-5a1c", false},
      {Kind::vellum, "/u/Novel.vellum", "/u/Novel.vellum/Contents/book.json", true},
      {Kind::vellum, "/u/Novel.vellum", "/u/Novel.vellum~", false},
      // Single files: their own name, letter case aside; not the editor's
      // temporary and lock files beside them.
      {Kind::docx, "/u/Chapter.docx", "/u/Chapter.docx", true},
      {Kind::docx, "/u/Chapter.docx", "/u/CHAPTER.DOCX", true},
      {Kind::docx, "/u/\u00C9t\u00E9.docx", "/u/\u00C9T\u00C9.docx", true},
      {Kind::docx, "/u/Chapter.docx", "/u/~$apter.docx", false},
      {Kind::docx, "/u/Chapter.docx", "/u/~WRL0001.tmp", false},
      {Kind::docx, "/u/Chapter.docx", "/u/Chapter.docx.tmp", false},
      {Kind::docx, "/u/Chapter.docx", "/u/Other.docx", false},
      {Kind::odt, "/u/Story.fodt", "/u/Story.fodt", true},
      {Kind::odt, "/u/Story.fodt", "/u/.~lock.Story.fodt#", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_relevant_change(c.kind, c.document, c.changed), c.relevant)
        << kind_name(c.kind) << " " << c.document << " <- " << c.changed;
  }
}

}  // namespace
}  // namespace qb::source
