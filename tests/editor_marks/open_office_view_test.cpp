// The document view of an editor read off the screen, over the in-memory tree.
#include "editor_marks/open_office_view.h"

#include <gtest/gtest.h>

#include "platform/sim/accessibility_tree.h"

namespace qb::editor_marks {
namespace {

using platform::ScreenRect;
using platform::sim::AccessibilityTree;
using platform::sim::Node;

// Builds small accessibility trees shaped like an editor's window and checks what is read from
// them. open_office_parts picks the document view and its vertical bar, and view_key turns those
// two and the window into a key for what is on screen. LastReading then hands stored words back
// only while the key is the same. The Window helper puts the given children in a scroll pane
// beside a tool bar that holds a decoy, so each search must pass the decoy by.
struct Child {
  const char* role;
  ScreenRect frame;
  const char* name;
};

// A window with a tool bar, and a scroll pane holding these children.
struct Window {
  // The members are initialised in the order they are declared, and each of the next two needs the
  // ones before it; keep that order.
  std::shared_ptr<AccessibilityTree> tree = std::make_shared<AccessibilityTree>();
  int app = tree->add_application("soffice", 7);
  int window = tree->add(app, Node{.role = "frame", .name = "Book.odt", .frame = ScreenRect{100, 50, 800, 600}});
  int pane = -1;

