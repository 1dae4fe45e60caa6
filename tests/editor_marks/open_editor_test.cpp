// The editor and window of a document, over the in-memory tree, the test
// desktop and a process list the tests fill.
#include "editor_marks/open_editor.h"

#include <gtest/gtest.h>

#include "editor_marks/editor_apps.h"
#include "fake_editor_world.h"

namespace qb::editor_marks {
namespace {

using platform::DesktopWindow;
using platform::ScreenRect;

// Runs the path from a document's file name to its editor process, its window and that window's
// desktop number, over a fake world of processes, accessibility elements and desktop windows. The
// outcome helper turns a result into one string, either the error or the editor's name, process
// number and window title, so that a table can hold successes and failures alike. The later tests
// call the steps beneath singly: choosing the process, numbering the window and raising it.
// last_found is asked without a world, so what it remembers is not held in one test's fake.
std::string outcome(const std::expected<Opened, std::string>& opened, const FakeEditorWorld& fake) {
  if (!opened) return opened.error();
  // A window without a title shows as "?", so a missing name fails the comparison instead of the
  // test reading an empty optional.
  return std::string(panel_name(opened->editor)) + " " + std::to_string(opened->pid) + " " +
         fake.tree->name(opened->window.id()).value_or("?");
}

TEST(OpenEditor, OutcomesAndWindows) {
  struct Case {
    const char* what;
    std::function<void(FakeEditorWorld&)> setup;
    const char* path;
    const char* expected;
  };
  // The three errors mark how far the search got: no editor for the extension, no process of such
  // an editor, or a process without a fitting window. A title fits when it is the file's name
  // without extension, alone or followed by a space or a full stop. The last row gives not-running
  // and not not-open, so a running OpenOffice is not even considered for a .docx.
  const Case cases[] = {
      {"no editor opens such a file", [](FakeEditorWorld&) {}, "/b/Book.txt", "not-marked"},
      {"no editor runs", [](FakeEditorWorld&) {}, "/b/Book.odt", "not-running"},
      {"a process of another program", [](FakeEditorWorld& f) { f.processes[50] = "/usr/bin/vim"; }, "/b/Book.odt",
       "not-running"},
      {"LibreOffice runs without the document",
       [](FakeEditorWorld& f) { f.program(200, kLibreOfficeExe, {"Other.odt - LibreOffice Writer"}); }, "/b/Book.odt",
       "not-open"},
      {"LibreOffice's title form",
       [](FakeEditorWorld& f) { f.program(200, kLibreOfficeExe, {"Book.odt - LibreOffice Writer"}); }, "/b/Book.odt",
       "LibreOffice 200 Book.odt - LibreOffice Writer"},
      {"a Word file opens in LibreOffice here",
       [](FakeEditorWorld& f) { f.program(200, kLibreOfficeExe, {"Book.docx - LibreOffice Writer"}); }, "/b/Book.DOCX",
       "LibreOffice 200 Book.docx - LibreOffice Writer"},
      {"the same name numbered is passed over while the document is open",
       [](FakeEditorWorld& f) {
         // "My Book 2.odt" also starts with "My Book" and a space, so it fits too. It is listed
         // first to show that order alone does not decide.
         f.program(200, kLibreOfficeExe, {"My Book 2.odt - LibreOffice Writer", "My Book.odt - LibreOffice Writer"});
       },
       "/b/My Book.odt", "LibreOffice 200 My Book.odt - LibreOffice Writer"},
      {"the numbered one alone is taken",
       [](FakeEditorWorld& f) { f.program(200, kLibreOfficeExe, {"My Book 2.odt - LibreOffice Writer"}); },
       "/b/My Book.odt", "LibreOffice 200 My Book 2.odt - LibreOffice Writer"},
      {"an exact title goes first whatever the order",
       [](FakeEditorWorld& f) {
         // "My Book" equals the file's name without extension, so it beats the looser fit listed
         // before it.
         f.program(200, kLibreOfficeExe, {"My Book 2", "My Book"});
       },
       "/b/My Book.odt", "LibreOffice 200 My Book"},
      {"a title running on without a space or full stop",
       [](FakeEditorWorld& f) { f.program(200, kLibreOfficeExe, {"My Book-old"}); }, "/b/My Book.odt", "not-open"},
      {"open in OpenOffice while LibreOffice runs too",
       [](FakeEditorWorld& f) {
         // Both programs can open a .fodt, so a LibreOffice without the document must not end the
         // search with not-open; the OpenOffice process is tried as well.
         f.program(200, kLibreOfficeExe, {"Notes.fodt - LibreOffice Writer"});
         f.program(300, kOpenOfficeExe, {"Book.fodt - OpenOffice Writer"});
       },
       "/b/Book.fodt", "OpenOffice 300 Book.fodt - OpenOffice Writer"},
      {"an OpenOffice process is not LibreOffice",
       [](FakeEditorWorld& f) { f.program(300, kOpenOfficeExe, {"Other"}); }, "/b/Book.docx", "not-running"},
  };
  for (const auto& c : cases) {
    // A new fake for each row keeps processes and windows of one case out of the next.
    FakeEditorWorld fake;
    c.setup(fake);
    EXPECT_EQ(outcome(open_editor(fake.world(), c.path), fake), c.expected) << c.what;
  }
}

TEST(OpenEditor, TheLastProcessFoundIsUsedWhileItRunsThatEditor) {
  FakeEditorWorld fake;
  // Taken once, before the process list is filled; the later edits to fake.processes still show
  // through it.
  const auto world = fake.world();
  // Two processes run the same editor, yet the answer holds only one of them.
  fake.processes = {{200, kLibreOfficeExe}, {300, kLibreOfficeExe}};
  EXPECT_EQ(editor_apps(world, Editor::LibreOffice), std::vector<int>{200});
  EXPECT_EQ(last_found(Editor::LibreOffice), 200);

  fake.processes[150] = kLibreOfficeExe;  // found earlier in the list, but 200 is remembered
  EXPECT_EQ(editor_apps(world, Editor::LibreOffice), std::vector<int>{200});

  fake.processes.erase(200);  // gone
  // With 200 gone the list is searched again; of 150 and 300 the first is taken, and it becomes
  // the remembered one.
  EXPECT_EQ(editor_apps(world, Editor::LibreOffice), std::vector<int>{150});
  EXPECT_EQ(last_found(Editor::LibreOffice), 150);

  // The system reuses process numbers, so a remembered number counts only while its program is
  // still the editor. 150 fails that check and the search moves on to 300.
  fake.processes[150] = "/usr/bin/vim";  // its number now runs another program
  EXPECT_EQ(editor_apps(world, Editor::LibreOffice), std::vector<int>{300});

  fake.processes.clear();
  EXPECT_EQ(editor_apps(world, Editor::LibreOffice), std::vector<int>{});
  EXPECT_EQ(editor_apps(world, Editor::OpenOffice), std::vector<int>{});
}

TEST(OpenEditor, TheTestSettingMakesLibreOfficeCountAsOpenOffice) {
  FakeEditorWorld fake;
  fake.program(200, kLibreOfficeExe, {"Book.odt - LibreOffice Writer"});
  auto world = fake.world();
  // The process still runs kLibreOfficeExe; the setting changes which editor it is reported as,
  // not how its window is found.
  world.libreoffice_as_openoffice = true;
  EXPECT_EQ(outcome(open_editor(world, "/b/Book.odt"), fake), "OpenOffice 200 Book.odt - LibreOffice Writer");
}

// Two windows of one program, the same size and place (tabs), and one of another.
struct TwoTabs : FakeEditorWorld {
  // The base class is built before this initialiser calls program(), and the constructor body
  // below needs the ids: windows[0] is A and windows[1] is B.
  std::vector<int> windows =
      program(200, kLibreOfficeExe, {"A.odt - LibreOffice Writer", "B.odt - LibreOffice Writer"});
  TwoTabs() {
    tree->node(windows[0]).frame = ScreenRect{100, 50, 800, 600};
    // One point off in place, half a point in width and 200 in height from desktop window 21, yet
    // B must still be matched to it.
    tree->node(windows[1]).frame = ScreenRect{101, 51, 800.5, 400};
    // Listed from front to back. Window 9 comes first and has B's title and nearly its frame, but
    // belongs to process 300, so a match that ignored the process would pick it.
    desktop->shown = {
        DesktopWindow{
            .id = 9, .pid = 300, .title = "B.odt - LibreOffice Writer", .frame = ScreenRect{101, 51, 800, 600}},
        DesktopWindow{
            .id = 21, .pid = 200, .title = "B.odt - LibreOffice Writer", .frame = ScreenRect{100, 50, 800, 600}},
        DesktopWindow{
            .id = 22, .pid = 200, .title = "A.odt - LibreOffice Writer", .frame = ScreenRect{100, 50, 800, 600}},
    };
  }
};

TEST(OpenEditor, WindowNumbersByTitleThenByFrame) {
  TwoTabs fake;
  const auto world = fake.world();
  EXPECT_EQ(window_number(world, 200, fake.el(fake.windows[0])), 22U);
  EXPECT_EQ(window_number(world, 200, fake.el(fake.windows[1])), 21U);
  // Without a title to match, the first of the process's windows at that frame.
  fake.tree->node(fake.windows[0]).name = "Untitled";
  EXPECT_EQ(window_number(world, 200, fake.el(fake.windows[0])), 21U);
  // Three points off in x is too far for a match by frame, and no title fits either, so there is
  // no number.
  fake.tree->node(fake.windows[0]).frame = ScreenRect{103, 50, 800, 600};
  EXPECT_EQ(window_number(world, 200, fake.el(fake.windows[0])), std::nullopt);
}

TEST(OpenEditor, RaisedOnlyWhenCoveredByItsOwnProgram) {
  TwoTabs fake;
  // B's 300 by 300 corner still overlaps A, which starts at 100, 50. Window 9 lies over A as well,
  // but as another program's window it is not what A is raised above.
  fake.desktop->shown[1].frame = ScreenRect{0, 0, 300, 300};  // B elsewhere, in front of A
  const auto world = fake.world();
  raise(world, 200, fake.el(fake.windows[0]));
  EXPECT_EQ(fake.desktop->sent, std::vector<std::string>{"raise 22 above 21"});

  fake.desktop->sent.clear();
  // Only window 9 of the other program is now in front of A, and that is no reason to raise it.
  std::swap(fake.desktop->shown[1], fake.desktop->shown[2]);  // A already in front
  raise(world, 200, fake.el(fake.windows[0]));
  fake.tree->node(fake.windows[0]).frame.reset();
  raise(world, 200, fake.el(fake.windows[0]));
  EXPECT_TRUE(fake.desktop->sent.empty());
}

}  // namespace
}  // namespace qb::editor_marks
