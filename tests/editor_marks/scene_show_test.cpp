// Showing a binder item in Scrivener and a chapter in Vellum, over the
// in-memory tree: the binder walked pass by pass with collapsed rows opened
// on the way, the selection and the Go To menu, the chapter list, the words
// before either is reached, and the command's log line.
#include "editor_marks/scene_show.h"

#include <gtest/gtest.h>

#include "documents/documents_fixture.h"
#include "documents/tracking.h"
#include "editor_marks/vellum_show.h"
#include "fake_editor_world.h"
#include "platform/sim/outline_rows.h"

namespace qb::editor_marks {
namespace {

using namespace std::chrono_literals;
using platform::DesktopWindow;
using platform::ScreenRect;
using platform::State;
using platform::sim::Node;
using platform::sim::OutlineRow;
using platform::sim::OutlineRows;
using Titles = std::vector<std::string>;
using Word = std::optional<std::string>;

// Activations are recorded by window id, so the 9 and 5 here are the ones in the expected
// "activate" strings.
constexpr int kEditorPid = 200;
constexpr std::uint64_t kEditorWindow = 9, kOurWindow = 5;

// A writing program with Book open in a window holding, under a split view,
// the outline the test gives, a text area and a menu bar whose items record
// their presses. This program's window is the active one.
struct Writing : FakeEditorWorld {
  int app = -1, window = -1, split = -1, text = -1, bar = -1;
  // Left empty when a test passes no rows, which stands for an editor window with no binder or
  // chapter list. selected() must not be called then.
  std::optional<OutlineRows> outline;
  std::vector<std::string> pressed;
  // Counts how often the show asked whether accessibility is on, so a test can tell an answer
  // given before the question from one given after it.
  int accessibility_asked = 0;
  bool accessibility = true;

  // The path in `processes` belongs to no real editor; the entry in `simulated` decides which one
  // this process counts as. The title begins with "Book", so documents of that name are the ones
  // found open.
  Writing(Editor editor, const std::vector<OutlineRow>& rows) {
    processes[kEditorPid] = "/opt/sim/editor";
    simulated[kEditorPid] = editor;
    app = tree->add_application(std::string(panel_name(editor)), kEditorPid);
    window = tree->add(app, Node{.role = "frame", .name = "Book - Editor", .frame = ScreenRect{0, 0, 800, 600}});
    bar = tree->add(window, Node{.role = "menu bar"});
    split = tree->add(window, Node{.role = "split pane"});
    if (!rows.empty()) outline.emplace(tree, split, rows);
    // The text area lies in its own scroll pane beside the outline. It is where the focus is
    // expected after the Go To item has been pressed.
    text = tree->add(tree->add(split, Node{.role = "scroll pane"}), Node{.role = "text", .text = "It was dark."});
    menu({"Navigate", "Go To", "Selection"});
    desktop->shown = {
        DesktopWindow{.id = kOurWindow, .pid = kOwnPid, .title = "Quillbrook", .frame = ScreenRect{900, 0, 300, 600}},
        DesktopWindow{
            .id = kEditorWindow, .pid = kEditorPid, .title = "Book - Editor", .frame = ScreenRect{0, 0, 800, 600}}};
    desktop->active = kOurWindow;
  }

  // Menus down the path, the last an item that records its press.
  void menu(const Titles& path) {
    // Each call adds a fresh chain under the bar and does not look for menus already there. A test
    // that wants a different Navigate menu clears the bar first.
    int at = bar;
    for (std::size_t i = 0; i < path.size(); ++i) {
      const bool item = i + 1 == path.size();
      at = tree->add(at, Node{.role = item ? "menu item" : "menu", .name = path[i]});
      tree->state(at, State::enabled);
    }
    // The title is copied into the action because `path` ends with this call, while the click
    // comes later. The press is just recorded: it moves neither selection nor focus.
    tree->node(at).actions = {{"click", [this, title = path.back()] {
                                 pressed.push_back(title);
                                 return true;
                               }}};
  }

