// Page text elements found in a window and ordered, over the in-memory tree.
#include "editor_marks/pages.h"

#include <gtest/gtest.h>

#include "platform/sim/accessibility_tree.h"

namespace qb::editor_marks {
namespace {

using platform::ScreenRect;
using platform::TextSpan;
using platform::sim::AccessibilityTree;
using platform::sim::Node;

// Builds windows whose text is split into page elements and checks which element is taken as the
// document and which pages come out of it. Paged nests a scroll pane, a layout area, and one panel
// with a text per page; Word and Pages are read through such areas. Scrivener takes a single text
// element as one page, and LibreOffice gives nothing. The last test leaves the tree aside and
// looks up positions in a list of pages written by hand.
struct PageShape {
  std::int64_t start, len, total;
};

// A window whose scroll areas each hold one layout area of these widths and pages.
struct Paged {
  std::shared_ptr<AccessibilityTree> tree = std::make_shared<AccessibilityTree>();
  int window = tree->add(tree->add_application("editor", 5), Node{.role = "frame"});
  std::vector<int> areas;

  // An absent width leaves the area without a frame. That is a case of its own in the choice of
  // the area, where it counts as width 0.
  int area(std::optional<double> width, const std::vector<PageShape>& pages) {
    const int scroll = tree->add(window, Node{.role = "scroll pane"});
    const int id = tree->add(scroll, Node{.role = "AXLayoutArea"});
    if (width) tree->node(id).frame = ScreenRect{0, 0, *width, 100};
    for (const auto& p : pages) {
      const int group = tree->add(id, Node{.role = "panel"});
      const int text = tree->add(group, Node{.role = "text", .text = std::string(std::size_t(p.total), 'x')});
      // Each text element holds the text of the whole document, and the shared range tells which
      // stretch is this page: {40000, 10000, 50000} covers 40,000 up to but not including 50,000.
      tree->node(text).shared = TextSpan{p.start, p.start + p.len};
    }
    areas.push_back(id);
    return id;
  }
  ax::El el(int id) const { return ax::El(tree, tree->element(id)); }
};

std::vector<std::int64_t> starts(const PageView& view) {
  std::vector<std::int64_t> out;
  for (const auto& p : view.pages) out.push_back(p.start);
  return out;
}

TEST(Pages, TheAreaWithMostTextIsChosen) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::optional<double>, std::vector<PageShape>>> areas;
    std::size_t chosen;
  };
  // The lengths of an area's pages are added up first, so 3,000 units beat 200 although that area
  // is narrower. Width decides only between equal sums, and the later area wins when both are
  // equal.
  const Case cases[] = {
      {"3,000 units against 200", {{500, {{0, 3000, 3200}}}, {900, {{3000, 200, 3200}}}}, 0},
      {"equal sums: the wider", {{500, {{0, 100, 300}}}, {900, {{100, 100, 300}}}, {700, {{200, 100, 300}}}}, 1},
      {"equal sums and widths: the later", {{500, {{0, 100, 300}}}, {500, {{100, 100, 300}}}}, 1},
      {"no frame counts width 0", {{std::nullopt, {{0, 100, 300}}}, {1, {{100, 100, 300}}}}, 1},
  };
  for (const auto& c : cases) {
    Paged paged;
    for (const auto& [width, shapes] : c.areas) paged.area(width, shapes);
    const auto view = pages(Editor::Word, paged.el(paged.window));
    ASSERT_TRUE(view) << c.what;
    EXPECT_EQ(view->content.id(), paged.tree->element(paged.areas[c.chosen])) << c.what;
    // area() adds the scroll pane just before its layout area, so the pane's number is one less.
    // Adding anything between them would break this.
    EXPECT_EQ(view->scroll.id(), paged.tree->element(paged.areas[c.chosen] - 1)) << c.what;
  }
}

