// A span's rectangles on the in-memory tree, whose monospace layout (8 points
// a unit, 10 units and 16 points a line, the element at 100, 200) makes every
// rectangle easy to work out on paper.
#include "editor_marks/mark_rects.h"

#include <gtest/gtest.h>

#include "platform/sim/accessibility_tree.h"

namespace qb::editor_marks {
namespace {

using platform::ScreenRect;
using platform::sim::AccessibilityTree;
using platform::sim::Node;

struct Text {
  std::shared_ptr<AccessibilityTree> tree = std::make_shared<AccessibilityTree>();
  int id = tree->add(tree->add_application("editor", 5),
                     Node{.role = "paragraph", .text = std::string(30, 'x'), .frame = ScreenRect{100, 200, 80, 100}});
  ax::El el() const { return ax::El(tree, tree->element(id)); }
};

using Rects = std::optional<std::vector<ScreenRect>>;

TEST(MarkRects, OneRectanglePerLineCutToTheSpan) {
  struct Case {
    const char* what;
    std::int64_t start, len;
    Rects rects;
  };
  const Case cases[] = {
      {"inside one line", 2, 3, std::vector{ScreenRect{116, 200, 24, 16}}},
      {"up to a line's last unit", 0, 10, std::vector{ScreenRect{100, 200, 80, 16}}},
      {"over three lines", 5, 20,
       std::vector{ScreenRect{140, 200, 40, 16}, ScreenRect{100, 216, 80, 16}, ScreenRect{100, 232, 40, 16}}},
      {"over two lines", 8, 4, std::vector{ScreenRect{164, 200, 16, 16}, ScreenRect{100, 216, 16, 16}}},
      // An empty stretch is answered with a box of no size, which is no answer.
      {"a span of no length", 4, 0, std::nullopt},
      {"a negative start", -1, 3, std::nullopt},
  };
  for (const auto& c : cases) {
    Text text;
    EXPECT_EQ(mark_rects(text.el(), c.start, c.len), c.rects) << c.what;
  }
}

TEST(MarkRects, ALineAnsweredEmptyIsLeftOut) {
  Text text;
  text.tree->node(text.id).empty_lines = {1};
  EXPECT_EQ(mark_rects(text.el(), 5, 20),
            (Rects{std::vector{ScreenRect{140, 200, 40, 16}, ScreenRect{100, 232, 40, 16}}}));
}

TEST(MarkRects, AnElementAnsweringItsOwnFrameGivesNone) {
  Text text;
  text.tree->node(text.id).extents_are_frame = true;
  EXPECT_EQ(mark_rects(text.el(), 2, 3), std::nullopt);
  EXPECT_EQ(mark_rects(text.el(), 5, 20), std::nullopt);
}

TEST(MarkRects, WithoutLinesTheWholeSpanIsOneRectangle) {
  Text text;
  text.tree->node(text.id).refused_calls = {"line_at"};
  EXPECT_EQ(mark_rects(text.el(), 2, 3), (Rects{std::vector{ScreenRect{116, 200, 24, 16}}}));
  // The union box of several lines, as the element gives it.
  EXPECT_EQ(mark_rects(text.el(), 5, 20), (Rects{std::vector{ScreenRect{100, 200, 80, 48}}}));
}

}  // namespace
}  // namespace qb::editor_marks
