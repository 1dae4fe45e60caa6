// The "Go to Page…" jump: which page is typed, which labels count pages, and
// the dialog filled in over the in-memory tree, shaped as LibreOffice shows it.
#include "editor_marks/go_to_page.h"

#include <gtest/gtest.h>

#include "platform/sim/accessibility_tree.h"

namespace qb::editor_marks {
namespace {

using namespace std::chrono_literals;
using platform::State;
using platform::sim::AccessibilityTree;
using platform::sim::Node;

// Checks the page jump in three layers: the arithmetic of choose_page, the label parsing of
// page_count_of, then go_to_page over a simulated LibreOffice tree. Writer builds that tree with
// only the menu in it; pressing the menu item adds the dialog, whose field and buttons show what
// was typed and pressed. A test sets count_label, shape_field or opens before it calls jump(),
// since they are read only when the item is pressed.
TEST(GoToPage, TheChosenPage) {
  struct Case {
    const char* what;
    // Without an anchor the page is target * count / total, plus one: 20000 * 250 / 50000 = 100,
    // so page 101. With an anchor and a last jump, the distance is counted in pages from the last
    // page: (9260 - 10000) / 200 = -3.7, cut towards zero to -3, so 101 becomes 98. A distance of
    // less than one page still moves one page in its direction.
    JumpAim aim;
    // The page is held between 1 and the count: a target of 50000 out of 50000 works out as 251
    // and comes back as 250.
    std::int64_t count, page;
  };
  // 250 pages of a 50,000-unit book: 200 units a page.
  const Case cases[] = {
      {"first jump: 20,000 units in", {.target = 20000, .total = 50000}, 250, 101},
      {"first jump to the very start", {.target = 0, .total = 50000}, 250, 1},
      {"first jump past the last page", {.target = 50000, .total = 50000}, 250, 250},
      {"0.4 pages on moves one page",
       {.target = 10080, .anchor = 10000, .last = Jump{101, 250}, .total = 50000},
       250,
       102},
      {"3.7 pages back moves three",
       {.target = 9260, .anchor = 10000, .last = Jump{101, 250}, .total = 50000},
       250,
       98},
      {"0.4 pages back moves one back",
       {.target = 9920, .anchor = 10000, .last = Jump{101, 250}, .total = 50000},
       250,
       100},
      {"never below page 1", {.target = 9260, .anchor = 10000, .last = Jump{2, 250}, .total = 50000}, 250, 1},
      {"never past the count", {.target = 10080, .anchor = 10000, .last = Jump{250, 250}, .total = 50000}, 250, 250},
      {"a last jump without an anchor counts from the start",
       {.target = 20000, .last = Jump{7, 250}, .total = 50000},
       250,
       101},
      {"no page count is one page", {.target = 20000, .total = 50000}, 0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_page(c.aim, c.count), c.page) << c.what;
}

TEST(GoToPage, WhichLabelsCountPages) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"of 104", 104},          {"of +7", 7},           {"of  12 ", 12},         {"of 0", 0},
      {"of  ", std::nullopt},   {"of +", std::nullopt}, {"of -", std::nullopt},  {"of -3", std::nullopt},
      {"of 1a", std::nullopt},  {"of", std::nullopt},   {"Page:", std::nullopt}, {"Of 5", std::nullopt},
      {"of + 5", std::nullopt},
  };
  // Spaces around the number and a plus sign directly before the digits are accepted; a minus
  // sign, a letter after the digits or a gap after the sign gives no count. Zero is a count like
  // any other here, and choose_page turns it into page 1.
  for (const auto& [label, count] : cases) EXPECT_EQ(page_count_of(label), count) << label;
}

