// Reading the editor's text, over the in-memory tree: the outcome words
// before the editor is reached, LibreOffice's paragraphs, OpenOffice's empty
// text, and the paged and single-area editors' branches.
#include "editor_marks/editor_text.h"

#include <gtest/gtest.h>

#include "documents/documents_fixture.h"
#include "fake_editor_world.h"

namespace qb::editor_marks {
namespace {

using platform::DesktopWindow;
using platform::ScreenRect;
using platform::TextSpan;
using platform::sim::Node;

// Counts how often a reading asks about the bus and warms the recogniser. The callbacks hold a
// pointer to this Reader, so it must outlive the TextReading it hands out.
struct Reader {
  int bus_asked = 0;
  int warmed = 0;
  bool bus_on = true;
  TextReading reading() {
    // The comma operator raises the count first and then yields bus_on, which a test may change
    // between readings.
    return TextReading{.accessibility_on = [this] { return ++bus_asked, bus_on; },
                       .warm_recogniser = [this] { ++warmed; }};
  }
};

// The four optional fields of a reading with equality, so a test compares the whole answer and a
// field set by mistake fails it too.
struct Answer {
  std::optional<std::string> text, error, app, marks;
  bool operator==(const Answer&) const = default;
};

Answer of(const EditorText& t) { return {t.text, t.error, t.app, t.marks}; }

// A failed reading carries its error word and nothing else: no text, no app name and no word on
// marks.
Answer fails(const char* word) { return {std::nullopt, word, std::nullopt, std::nullopt}; }

// LibreOffice with Book.odt open: a heading and two paragraphs on screen.
struct Writer : FakeEditorWorld {
  // The base class is built first, so tree exists by the time these initialisers run. doc needs
  // window, so the two must stay in this order.
  int window = program(300, kLibreOfficeExe, {"Book.odt - LibreOffice Writer"})[0];
  int doc = tree->add(tree->add(window, Node{.role = "scroll pane"}), Node{.role = "document text"});
  Writer() {
    // The last paragraph is empty on purpose: it shows up in the joined text as a closing line
    // feed.
    for (const auto* text : {"Chapter One", "It was dark.", ""}) {
      tree->add(doc, Node{.role = "paragraph", .text = text, .frame = ScreenRect{0, 0, 400, 20}});
    }
    desktop->shown = {DesktopWindow{.id = 9, .pid = 300, .title = "Book.odt - LibreOffice Writer"}};
  }
};

TEST(EditorText, WordsBeforeTheEditorIsReached) {
  Writer fake;
  Reader reader;
  EXPECT_EQ(of(text(fake.world(), reader.reading(), "/docs/notes.txt")), fails("not-marked"));
  // A .txt file has no candidate editor, so the answer is settled before the bus is asked about.
  EXPECT_EQ(reader.bus_asked, 0);
  reader.bus_on = false;
  // Taken before the reading, so that an unchanged count afterwards proves the tree was left alone
  // while the bus is off.
  const int calls = fake.tree->calls();
  EXPECT_EQ(of(text(fake.world(), reader.reading(), "/docs/Book.odt")), fails("accessibility"));
  EXPECT_EQ(fake.tree->calls(), calls);  // the editor was not asked
  reader.bus_on = true;
  EXPECT_EQ(of(text(fake.world(), reader.reading(), "/docs/Other.odt")), fails("not-open"));
  // Only the process list is emptied. The application is still in the tree, so "not-running" is
  // decided by the processes and not by what the bus holds.
  fake.processes.clear();
  EXPECT_EQ(of(text(fake.world(), reader.reading(), "/docs/Book.odt")), fails("not-running"));
}

TEST(EditorText, LibreOfficesParagraphsOnScreenJoinedByLineFeeds) {
  Writer fake;
  Reader reader;
  EXPECT_EQ(of(text(fake.world(), reader.reading(), "/docs/Book.odt")),
            (Answer{"Chapter One\nIt was dark.\n", std::nullopt, "LibreOffice", std::nullopt}));
  // A .docx opens in LibreOffice here as well.
  fake.tree->node(fake.window).name = "Draft.docx - LibreOffice Writer";
  // Only the app is compared, since the desktop record still carries the old Book.odt title.
  EXPECT_EQ(of(text(fake.world(), reader.reading(), "/docs/Draft.docx")).app, "LibreOffice");
}

TEST(EditorText, WithoutAWindowOnThisDisplayMarksCannotBePlaced) {
  Writer fake;
  Reader reader;
  // The tree is left as it was, so the text is still read in full. Only the marks field changes,
  // to say why marks can't be drawn.
  fake.desktop->shown.clear();
  EXPECT_EQ(of(text(fake.world(), reader.reading(), "/docs/Book.odt")),
            (Answer{"Chapter One\nIt was dark.\n", std::nullopt, "LibreOffice", "x11"}));
}

TEST(EditorText, AnEditorRunningOffTheBusIsAnAccessibilityMatter) {
  FakeEditorWorld fake;
  Reader reader;
  // No add_application call goes with this entry. That is the difference from "not-running", where
  // the process itself is gone.
  fake.processes[300] = kLibreOfficeExe;  // runs, but never joined the bus
  EXPECT_EQ(of(text(fake.world(), reader.reading(), "/docs/Book.odt")), fails("accessibility"));
}

TEST(EditorText, LibreOfficeShowingNoParagraphsIsTheView) {
  FakeEditorWorld fake;
  Reader reader;
  // The window is found by its title but has no children, so there is no document text to read.
  fake.program(300, kLibreOfficeExe, {"Book.odt - LibreOffice Writer"});
  EXPECT_EQ(of(text(fake.world(), reader.reading(), "/docs/Book.odt")), fails("view"));
}

TEST(EditorText, OpenOfficeAnswersTheEmptyTextAndWarmsTheRecogniser) {
  Writer fake;
  Reader reader;
  auto world = fake.world();
  // Lets the LibreOffice program file count as OpenOffice, so this branch runs on the same fake.
  // The tree does hold paragraphs, yet the answer is the empty text.
  world.libreoffice_as_openoffice = true;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(of(text(world, reader.reading(), "/docs/Book.odt")),
              (Answer{"", std::nullopt, "OpenOffice", std::nullopt}));
  }
  EXPECT_EQ(reader.warmed, 2);  // the guard that starts it once is the caller's
}

// A paged editor's window whose page appears once it has been brought forward.
struct Paged : FakeEditorWorld {
  // The scroll pane and layout area exist from the start, but the area has no text children yet:
  // that is how a page not yet built looks to the reader.
  int window = program(200, kOpenOfficeExe, {"Book"})[0];
  int area = tree->add(tree->add(window, Node{.role = "scroll pane"}), Node{.role = "AXLayoutArea"});
  Paged() {
    tree->node(window).frame = ScreenRect{0, 0, 800, 600};
    // This program's window 5 is the active one at first, so a reading that wakes the editor has a
    // front window to give back.
    desktop->shown = {
        DesktopWindow{.id = 5, .pid = kOwnPid, .title = "Quillbrook", .frame = ScreenRect{0, 0, 300, 600}},
        DesktopWindow{.id = 9, .pid = 200, .title = "Book", .frame = ScreenRect{0, 0, 800, 600}}};
    desktop->active = 5;
  }
  void show_page(const std::string& words) {
    const int text = tree->add(area, Node{.role = "text", .text = words});
    // The span covers the whole text. The byte length serves as the unit count only because the
    // words passed in are ASCII.
    tree->node(text).shared = TextSpan{0, std::int64_t(words.size())};
  }
  // Builds the result of finding the document by hand, so text_in can be tested for any editor
  // without a title or program lookup. The window's parent is its application element.
  Opened opened(Editor editor) { return Opened{200, el(tree->node(window).parent), editor, el(window)}; }
};

TEST(EditorText, WordWokenByActivationIsReadAndTheFrontGivenBack) {
  Paged fake;
  Reader reader;
  auto world = fake.world();
  // Replaces the counting wait. The page appears only during a wait with window 9 active, so a
  // reading that never activates it finds nothing. The check for no children keeps a second wait
  // from adding a second page.
  world.sleep = [&](std::chrono::milliseconds ms) {
    fake.slept += ms;
    if (fake.desktop->active == 9 && fake.tree->node(fake.area).children.empty()) fake.show_page("It was dark.");
  };
  // The desktop record makes the activated window the active one.
  EXPECT_EQ(of(text_in(world, reader.reading(), fake.opened(Editor::Word))),
            (Answer{"It was dark.", std::nullopt, "Word", std::nullopt}));
  // The editor is brought forward first, then window 5, which was active before, gets the front
  // back.
  EXPECT_EQ(fake.desktop->sent, (std::vector<std::string>{"activate 9", "activate 5"}));
}

TEST(EditorText, WordWithoutPagesIsAsleepAndWithoutALayoutTheView) {
  Paged fake;
  Reader reader;
  // This world's waits only add to slept, so no page ever arrives and the reading gives up without
  // real time passing.
  EXPECT_EQ(of(text_in(fake.world(), reader.reading(), fake.opened(Editor::Word))), fails("asleep"));
  // With the role changed there is no layout area at all, which is a matter of the view and not of
  // an editor still asleep.
  fake.tree->node(fake.area).role = "panel";
  EXPECT_EQ(of(text_in(fake.world(), reader.reading(), fake.opened(Editor::Pages))), fails("view"));
}

TEST(EditorText, ScrivenerReadsItsOneTextAreaOrAnswersTheView) {
  Paged fake;
  Reader reader;
  // A corkboard: cards, no text area.
  fake.tree->add(fake.area, Node{.role = "list item", .name = "Scene one"});
  EXPECT_EQ(of(text_in(fake.world(), reader.reading(), fake.opened(Editor::Scrivener))), fails("view"));
  fake.tree->add(fake.area, Node{.role = "text", .text = "The scene's text."});
  EXPECT_EQ(of(text_in(fake.world(), reader.reading(), fake.opened(Editor::Scrivener))),
            (Answer{"The scene's text.", std::nullopt, "Scrivener", std::nullopt}));
  // Neither the failed nor the successful reading activates a window, unlike the paged editors.
  EXPECT_TRUE(fake.desktop->sent.empty());
}

class EditorTextCommand : public testing::DocumentsTest {};

TEST_F(EditorTextCommand, AnUntrackedPathIsRefusedWithOnlyTheRefusalLine) {
  load();
  const auto untracked = docx("Untracked.docx");
  const auto reply = t.call("editor_text", {{"path", untracked.string()}});
  ASSERT_TRUE(reply) << reply.error();
  // The call itself succeeds and the refusal travels in the reply. Comparing the whole dump proves
  // that no other key comes with it.
  EXPECT_EQ(reply->dump(), R"({"error":"not-tracked"})");
  // Exactly one line is logged, and it leaves out the path.
  EXPECT_EQ(log_lines(), std::vector<std::string>{"editor_text: refused, not a tracked document"});
}

}  // namespace
}  // namespace qb::editor_marks