  Word show(const std::string& path, const Titles& titles, std::uint64_t nth) {
    // The comma counts the question first and then gives the answer.
    return scene_show::show(
        world(), [this] { return ++accessibility_asked, accessibility; }, path, titles, nth);
  }
  // The selected row's title, or "(none)".
  std::string selected() const {
    // The row is read through the same title function the show uses, so a failed comparison prints
    // a title instead of a node number.
    const auto row = outline->selected();
    if (!row) return "(none)";
    return scene_show::title(el(*row), 0).value_or("(untitled)");
  }
  bool focused(int id) const { return platform::States{tree->node(id).states}.has(State::focused); }
};

// Rows come in display order, and the depths alone say which row lies under which. `open` false
// makes a row collapsed, so the rows below it are out of reach until it is opened.
std::vector<OutlineRow> rows(std::initializer_list<std::tuple<int, const char*, bool>> list) {
  std::vector<OutlineRow> out;
  for (const auto& [depth, title, open] : list)
    out.push_back(OutlineRow{.texts = {title}, .depth = depth, .open = open});
  return out;
}

const Titles kScene2{"Manuscript", "Part One", "Scene 2"};

// The first pass meets Part One collapsed, opens it and waits 100 ms; the second finds the scene
// and selects it. The title "Scene 2" occurs twice, so comparing the last title alone would not be
// enough to pick the right row.
TEST(SceneShow, ACollapsedAncestorIsOpenedThenTheItemSelectedAndGoneTo) {
  Writing fake(Editor::Scrivener, rows({{0, "Manuscript", true},
                                        {1, "Part One", false},
                                        {2, "Scene 1", true},
                                        {2, "Scene 2", true},
                                        {1, "Part Two", true},
                                        {2, "Scene 2", true},
                                        {0, "Research", true}}));
  EXPECT_EQ(fake.show("/docs/Book.scriv", kScene2, 0), std::nullopt);
  EXPECT_EQ(fake.outline->opened(), 1);
  // Selected is the scene under Part One (the row after Scene 1), not Part Two's.
  EXPECT_EQ(fake.outline->selected(), fake.outline->rows()[3]);
  // Both the outline and, further down, the text area are expected to be focused at the end. The
  // checks thus show that each was given the focus, not where it came to rest.
  EXPECT_TRUE(fake.focused(fake.outline->outline()));
  EXPECT_EQ(fake.pressed, Titles{"Selection"});
  EXPECT_TRUE(fake.focused(fake.text));
  // Scrivener brought forward for the menu, this program's window given back.
  EXPECT_EQ(fake.desktop->sent, (std::vector<std::string>{"activate 9", "activate 5"}));
  // In order: 100 ms for the row that was opened, 150 ms for bringing the editor forward, and 100
  // ms after the menu.
  EXPECT_EQ(fake.slept, 100ms + 150ms + 100ms);
}

TEST(SceneShow, TheFrontIsNotTakenBackWhenAnotherProgramHadIt) {
  Writing fake(Editor::Scrivener, rows({{0, "Manuscript", true}, {1, "Part One", true}, {2, "Scene 2", true}}));
  fake.desktop->shown.push_back(DesktopWindow{.id = 30, .pid = 77, .title = "Browser"});
  // Neither the editor nor this program owns window 30, so once the editor is in front it stays
  // there.
  fake.desktop->active = 30;
  EXPECT_EQ(fake.show("/docs/Book.scriv", kScene2, 0), std::nullopt);
  EXPECT_EQ(fake.desktop->sent, std::vector<std::string>{"activate 9"});
  // No row had to be opened, so the 100 ms for that drops out of the sum.
  EXPECT_EQ(fake.slept, 150ms + 100ms);
}

// Counting starts at 0. For nth 1 the second "Scene 2" under "Chapter" is row 3. For nth 2 nothing
// is left, because the third one lies under "Chapter Two", which must not pass for "Chapter".
TEST(SceneShow, NthCountsOnlyItemsWithTheWholeTitlePath) {
  const auto binder = rows({{0, "Manuscript", true},
                            {1, "Chapter", true},
                            {2, "Scene 2", true},
                            {2, "Scene 2", true},
                            {1, "Chapter Two", true},
                            {2, "Scene 2", true}});
  const Titles titles{"Manuscript", "Chapter", "Scene 2"};
  struct Case {
    std::uint64_t nth;
    Word answer;
    int row;  // the selected row, -1 for none
  };
  for (const auto& c : {Case{0, std::nullopt, 2}, Case{1, std::nullopt, 3}, Case{2, "not in the binder", -1}}) {
    Writing fake(Editor::Scrivener, binder);
    EXPECT_EQ(fake.show("/docs/Book.scriv", titles, c.nth), c.answer) << c.nth;
    const auto selected = fake.outline->selected();
    EXPECT_EQ(selected, c.row < 0 ? std::nullopt : std::optional(fake.outline->rows()[c.row])) << c.nth;
  }
}

// Manuscript opens in the first pass and Part One in the second, each followed by 100 ms, and the
// third pass finds the scene. The menu part adds 250 ms, 450 in all.
TEST(SceneShow, EachPassOpensOneCollapsedRowAndThePassesAreBounded) {
  const auto binder =
      rows({{0, "Manuscript", false}, {1, "Part One", false}, {2, "Scene 1", true}, {2, "Scene 2", true}});
  Writing fake(Editor::Scrivener, binder);
  EXPECT_EQ(fake.show("/docs/Book.scriv", kScene2, 0), std::nullopt);
  EXPECT_EQ(fake.outline->opened(), 2);  // three passes
  EXPECT_EQ(fake.selected(), "Scene 2");
  EXPECT_EQ(fake.slept, 100ms + 100ms + 150ms + 100ms);

  // A row that never opens is tried once a pass, one pass more than there are titles.
  Writing stuck(Editor::Scrivener, binder);
  // The row refuses the call that would open it, so it is still collapsed at the start of each
  // pass. Three titles allow four passes, hence 400 ms and then the answer, with no menu touched.
  stuck.tree->node(stuck.outline->rows()[0]).refused_calls.insert("do_action");
  EXPECT_EQ(stuck.show("/docs/Book.scriv", kScene2, 0), "not in the binder");
  EXPECT_EQ(stuck.slept, 4 * 100ms);
  EXPECT_TRUE(stuck.pressed.empty());
}

TEST(SceneShow, BinderTitlesMatchExactlyAndUnreadableRowsCountAsEmpty) {
  Writing fake(Editor::Scrivener, rows({{0, "Manuscript", true}, {1, " Scene 2", true}, {1, "Scene 3", true}}));
  // The row's title has a leading space that the asked title lacks. Binder titles are compared
  // untrimmed, unlike the chapter titles in Vellum.
  EXPECT_EQ(fake.show("/docs/Book.scriv", {"Manuscript", "Scene 2"}, 0), "not in the binder");
  // A row whose title and level cannot be read stands at the top, untitled:
  // Scene 3 after it is no longer under Manuscript.
  fake.tree->node(fake.outline->rows()[1]).refuse_all = true;
  EXPECT_EQ(fake.show("/docs/Book.scriv", {"Manuscript", "Scene 3"}, 0), "not in the binder");
  // The unreadable row has become a top-level row with an empty title, so a path that starts with
  // an empty title leads to Scene 3 below it.
  EXPECT_EQ(fake.show("/docs/Book.scriv", {"", "Scene 3"}, 0), std::nullopt);
  EXPECT_EQ(fake.selected(), "Scene 3");
}

// The two failures stop at different points. A refused selection ends the show before the menu,
// while a missing Go To item is noticed after the row was selected and the editor brought forward,
// so the selection stays and the front is still given back.
TEST(SceneShow, ARefusedSelectionOrAMissingGoToItemIsTheAnswer) {
  const auto binder = rows({{0, "Manuscript", true}, {1, "Part One", true}, {2, "Scene 2", true}});
  Writing refusing(Editor::Scrivener, binder);
  refusing.tree->node(refusing.outline->outline()).refused_calls.insert("select_child");
  EXPECT_EQ(refusing.show("/docs/Book.scriv", kScene2, 0), "not selected");
  EXPECT_TRUE(refusing.pressed.empty());

  Writing no_go_to(Editor::Scrivener, binder);
  // The constructor's Go To menu has to go first, because menu() would just add another one next
  // to it.
  no_go_to.tree->node(no_go_to.bar).children.clear();
  no_go_to.menu({"Navigate", "Go Back"});
  EXPECT_EQ(no_go_to.show("/docs/Book.scriv", kScene2, 0), "no Go To menu");
  EXPECT_EQ(no_go_to.selected(), "Scene 2");
  EXPECT_EQ(no_go_to.desktop->sent, (std::vector<std::string>{"activate 9", "activate 5"}));
}

// The first case has two things wrong, no titles and no accessibility, and its answer shows that
// the titles are looked at first. In the Vellum case with a .scriv path an editor is running, but
// not the one that opens such a file.
TEST(SceneShow, WordsBeforeTheOutlineIsReached) {
  struct Case {
    Editor editor;
    const char* path;
    Titles titles;
    bool accessibility;
    bool outline;
    Word answer;
  };
  const Titles one{"Chapter One"};
  for (const auto& c : {
           Case{Editor::Scrivener, "/docs/Book.scriv", {}, false, true, "not-marked"},
           Case{Editor::Scrivener, "/docs/Book.scriv", one, false, true, "accessibility"},
           Case{Editor::Scrivener, "/docs/Other.scriv", one, true, true, "not-open"},
           Case{Editor::Vellum, "/docs/Book.scriv", one, true, true, "not-running"},
           Case{Editor::Word, "/docs/Book.docx", one, true, true, "not-marked"},
           Case{Editor::Scrivener, "/docs/notes.txt", one, true, true, "not-marked"},
           Case{Editor::Scrivener, "/docs/Book.scriv", one, true, false, "no binder"},
           Case{Editor::Vellum, "/docs/Book.vellum", one, true, false, "no chapter list"},
       }) {
    // The single row carries the very title asked for, so where an outline is given, the refusal
    // cannot come from a missing row.
    Writing fake(c.editor, c.outline ? rows({{0, "Chapter One", true}}) : std::vector<OutlineRow>{});
    fake.accessibility = c.accessibility;
    EXPECT_EQ(fake.show(c.path, c.titles, 0), c.answer) << c.path << " " << c.answer.value_or("");
    if (c.titles.empty()) {
      EXPECT_EQ(fake.accessibility_asked, 0);
    }
    EXPECT_TRUE(fake.pressed.empty());
  }
}

// Just the last title of the path counts, so "Part One" need not exist. It is trimmed and compared
// whole with each text in a row, which is why "A cold start" finds row 0 and "Chapter" finds
// nothing. "Chapter One" fits rows 0 and 2, so nth 2 runs past the end.
TEST(VellumShow, TheChapterRowShowingTheTrimmedTitleIsSelectedWithoutAMenu) {
  std::vector<OutlineRow> chapters{{.texts = {"1", "  Chapter One ", "A cold start"}},
                                   {.texts = {"2", "Chapter Two"}},
                                   {.texts = {"3", "Chapter One"}}};
  struct Case {
    Titles titles;
    std::uint64_t nth;
    Word answer;
    int row;
  };
  for (const auto& c :
       {Case{{"Part One", "Chapter One"}, 0, std::nullopt, 0}, Case{{" Chapter One\t"}, 1, std::nullopt, 2},
        Case{{"A cold start"}, 0, std::nullopt, 0}, Case{{"Chapter One"}, 2, "not in the chapter list", -1},
        Case{{"Chapter"}, 0, "not in the chapter list", -1}}) {
    Writing fake(Editor::Vellum, chapters);
    EXPECT_EQ(fake.show("/docs/Book.vellum", c.titles, c.nth), c.answer) << c.titles.back();
    EXPECT_EQ(fake.outline->selected(), c.row < 0 ? std::nullopt : std::optional(fake.outline->rows()[c.row]));
    EXPECT_TRUE(fake.pressed.empty());
    // Selecting the row is all that happens in Vellum, so the editor is not even brought forward.
    EXPECT_TRUE(fake.desktop->sent.empty());
  }
  Writing refusing(Editor::Vellum, chapters);
  refusing.tree->node(refusing.outline->outline()).refused_calls.insert("select_child");
  EXPECT_EQ(refusing.show("/docs/Book.vellum", {"Chapter Two"}, 0), "not selected");
}

// The chain runs from d0 to d6, and d6 falls outside the limit. "sibling" is a child of d0 added
// after d1, so it follows the whole d1 branch, and the empty text next to it is dropped.
TEST(VellumShow, TextsAreReadInPreOrderDownToDepthFive) {
  FakeEditorWorld fake;
  int at = fake.tree->add_application("Vellum", 1);
  const int top = at;
  for (int depth = 0; depth <= 6; ++depth) {
    at = fake.tree->add(at, Node{.role = "text", .text = "d" + std::to_string(depth)});
  }
  fake.tree->add(fake.tree->node(top).children[0], Node{.role = "text", .text = "sibling"});
  fake.tree->add(fake.tree->node(top).children[0], Node{.role = "text", .text = ""});
  std::vector<std::string> texts;
  // Reading starts at d0, not at the application, so that the depth passed in, 0, matches the
  // number in the node's name.
  vellum_show::texts(fake.el(fake.tree->node(top).children[0]), 0, texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"d0", "d1", "d2", "d3", "d4", "d5", "sibling"}));
}

