// Scrolling a text or paged editor to a finding, over the in-memory tree: a
// view whose scroll bar moves its text as a real one does, so where the
// finding ends up can be read back from the tree.
#include "editor_marks/scroll_to.h"

#include <gtest/gtest.h>

#include "editor_marks/scroll_to_band.h"
#include "fake_editor_world.h"

namespace qb::editor_marks {
namespace {

using namespace std::chrono_literals;
using platform::ScreenRect;
using platform::State;
using platform::sim::Node;

constexpr int kEditorPid = 300;
constexpr double kViewTop = 50, kViewHeight = 300;

// An editor showing "Book" in a view 300 points high at y 50, 400 wide (50
// units to a line of 16 points), with a vertical scroll bar (0..1) that
// moves the content: at value v its top is v × (content height − view
// height) above the view's top.
struct Desk : FakeEditorWorld {
  int window = -1, pane = -1, bar = -1, content = -1;
  double content_height = 0;
  std::vector<double> values;  // every value the bar was set to
  MarksJob marks;
  bool bus_on = true;
  std::string path;

  explicit Desk(Editor editor) : path(editor == Editor::Pages ? "/docs/Book.pages" : "/docs/Book.scriv") {
    processes[kEditorPid] = "/opt/sim/editor";
    simulated[kEditorPid] = editor;
    const int app = tree->add_application("editor", kEditorPid);
    window = tree->add(app, Node{.role = "frame", .name = "Book", .frame = ScreenRect{0, 0, 800, 600}});
    pane = tree->add(window, Node{.role = "scroll pane", .frame = ScreenRect{100, kViewTop, 400, kViewHeight}});
    bar = tree->add(pane, Node{.role = "scroll bar", .value = 0.0, .minimum = 0.0, .maximum = 1.0});
    tree->state(bar, State::vertical);
    tree->node(bar).on_value_set = [this](double v) {
      values.push_back(v);
      moved_to(v);
    };
  }
  virtual ~Desk() = default;
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  virtual void moved_to(double v) = 0;
  double top_at(double v) const { return kViewTop - v * (content_height - kViewHeight); }

  std::expected<void, std::string> scroll(std::uint64_t start, std::uint64_t len, std::uint64_t chars) {
    return scroll_to(world(), ScrollWays{.accessibility_on = [this] { return bus_on; }}, marks, path, start, len,
                     chars);
  }
};

// One text area (a Scrivener-like editor) of `units` units.
struct OneText : Desk {
  std::int64_t units;
  OneText(std::int64_t units, std::optional<double> height = std::nullopt) : Desk(Editor::Scrivener), units(units) {
    content_height = height.value_or(double((units + 49) / 50) * 16);
    content = tree->add(pane, Node{.role = "text",
                                   .text = std::string(std::size_t(units), 'x'),
                                   .frame = ScreenRect{100, kViewTop, 400, content_height}});
  }
  void moved_to(double v) override { tree->node(content).frame->y = top_at(v); }
  ScreenRect where(std::int64_t start, std::int64_t len) {
    return *tree->range_extents(tree->element(content), {start, start + len});
  }
};

bool shown_in_band(const ScreenRect& r) { return in_band(r, ViewBand{kViewTop, kViewHeight}); }

TEST(ScrollTo, AFindingInTheBandIsCurrentWithoutScrolling) {
  OneText desk(5000);  // 100 lines, 1,600 points
  // Line 5 starts 80 points down the view.
  EXPECT_TRUE(desk.scroll(250, 10, 5000));
  EXPECT_TRUE(desk.values.empty());
  EXPECT_EQ(desk.slept, 0ms);
  EXPECT_EQ(desk.marks.current(), (CurrentMark{250, 10}));
}

TEST(ScrollTo, AFindingOffScreenIsCentredByItsOwnBounds) {
  OneText desk(5000);
  // Line 60: 960 points below the view's top, so its middle (968 into the
  // content) goes to half the view: v = (968 − 150) / (1,600 − 300).
  ASSERT_TRUE(desk.scroll(3000, 10, 5000));
  ASSERT_EQ(desk.values.size(), 2U);
  EXPECT_NEAR(desk.values[1], 818.0 / 1300, 1e-9);
  EXPECT_NEAR(desk.values[0], 818.0 / 1300 - 0.0005, 1e-9);
  EXPECT_EQ(desk.slept, 50ms);
  EXPECT_TRUE(shown_in_band(desk.where(3000, 10)));
  EXPECT_EQ(desk.marks.current(), (CurrentMark{3000, 10}));

  // The last line goes as far as the bar goes, and no further.
  OneText end(5000);
  ASSERT_TRUE(end.scroll(4990, 10, 5000));
  EXPECT_EQ(end.values, (std::vector<double>{0.9995, 1.0}));
}

TEST(ScrollTo, FailuresAnswerTheirWord) {
  struct Case {
    const char* what;
    std::function<void(OneText&)> setup;
    std::uint64_t chars;
    const char* word;
  };
  const Case cases[] = {
      {"no accessibility", [](OneText& d) { d.bus_on = false; }, 5000, "accessibility"},
      {"text one unit longer than the panel's", [](OneText&) {}, 4999, "changed"},
      {"text one unit shorter than the panel's", [](OneText&) {}, 5001, "changed"},
      {"no vertical bar", [](OneText& d) { d.tree->state(d.bar, State::vertical, false); }, 5000, "no scroll bar"},
      {"document not open", [](OneText& d) { d.tree->node(d.window).name = "Notes"; }, 5000, "not-open"},
      {"the view tells no frame", [](OneText& d) { d.tree->node(d.pane).frame.reset(); }, 5000, "no frame"},
  };
  for (const auto& c : cases) {
    OneText desk(5000);
    c.setup(desk);
    desk.marks.set_current(CurrentMark{1, 2});
    const auto answer = desk.scroll(3000, 10, c.chars);
    ASSERT_FALSE(answer) << c.what;
    EXPECT_EQ(answer.error(), c.word) << c.what;
    EXPECT_TRUE(desk.values.empty()) << c.what;
    if (std::string_view(c.word) != "no frame") {
      EXPECT_EQ(desk.marks.current(), (CurrentMark{1, 2})) << c.what;
    }
  }
}

TEST(ScrollTo, NothingToScrollIsNotScrolled) {
  // 20 lines of text in content no taller than the view: line 19 is below
  // the band, and the bar has nowhere to take it.
  OneText desk(1000, kViewHeight);
  const auto answer = desk.scroll(950, 10, 1000);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "not scrolled");
  EXPECT_TRUE(desk.values.empty());
}

TEST(ScrollTo, ABarThatKeepsItsOldValueIsNotScrolled) {
  // Counted in points, it answers yes to every value and stays at 0.
  OneText desk(5000);
  desk.tree->node(desk.bar).maximum = 1300.0;
  desk.tree->node(desk.bar).on_value_set = [&](double v) {
    desk.values.push_back(v);
    desk.tree->node(desk.bar).value = 0.0;
  };
  const auto answer = desk.scroll(3000, 10, 5000);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "not scrolled");
  EXPECT_EQ(desk.values.size(), 1U);  // the call ends at the first refusal
}

