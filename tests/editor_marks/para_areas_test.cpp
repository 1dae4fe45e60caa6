// LibreOffice's paragraph areas and scroll bar in a window of the in-memory tree.
#include "editor_marks/para_areas.h"

#include <gtest/gtest.h>

#include "platform/sim/accessibility_tree.h"

namespace qb::editor_marks {
namespace {

using platform::ScreenRect;
using platform::sim::AccessibilityTree;
using platform::sim::Node;

// Builds windows by hand and checks which elements count as the document's paragraphs and which
// scroll bar belongs to them. para_areas searches down from a window for the document text and
// returns it with its areas; para_areas_in reads the areas of a document text already at hand.
// para_bar searches the window for the bar. The trees mix in elements that resemble the wanted
// ones but sit in the wrong place, such as a tool bar or a table.
struct Window {
  std::shared_ptr<AccessibilityTree> tree = std::make_shared<AccessibilityTree>();
  int window = tree->add(tree->add_application("soffice", 5), Node{.role = "frame"});
  ax::El el(int id) const { return ax::El(tree, tree->element(id)); }
  // Text and frame stay absent unless given, which is not the same as empty: a paragraph without a
  // text is one of the cases below.
  int add(int parent, const std::string& role, std::optional<std::string> text = std::nullopt,
          std::optional<ScreenRect> frame = std::nullopt) {
    return tree->add(parent, Node{.role = role, .text = std::move(text), .frame = frame});
  }
};

std::vector<std::string> texts(const std::vector<ParaArea>& areas) {
  std::vector<std::string> out;
  for (const auto& a : areas) out.push_back(a.text);
  return out;
}

TEST(ParaAreas, TheDocumentsParagraphsAndHeadingsButNoTableCells) {
  Window w;
  const int tools = w.add(w.window, "tool bar");
  // Has text and a frame like a paragraph, but lies in a tool bar and not under the document text.
  w.add(tools, "text", "Default Paragraph Style", ScreenRect{0, 0, 100, 20});
  const int pane = w.add(w.add(w.window, "panel"), "scroll pane");
  const int doc = w.add(pane, "document text");
  w.add(doc, "heading", "Chapter One", ScreenRect{0, 100, 500, 30});
  // The paragraph put in this cell has text and a frame, so only the table around it keeps it out
  // of the result.
  const int cell = w.add(w.add(w.add(doc, "table"), "table row"), "table cell");
  w.add(cell, "paragraph", "In a cell", ScreenRect{0, 140, 200, 20});
  w.add(doc, "paragraph", "It was dark.", ScreenRect{0, 170, 500, 20});
  w.add(doc, "paragraph", std::nullopt, ScreenRect{0, 190, 500, 20});  // no text: left out

  const auto found = para_areas(w.el(w.window));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->group.id(), w.tree->element(doc));
  EXPECT_EQ(texts(found->areas), (std::vector<std::string>{"Chapter One", "It was dark."}));
  EXPECT_EQ(found->areas[1].frame, (ScreenRect{0, 170, 500, 20}));

  // Starting from the document text itself must give the same two areas as the search from the
  // window.
  const auto in = para_areas_in(w.el(doc));
  ASSERT_TRUE(in);
  EXPECT_EQ(texts(*in), (std::vector<std::string>{"Chapter One", "It was dark."}));
}

TEST(ParaAreas, NoneWithoutATextAreaUnderTheDocumentText) {
  Window w;
  // A paragraph with text and a frame is not enough; it must lie under a document text.
  w.add(w.add(w.window, "panel"), "paragraph", "Loose", ScreenRect{0, 0, 10, 10});
  EXPECT_FALSE(para_areas(w.el(w.window)));
  const int doc = w.add(w.window, "document text");
  // A document text without paragraphs gives no result, not an empty list.
  EXPECT_FALSE(para_areas_in(w.el(doc)));
  // Below eight levels nothing is searched.
  int at = w.window;
  // The last panel is eight levels below the window, so the document text added under it is at the
  // ninth. The empty one from before is still there and offers no areas.
  for (int i = 0; i < 8; ++i) at = w.add(at, "panel");
  w.add(w.add(at, "document text"), "paragraph", "Deep", ScreenRect{0, 0, 10, 10});
  EXPECT_FALSE(para_areas(w.el(w.window)));
}

TEST(ParaAreas, TheBarIsTheTallestVerticalOne) {
  Window w;
  const int pane = w.add(w.window, "scroll pane");
  // Taller than wide, so it counts as vertical, and at 900 it is as tall as the bar expected
  // below; only its earlier place makes it lose.
  w.add(pane, "scroll bar", std::nullopt, ScreenRect{0, 500, 800, 900});
  w.add(pane, "scroll bar", std::nullopt, ScreenRect{0, 500, 800, 16});  // horizontal
  const int tallest = w.add(pane, "scroll bar", std::nullopt, ScreenRect{800, 0, 16, 900});
  const int doc = w.add(pane, "document text");
  // At 2000 this bar is taller than the expected one but sits inside a paragraph. The next, at
  // 3000, sits in a tool bar. Neither may be taken.
  w.add(w.add(doc, "paragraph", "x", ScreenRect{0, 0, 5, 5}), "scroll bar", std::nullopt, ScreenRect{0, 0, 16, 2000});
  w.add(w.add(w.window, "tool bar"), "scroll bar", std::nullopt, ScreenRect{0, 0, 16, 3000});
  const auto bar = para_bar(w.el(w.window));
  ASSERT_TRUE(bar);
  // 800 x 900 is taller than wide too; of two as tall, the later wins.
  EXPECT_EQ(bar->id(), w.tree->element(tallest));
  // The search finds nothing when it starts at the document text, although a bar lies in the
  // paragraph below it.
  EXPECT_FALSE(para_bar(w.el(doc)));
}

}  // namespace
}  // namespace qb::editor_marks