// LibreOffice with Edit > "Go to Page..." whose press opens the dialog:
// a filler holding the panel "Page:", the field and "of <count>", and a
// filler holding OK and Cancel.
struct Writer {
  std::shared_ptr<AccessibilityTree> tree = std::make_shared<AccessibilityTree>();
  int app = tree->add_application("soffice", 7);
  int window = tree->add(app, Node{.role = "frame", .name = "Book.odt - LibreOffice Writer"});
  std::string count_label = "of 250";
  // When false, the click still reports success but no dialog appears.
  bool opens = true;
  // Is a node id only once open_dialog() has run.
  int field = -1;
  std::vector<std::string> pressed;
  // The sleep function given to go_to_page only adds to this sum, so waiting costs the test no
  // real time.
  std::chrono::milliseconds slept{0};
  std::function<void(Node&)> shape_field = [](Node&) {};

  Writer() {
    const int bar = tree->add(window, Node{.role = "menu bar"});
    const int edit = tree->add(bar, Node{.role = "menu", .name = "Edit"});
    const int item = tree->add(edit, Node{.role = "menu item", .name = "Go to Page..."});
    tree->state(item, State::enabled);
    tree->state(item, State::sensitive);
    // The action keeps a pointer to this Writer, so the object must stay where it was built for as
    // long as the tree is used.
    tree->node(item).actions = {{"click", [this] {
                                   if (opens) open_dialog();
                                   return true;
                                 }}};
  }
  void open_dialog() {
    // The dialog hangs from the application, beside the main window and not under it.
    const int dialog = tree->add(app, Node{.role = "dialog", .name = "Go to Page"});
    const int panel = tree->add(tree->add(dialog, Node{.role = "filler"}), Node{.role = "panel"});
    tree->add(panel, Node{.role = "label", .name = "Page:"});
    field = tree->add(panel, Node{.role = "spin button", .text = "1"});
    shape_field(tree->node(field));
    tree->add(panel, Node{.role = "label", .name = count_label});
    const int buttons = tree->add(dialog, Node{.role = "filler"});
    for (const auto* title : {"OK", "Cancel"}) {
      const int b = tree->add(buttons, Node{.role = "push button", .name = title});
      tree->node(b).actions = {{"click", [this, title] {
                                  pressed.emplace_back(title);
                                  return true;
                                }}};
    }
  }
  std::optional<Jump> jump(const JumpAim& aim) {
    return go_to_page(ax::El(tree, tree->element(app)), aim, [this](std::chrono::milliseconds ms) { slept += ms; });
  }
};

const JumpAim kFirst{.target = 20000, .total = 50000};

TEST(GoToPage, ThePageIsTypedAndConfirmed) {
  Writer writer;
  EXPECT_EQ(writer.jump(kFirst), (Jump{101, 250}));
  EXPECT_EQ(writer.tree->node(writer.field).text, "101");
  EXPECT_EQ(writer.pressed, std::vector<std::string>{"OK"});
}

TEST(GoToPage, ADialogThatCannotBeFilledIsCancelled) {
  struct Case {
    const char* what;
    std::string count_label;
    std::function<void(Node&)> shape_field;
  };
  const Case cases[] = {
      {"the field reads back reformatted", "of 250", [](Node& n) { n.reformat = [](std::string& t) { t += "O"; }; }},
      {"the field refuses the page", "of 250", [](Node& n) { n.editable = false; }},
      {"no page count", "of  ", [](Node&) {}},
      {"a lone sign is no page count", "of +", [](Node&) {}},
  };
  for (const auto& c : cases) {
    Writer writer;
    writer.count_label = c.count_label;
    writer.shape_field = c.shape_field;
    EXPECT_EQ(writer.jump(kFirst), std::nullopt) << c.what;
    // The whole list is compared, so an OK pressed before Cancel would fail as well.
    EXPECT_EQ(writer.pressed, std::vector<std::string>{"Cancel"}) << c.what;
  }
}

TEST(GoToPage, NoDialogWithinTwoSecondsPressesNothing) {
  Writer writer;
  writer.opens = false;
  EXPECT_EQ(writer.jump(kFirst), std::nullopt);
  EXPECT_TRUE(writer.pressed.empty());
  // The waits add up to exactly the limit: giving up earlier or one step later would both fail.
  EXPECT_EQ(writer.slept, 2000ms);
}

}  // namespace
}  // namespace qb::editor_marks