TEST(Pages, PagesOfTheLargestTotalInDocumentOrder) {
  Paged paged;
  // The shape with total 120 disagrees with the largest total, 50,000, and is dropped. The other
  // two are given in reverse, so the result also shows the sorting by start.
  const int area = paged.area(600, {{40000, 10000, 50000}, {0, 500, 120}, {0, 40000, 50000}});
  const auto found = layout_pages(paged.el(area));
  ASSERT_EQ(found.size(), 2U);
  EXPECT_EQ(found[0].start, 0);
  EXPECT_EQ(found[0].len, 40000);
  EXPECT_EQ(found[1].start, 40000);
  EXPECT_EQ(found[1].total, 50000);

  // A text area without a shared range, or with a negative one, is no page.
  Paged odd;
  const int area2 = odd.area(600, {{0, 10, 30}, {10, 20, 30}});
  // Goes from the area to its second panel, and from there to the text inside it.
  const int second_text = odd.tree->node(odd.tree->node(area2).children[1]).children[0];
  odd.tree->node(second_text).shared = TextSpan{-1, 5};
  odd.tree->add(area2, Node{.role = "text", .text = "no range"});
  // Of the three texts only the first still has a valid shared range, so one page starting at 0 is
  // left.
  EXPECT_EQ(starts(*pages(Editor::Pages, odd.el(odd.window))), std::vector<std::int64_t>{0});
}

TEST(Pages, SingleAreaEditorsTakeTheLongestText) {
  struct Case {
    const char* what;
    std::vector<std::size_t> counts;
    std::size_t chosen;
  };
  // The longest text is chosen and becomes a single page that starts at 0, with its length equal
  // to its total.
  const Case cases[] = {
      {"120 and 5,000", {120, 5000}, 1}, {"5,000 and 120", {5000, 120}, 0}, {"equal: the later", {300, 300}, 1}};
  for (const auto& c : cases) {
    auto tree = std::make_shared<AccessibilityTree>();
    const int window = tree->add(tree->add_application("editor", 5), Node{.role = "frame"});
    std::vector<int> texts;
    for (auto count : c.counts) {
      const int pane = tree->add(window, Node{.role = "scroll pane"});
      texts.push_back(tree->add(pane, Node{.role = "text", .text = std::string(count, 'y')}));
    }
    const auto view = pages(Editor::Scrivener, ax::El(tree, tree->element(window)));
    ASSERT_TRUE(view) << c.what;
    EXPECT_EQ(view->content.id(), tree->element(texts[c.chosen])) << c.what;
    ASSERT_EQ(view->pages.size(), 1U);
    EXPECT_EQ(view->pages[0].start, 0);
    EXPECT_EQ(view->pages[0].len, std::int64_t(c.counts[c.chosen])) << c.what;
    EXPECT_EQ(view->pages[0].total, std::int64_t(c.counts[c.chosen])) << c.what;
    EXPECT_EQ(pages(Editor::LibreOffice, ax::El(tree, tree->element(window))), std::nullopt) << "LibreOffice: never";
  }
}

TEST(Pages, NoTextElementsGiveNone) {
  // The window is a bare frame, so both ways of reading, by layout areas and by a single text,
  // find nothing.
  Paged paged;
  EXPECT_FALSE(pages(Editor::Word, paged.el(paged.window)));
  EXPECT_FALSE(pages(Editor::Vellum, paged.el(paged.window)));
}

TEST(Pages, ThePageOfAPosition) {
  auto tree = std::make_shared<AccessibilityTree>();
  // The pages below all carry this one element, as the lookups are checked by start and length.
  const ax::El el(tree, tree->element(0));
  // Covers 0 to 99, an empty page at 100, 100 to 249 and 260 to 299, which leaves a gap from 250
  // to 259.
  const std::vector<Page> pages{{el, 0, 100, 300}, {el, 100, 0, 300}, {el, 100, 150, 300}, {el, 260, 40, 300}};
  struct Case {
    std::int64_t p;
    std::optional<std::size_t> page, nearest;
  };
  // The nearest page is the one whose start is closest, even when another contains the position:
  // 99 lies in page 0 but is 1 from the start at 100, and 249 lies in page 2 but is 11 from the
  // start at 260. Pages 1 and 2 both start at 100, and the earlier is given. 250 falls in the gap
  // and 300 past the end, so neither has a page of its own.
  const Case cases[] = {
      {0, 0, 0},   {99, 0, 1},
      {100, 1, 1},  // the end of a page belongs to the next; an empty page owns its start
      {249, 2, 3}, {250, std::nullopt, 3},
      {299, 3, 3}, {300, std::nullopt, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page_of(pages, c.p), c.page) << c.p;
    EXPECT_EQ(nearest_page(pages, c.p), c.nearest) << c.p;
  }
  EXPECT_EQ(page_of({}, 0), std::nullopt);
}

}  // namespace
}  // namespace qb::editor_marks