  explicit Window(const std::vector<Child>& children) {
    const int bar = tree->add(window, Node{.role = "tool bar"});
    // A scroll pane in a tool bar is never the document's.
    const int tool_pane = tree->add(bar, Node{.role = "scroll pane"});
    // Larger than every view the tests add, so a search that went into tool bars would choose this
    // one.
    tree->add(tool_pane, Node{.role = "document text", .frame = ScreenRect{0, 0, 2000, 2000}});
    const int root = tree->add(window, Node{.role = "root pane"});
    pane = tree->add(root, Node{.role = "scroll pane"});
    // Children are added in the order of the list, and the cases with equal sizes depend on that
    // order.
    for (const auto& c : children) tree->add(pane, Node{.role = c.role, .name = c.name, .frame = c.frame});
  }
  ax::El el(int id) const { return ax::El(tree, tree->element(id)); }
  std::string name(const ax::El& e) const { return tree->name(e.id()).value_or("?"); }
};

TEST(OpenOfficeView, TheLargestViewAndVerticalBar) {
  // Size decides first, and the later child wins a tie. A bar counts as vertical by its shape: the
  // 2000 by 15 bar has more area than the 15 by 300 one but is wider than tall. The last two rows
  // expect no result at all, since a view without a bar, or a bar without a view, is not enough.
  const struct {
    const char* what;
    std::vector<Child> children;
    const char* view;
    const char* bar;
  } cases[] = {
      {"the larger of two views",
       {{"document text", {0, 0, 100, 100}, "small"},
        {"document text", {0, 0, 300, 300}, "large"},
        {"scroll bar", {0, 0, 15, 500}, "v"}},
       "large",
       "v"},
      {"the later of equal views and bars",
       {{"document text", {0, 0, 300, 300}, "first"},
        {"scroll bar", {0, 0, 15, 500}, "v1"},
        {"document text", {10, 10, 300, 300}, "second"},
        {"scroll bar", {20, 0, 15, 500}, "v2"}},
       "second",
       "v2"},
      {"a horizontal bar is never taken, however large",
       {{"document text", {0, 0, 300, 300}, "view"},
        {"scroll bar", {0, 0, 2000, 15}, "h"},
        {"scroll bar", {0, 0, 15, 300}, "v"}},
       "view",
       "v"},
      {"no vertical bar", {{"document text", {0, 0, 300, 300}, "view"}, {"scroll bar", {0, 0, 300, 15}, "h"}}, "", ""},
      {"no view", {{"scroll bar", {0, 0, 15, 300}, "v"}}, "", ""},
  };
  for (const auto& c : cases) {
    Window w(c.children);
    const auto parts = open_office_parts(w.el(w.window));
    if (!*c.view) {
      EXPECT_FALSE(parts) << c.what;
      continue;
    }
    ASSERT_TRUE(parts) << c.what;
    EXPECT_EQ(w.name(parts->view), c.view) << c.what;
    EXPECT_EQ(w.name(parts->bar), c.bar) << c.what;
  }
}

TEST(OpenOfficeView, AloneOnlyWithOneDocumentWindow) {
  Window w({{"document text", {0, 0, 300, 300}, "view"}, {"scroll bar", {0, 0, 15, 300}, "v"}});
  EXPECT_TRUE(open_office_alone(w.el(w.app)));
  const int second = w.tree->add(w.app, Node{.role = "frame", .name = "Notes.odt"});
  // This pane sits straight under the frame, without the root pane of the first window. With a
  // view and a vertical bar of its own, the second window counts as another document window.
  const int pane = w.tree->add(second, Node{.role = "scroll pane"});
  w.tree->add(pane, Node{.role = "document text", .frame = ScreenRect{0, 0, 300, 300}});
  w.tree->add(pane, Node{.role = "scroll bar", .frame = ScreenRect{0, 0, 15, 300}});
  EXPECT_FALSE(open_office_alone(w.el(w.app)));
}

TEST(OpenOfficeView, TheKeyFollowsTheScrollAndTheWindow) {
  Window w({{"document text", {120.5, 80.4, 700, 500}, "view"}, {"scroll bar", {0, 0, 15, 300}, "v"}});
  const auto parts = open_office_parts(w.el(w.window));
  ASSERT_TRUE(parts);
  // parts holds element ids, while the tree edits nodes by number; id_of leads back to the node so
  // the test can change it.
  const int bar = w.tree->id_of(parts->bar.id());
  w.tree->node(bar).value = 12;
  // The key holds the bar's value, the view's top rounded to a whole point, and the window's x and
  // y: 80.4 becomes 80. The view's own x of 120.5 has no part in it.
  EXPECT_EQ(view_key(*parts, w.el(w.window)), (ViewKey{12, 80, 100, 50}));

  // A bar value that is not whole becomes -1 and leaves the other three numbers as they were.
  w.tree->node(bar).value = 12.5;
  EXPECT_EQ(view_key(*parts, w.el(w.window)), (ViewKey{-1, 80, 100, 50})) << "a value that is not whole";

  w.tree->node(bar).value = 12;
  // The bar stays at 12 while the view moves, so the view's top alone changes the key. Rounding
  // halves upwards would give -80 here.
  w.tree->node(w.tree->id_of(parts->view.id())).frame = ScreenRect{120.5, -80.5, 700, 500};
  EXPECT_EQ(view_key(*parts, w.el(w.window)), (ViewKey{12, -81, 100, 50})) << "halves away from zero";

  const auto before = view_key(*parts, w.el(w.window));
  // The view's frame is left alone, so only the window's x, from 100 to 101, can make the keys
  // differ.
  w.tree->node(w.window).frame = ScreenRect{101, 50, 800, 600};
  EXPECT_NE(view_key(*parts, w.el(w.window)), before) << "the window moved by a point";
}

TEST(OpenOfficeView, AReadingServesOnlyItsOwnView) {
  LastReading<std::vector<std::string>> last;
  // The keys differ in the window's x alone, which is enough for the stored words to be withheld.
  const ViewKey here{3, 80, 100, 50}, moved{3, 80, 101, 50};
  EXPECT_FALSE(last.words_for(here));
  last.store(here, {"Teh", "cat"});
  EXPECT_EQ(last.words_for(here), (std::vector<std::string>{"Teh", "cat"}));
  EXPECT_FALSE(last.words_for(moved));
  // After this even the key that was stored gives nothing.
  last.forget();
  EXPECT_FALSE(last.words_for(here));
}

}  // namespace
}  // namespace qb::editor_marks