// Three pages of a paged editor, 400 points apart, 800 wide (100 units to a
// line): 2,000 units, then 500, then 500. Only the first is laid out until
// the view first moves.
struct Paged : Desk {
  int layout = -1;
  std::vector<int> page_texts;
  std::vector<std::pair<std::int64_t, std::int64_t>> shapes{{0, 2000}, {2000, 500}, {2500, 500}};

  Paged() : Desk(Editor::Pages) {
    tree->node(pane).frame->width = 800;
    content_height = 1200;
    layout = tree->add(pane, Node{.role = "AXLayoutArea", .frame = ScreenRect{100, kViewTop, 800, 1200}});
    lay_out(1);
  }
  void lay_out(std::size_t pages) {
    while (page_texts.size() < pages) {
      const auto [start, len] = shapes[page_texts.size()];
      const int text = tree->add(layout, Node{.role = "text", .text = std::string(3000, 'x')});
      tree->node(text).shared = platform::TextSpan{start, start + len};
      page_texts.push_back(text);
    }
    place(tree->node(layout).frame->y);
  }
  void place(double top) {
    tree->node(layout).frame->y = top;
    for (std::size_t i = 0; i < page_texts.size(); ++i) {
      // Each page's element lays out the whole text from its own start.
      const double line = double(shapes[i].first / 100) * 16;
      tree->node(page_texts[i]).frame = ScreenRect{100, top + 400 * double(i) - line, 800, 400};
    }
  }
  void moved_to(double v) override {
    place(top_at(v));
    lay_out(3);
  }
};

TEST(ScrollTo, APageNotYetLaidOutIsReachedByEstimateThenByItsBounds) {
  Paged desk;
  // Finding at 2,100 (page 2, its second line). Estimate: 1,200 × 2,100 /
  // 3,000 = 840, v = (840 − 150) / 900. Then the page exists, the finding
  // sits at 400 + 16 − 690 + 50 = −224 on screen, 690 − 274 = 416 into the
  // content plus its half line: v = (424 − 150) / 900.
  ASSERT_TRUE(desk.scroll(2100, 5, 3000));
  ASSERT_EQ(desk.values.size(), 4U);
  EXPECT_NEAR(desk.values[1], 690.0 / 900, 1e-9);
  EXPECT_NEAR(desk.values[3], 274.0 / 900, 1e-9);
  EXPECT_EQ(desk.slept, 50ms + 150ms + 50ms);
  const auto now = desk.tree->range_extents(desk.tree->element(desk.page_texts[1]), {2100, 2105});
  ASSERT_TRUE(now);
  EXPECT_TRUE(shown_in_band(*now));
}

TEST(ScrollFraction, TheBarIsNudgedBesideTheValueThenSetToIt) {
  struct Case {
    double v, low, high;
    std::vector<double> set;
  };
  const Case cases[] = {
      {0.3, 0, 1, {0.3005, 0.3}},
      {0.7, 0, 1, {0.6995, 0.7}},
      {1.0, 0, 1, {0.9995, 1.0}},
      {0.0, 0, 1, {0.0005, 0.0}},
      // A bar with its own range is set inside it.
      {0.3, 100, 2100, {701, 700}},
  };
  for (const auto& c : cases) {
    OneText desk(5000);
    auto& node = desk.tree->node(desk.bar);
    node.minimum = c.low;
    node.maximum = c.high;
    ASSERT_TRUE(set_scroll_fraction(desk.el(desk.bar), c.v, desk.world().sleep)) << c.v;
    ASSERT_EQ(desk.values.size(), 2U);
    EXPECT_NEAR(desk.values[0], c.set[0], 1e-9) << c.v;
    EXPECT_NEAR(desk.values[1], c.set[1], 1e-9) << c.v;
    EXPECT_EQ(desk.slept, 50ms);
  }
}

}  // namespace
}  // namespace qb::editor_marks
