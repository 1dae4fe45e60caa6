// The element operations over the in-memory tree: how values are converted
// and how failures become empty answers.
#include "editor_marks/ax_element.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/sim/accessibility_tree.h"

namespace qb::editor_marks::ax {
namespace {

using platform::ScreenRect;
using platform::TextSpan;
using platform::sim::AccessibilityTree;
using platform::sim::Node;

// A window holding a paragraph ten units to a line (8 wide, 16 high each), a
// scroll bar and a one-unit-wide paragraph whose rectangles are 1 x 1.
struct World {
  // Members are built in the order they are declared, so the tree must come first and the nodes
  // are numbered by their lines here: the window is /node/1, the paragraph /node/2, the bar
  // /node/3 and the small paragraph /node/4. The expected paths below depend on that order.
  std::shared_ptr<AccessibilityTree> tree = std::make_shared<AccessibilityTree>();
  int app = tree->add_application("editor", 4242);
  int window = tree->add(app, Node{.role = "frame", .name = "Book.odt - Editor", .frame = ScreenRect{0, 0, 800, 600}});
  int para = tree->add(
      window, Node{.role = "paragraph", .text = "Teh cat sat on the mat.", .frame = ScreenRect{100, 200, 80, 32}});
  int bar = tree->add(window, Node{.role = "scroll bar", .value = 3.0, .minimum = 0.0, .maximum = 40.0});
  int tiny = tree->add(
      window,
      Node{.role = "paragraph", .text = "ab", .frame = ScreenRect{0, 0, 1, 1}, .unit_width = 1, .line_height = 1});
  std::vector<std::string> done;