class SceneShowCommand : public testing::DocumentsTest {};

// Both refusals answer the same JSON false, so the log line is what tells them apart.
TEST_F(SceneShowCommand, AnUntrackedPathIsRefusedAndEmptyTitlesAnswerNotMarked) {
  load();
  const auto book = docx("Book.docx");
  ASSERT_TRUE(documents::track(t.app, book));
  const auto untracked = docx("Untracked.docx");
  const auto call = [&](const std::filesystem::path& path, const Titles& titles) {
    return t.call("scene_show", {{"path", path.string()}, {"titles", titles}, {"nth", 0}});
  };
  ASSERT_EQ(call(untracked, {"Chapter One"}), nlohmann::json(false));
  EXPECT_EQ(log_lines(), std::vector<std::string>{"scene_show: refused, not a tracked document"});
  // No titles: answered before the accessibility bus is asked.
  ASSERT_EQ(call(book, {}), nlohmann::json(false));
  EXPECT_EQ(log_lines().back(), "marks scene: not-marked");
  // A negative nth makes the call itself fail, which is different from a call that succeeds and
  // answers false.
  const auto bad = t.call("scene_show", {{"path", book.string()}, {"titles", Titles{}}, {"nth", -1}});
  EXPECT_FALSE(bad);
}

}  // namespace
}  // namespace qb::editor_marks
