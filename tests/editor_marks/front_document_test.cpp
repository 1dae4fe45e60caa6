// The document in front, from the active window, over the test desktop.
#include "editor_marks/front_document.h"

#include <gtest/gtest.h>

#include "fake_editor_world.h"

namespace qb::editor_marks {
namespace {

using platform::DesktopWindow;

// Runs front_document over a table of cases, each on a freshly built fake desktop: the process
// list, idle seconds, two windows and the active window's id are set first, then the world is
// passed in with the tracked paths. The expected answer is the path whose file name stands in the
// active window's title, or nothing when the idle time, the owning process or the file kind rules
// it out.
TEST(FrontDocument, TheActiveEditorWindowNamesTheDocument) {
  struct Case {
    const char* what;
    double idle;
    // Picks the owner of window 7 from the process list below: 200 is LibreOffice, 50 is gedit.
    int active_pid;
    const char* title;
    std::vector<std::string> paths;
    std::optional<std::string> front;
  };
  const std::vector<std::string> book{"/a/Notes.odt", "/a/Book.odt"};
  const Case cases[] = {
      {"LibreOffice's window active", 5, 200, "Book.odt - LibreOffice Writer", book, "/a/Book.odt"},
      {"away for 301 s", 301, 200, "Book.odt - LibreOffice Writer", book, std::nullopt},
      {"away for exactly 300 s", 300, 200, "Book.odt - LibreOffice Writer", book, "/a/Book.odt"},
      {"this program's window active", 5, kOwnPid, "Book.odt - LibreOffice Writer", book, std::nullopt},
      {"another program", 5, 50, "Book.odt - LibreOffice Writer", book, std::nullopt},
      {"two tracked Books: the first given",
       5,
       200,
       "Book.odt - LibreOffice Writer",
       {"/b/Book.odt", "/a/Book.odt"},
       "/b/Book.odt"},
      {"Book 2 in front, Book given first",
       5,
       200,
       "Book 2.odt - LibreOffice Writer",
       {"/a/Book.odt", "/a/Book 2.odt"},
       "/a/Book 2.odt"},
      {"a kind LibreOffice does not open", 5, 200, "Book.pages - LibreOffice Writer", {"/a/Book.pages"}, std::nullopt},
      {"no tracked document in front", 5, 200, "Untitled 1 - LibreOffice Writer", book, std::nullopt},
  };
  for (const auto& c : cases) {
    FakeEditorWorld fake;
    fake.processes = {{200, kLibreOfficeExe}, {50, "/usr/bin/gedit"}, {kOwnPid, "/usr/bin/quillbrook"}};
    fake.desktop->idle = c.idle;
    // Window 8 belongs to LibreOffice and names a tracked document in most cases, yet no case
    // expects Notes.odt: a window behind the active one does not count.
    fake.desktop->shown = {DesktopWindow{.id = 7, .pid = c.active_pid, .title = c.title},
                           DesktopWindow{.id = 8, .pid = 200, .title = "Notes.odt - LibreOffice Writer"}};
    fake.desktop->active = 7;
    EXPECT_EQ(front_document(fake.world(), c.paths), c.front) << c.what;
  }
}

}  // namespace
}  // namespace qb::editor_marks