  World() {
    // The actions capture `this`, so a World must not be copied or moved. They note their own
    // name, which shows the tests which one was really performed.
    tree->node(bar).actions = {{"incrementLine",
                                [this] {
                                  done.push_back("incrementLine");
                                  return true;
                                }},
                               {"decrementLine", [this] {
                                  done.push_back("decrementLine");
                                  return true;
                                }}};
  }
  El el(int id) const { return El(tree, tree->element(id)); }
};

// Turns answers of different types into text, so one table can hold them all; an empty answer
// reads "none".
template <typename T>
std::string shown(const std::optional<T>& v) {
  if (!v) return "none";
  std::ostringstream out;
  if constexpr (std::is_same_v<T, Range>) {
    out << "(" << v->location << ", " << v->length << ")";
  } else if constexpr (std::is_same_v<T, ScreenRect>) {
    out << v->x << "," << v->y << " " << v->width << "x" << v->height;
  } else {
    out << *v;
  }
  return out.str();
}

std::string shown(const std::vector<El>& list) {
  std::string out = "[";
  // The opening bracket alone has size 1, so the space is put before every element but the first.
  for (const auto& el : list) out += (out.size() > 1 ? " " : "") + el.id().path;
  return out + "]";
}

std::string shown(bool b) { return b ? "true" : "false"; }

struct Case {
  const char* what;
  // Gets the World by reference, so a case can change the tree before it asks.
  std::function<std::string(World&)> ask;
  const char* expected;
};

TEST(AxElement, AnswersAreConvertedOrEmpty) {
  const Case cases[] = {
      {"text asked of a number", [](World& w) { return shown(w.el(w.bar).text("AXValue")); }, "none"},
      {"a number asked of text", [](World& w) { return shown(w.el(w.para).number("AXValue")); }, "none"},
      {"whole-number value", [](World& w) { return shown(w.el(w.bar).number("AXValue")); }, "3"},
      {"value with a fraction",
       [](World& w) {
         // The bar's 3.0 is answered as 3, but 3.5 is not a whole number and gives no answer
         // rather than a rounded one.
         w.tree->node(w.bar).value = 3.5;
         return shown(w.el(w.bar).number("AXValue"));
       },
       "none"},
      {"maximum", [](World& w) { return shown(w.el(w.bar).number("AXMaxValue")); }, "40"},
      {"character count", [](World& w) { return shown(w.el(w.para).number("AXNumberOfCharacters")); }, "23"},
      {"whole text", [](World& w) { return shown(w.el(w.para).text("AXValue")); }, "Teh cat sat on the mat."},
      {"title", [](World& w) { return shown(w.el(w.window).text("AXTitle")); }, "Book.odt - Editor"},
      {"selection",
       [](World& w) {
         // The tree holds start and end, the answer start and length: 4 to 7 becomes (4, 3).
         w.tree->node(w.para).selected = TextSpan{4, 7};
         return shown(w.el(w.para).range("AXSelectedTextRange"));
       },
       "(4, 3)"},
      {"no selection is the caret",
       [](World& w) {
         w.tree->node(w.para).caret_at = 9;
         return shown(w.el(w.para).range("AXSelectedTextRange"));
       },
       "(9, 0)"},
      {"negative start",
       [](World& w) {
         w.tree->node(w.para).selected = TextSpan{-1, 3};
         return shown(w.el(w.para).range("AXSelectedTextRange"));
       },
       "none"},
      {"negative length",
       [](World& w) {
         // The end lies before the start, so the length would be 4 - 7 = -3.
         w.tree->node(w.para).selected = TextSpan{7, 4};
         return shown(w.el(w.para).range("AXSelectedTextRange"));
       },
       "none"},
      {"extents of a word",
       [](World& w) {
         // Unit 4 starts at 100 + 4 * 8 = 132, and three units are 24 wide.
         return shown(w.el(w.para).bounds_for({4, 3}));
       },
       "132,200 24x16"},
      {"extents over two lines",
       [](World& w) {
         // Units 8 to 11 cross the line break at 10. Two end the first line, reaching x = 180, and
         // two start the second at x = 100, so the rectangle around both is the full 80 x 32.
         return shown(w.el(w.para).bounds_for({8, 4}));
       },
       "100,200 80x32"},
      {"extents of an empty range (0 x 0)",
       [](World& w) {
         return shown(w.el(w.para).bounds_for({4, 0}));
       },
       "none"},
      {"extents of 1 x 1",
       [](World& w) {
         // A rectangle of 1 x 1 is taken as no answer, like the 0 x 0 one above, although this
         // paragraph really has units of that size.
         return shown(w.el(w.tiny).bounds_for({0, 1}));
       },
       "none"},
      {"string for a range",
       [](World& w) {
         return shown(w.el(w.para).string_for({4, 3}));
       },
       "cat"},
      {"line of an index", [](World& w) { return shown(w.el(w.para).line_for(12)); }, "(10, 10)"},
      {"last, short line", [](World& w) { return shown(w.el(w.para).line_for(22)); }, "(20, 3)"},
      {"children", [](World& w) { return shown(w.el(w.window).list("AXChildren")); }, "[/node/2 /node/3 /node/4]"},
      {"windows of the program", [](World& w) { return shown(w.el(w.app).list("AXWindows")); }, "[/node/1]"},
      {"a list of a single element", [](World& w) { return shown(w.el(w.para).list("AXParent")); }, "[]"},
      {"parent", [](World& w) { return w.el(w.para).element("AXParent")->id().path; }, "/node/1"},
      {"increment is the line step",
       [](World& w) {
         // Kept in a variable so that the action has run before `w.done` is read on the next line.
         const auto done = shown(w.el(w.bar).perform("AXIncrement"));
         return done + " " + (w.done.empty() ? "nothing" : w.done.at(0));
       },
       "true incrementLine"},
      {"press without a press action", [](World& w) { return shown(w.el(w.bar).press()); }, "false"},
      {"refused text",
       [](World& w) {
         // With `refuse_all` set, calls on this node fail. A failed read gives the same empty
         // answer as a value that isn't there, so callers can't tell the two apart.
         w.tree->node(w.para).refuse_all = true;
         return shown(w.el(w.para).text("AXValue"));
       },
       "none"},
      {"refused count",
       [](World& w) {
         w.tree->node(w.para).refuse_all = true;
         return shown(w.el(w.para).number("AXNumberOfCharacters"));
       },
       "none"},
      {"refused frame",
       [](World& w) {
         w.tree->node(w.para).refuse_all = true;
         return shown(w.el(w.para).frame());
       },
       "none"},
      {"refused children",
       [](World& w) {
         w.tree->node(w.window).refuse_all = true;
         return shown(w.el(w.window).list("AXChildren"));
       },
       "[]"},
      {"refused action",
       [](World& w) {
         // The action itself must not have run either, hence the count of 0 beside the false.
         w.tree->node(w.bar).refuse_all = true;
         const auto done = shown(w.el(w.bar).perform("AXIncrement"));
         return done + " " + std::to_string(w.done.size());
       },
       "false 0"},
      {"replace",
       [](World& w) {
         const auto done = shown(w.el(w.para).replace({0, 3}, "The"));
         return done + " " + *w.tree->node(w.para).text;
       },
       "true The cat sat on the mat."},
      {"replace whose selection is refused",
       [](World& w) {
         // The selection is part of how a replacement is made: when setting it fails, the
         // replacement stops and the text stays as it was.
         w.tree->node(w.para).refused_calls = {"set_selection"};
         const auto done = shown(w.el(w.para).replace({0, 3}, "The"));
         return done + " " + *w.tree->node(w.para).text;
       },
       "false Teh cat sat on the mat."},
      {"replace whose insertion is refused",
       [](World& w) {
         // Here the selection goes through and the insertion fails, and the result must still be
         // false; what is left of the text isn't compared.
         w.tree->node(w.para).refused_calls = {"insert_text"};
         return shown(w.el(w.para).replace({0, 3}, "The"));
       },
       "false"},
      {"set a row of a list",
       [](World& w) {
         // The bar is the window's second child, after the paragraph, so its index counted from 0
         // is 1.
         const bool set = w.el(w.window).set_list(w.el(w.bar));
         return shown(set) + " " + std::to_string(w.tree->node(w.window).selected_child);
       },
       "true 1"},
  };
  for (const auto& c : cases) {
    // A new World for every case, as many of them change values or switch on refusals that would
    // carry over into the next.
    World w;
    EXPECT_EQ(c.ask(w), c.expected) << c.what;
  }
}

TEST(AxElement, TextAroundAnEmojiCountsUtf16Units) {
  World w;
  // The emoji is one character and four bytes but two UTF-16 units, and the accented letter is two
  // bytes but one unit. That gives 2 + 10 + 1 = 13 units, with the last word at units 9 to 12.
  w.tree->node(w.para).text = "\xF0\x9F\x98\x80 and a caf\xC3\xA9";
  const El para = w.el(w.para);
  EXPECT_EQ(para.number("AXNumberOfCharacters"), 13);
  EXPECT_EQ(para.string_for({0, 2}), "\xF0\x9F\x98\x80");
  // Counted in bytes or in whole characters, {9, 4} would cut the text at another place.
  EXPECT_TRUE(para.replace({9, 4}, "cafe"));
  EXPECT_EQ(para.text("AXValue"), "\xF0\x9F\x98\x80 and a cafe");
}

// Levels are counted from the program: the window is 1, the bars and the pane 2, the document 3,
// the paragraph and the section 4. A search includes the level it is given, so a depth of 4 still
// finds the paragraph.
TEST(AxElement, SearchesKeepOutOfBarsAndWithinTheirDepth) {
  auto tree = std::make_shared<AccessibilityTree>();
  const int app = tree->add_application("editor", 1);
  const int window = tree->add(app, Node{.role = "frame"});
  const int tools = tree->add(window, Node{.role = "tool bar"});
  // Comes before the real document in the tree, so a search that went into the tool bar would
  // return this one first.
  tree->add(tools, Node{.role = "document text", .name = "in the tool bar"});
  const int menus = tree->add(window, Node{.role = "menu bar"});
  const int pane = tree->add(window, Node{.role = "scroll pane"});
  const int doc = tree->add(pane, Node{.role = "document text"});
  const int p1 = tree->add(doc, Node{.role = "paragraph"});
  const int inside = tree->add(p1, Node{.role = "panel"});
  tree->add(inside, Node{.role = "heading"});
  const int section = tree->add(doc, Node{.role = "section"});
  tree->add(section, Node{.role = "heading"});
  const El from(tree, tree->element(app));

  EXPECT_EQ(find_first(from, "AXGroup", 4)->id(), tree->element(doc));
  EXPECT_EQ(find_all(from, "AXGroup", 4).size(), 1U);
  // A bar can itself be the match; only what lies inside it is left out.
  EXPECT_EQ(find_first(from, "AXMenuBar", 4)->id(), tree->element(menus));
  // The section's heading sits five levels down: outside a search four deep.
  EXPECT_EQ(find_all(from, "AXTextArea", 4).size(), 1U);
  // The heading inside the paragraph is never reached: no search inside a match.
  EXPECT_EQ(find_all(from, "AXTextArea", 8).size(), 2U);
  // Nothing in the tree has this role, so the search ends with an empty answer.
  EXPECT_FALSE(find_first(from, "AXOutline", 8));
}

}  // namespace
}  // namespace qb::editor_marks::ax
