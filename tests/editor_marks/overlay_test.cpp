// The overlay's side of the drawing messages, over a window that records
// what it was asked to do.
#include "editor_marks/overlay.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace qb::editor_marks {
namespace {

using platform::OverlayBox;
using platform::OverlayPicture;

// Feeds drawing messages to an Overlay and reads back what it asked of its window. The Fixture
// gives the Overlay a factory for a RecordingWindow, which notes each call and the last picture in
// a shared Recorded. Tests then compare the number of windows built, the order of calls, or the
// boxes painted. The Overlay keeps its marks, its bars and the last ordering from one message to
// the next, so most tests send several messages to one Fixture.
struct Recorded {
  int built = 0;
  std::vector<std::string> calls;  // "place", "paint", "hide" and the orderings
  OverlayPicture picture;          // the last one painted
};

// Writes into a Recorded it does not own, which must outlive the window. The tests can thus read
// the calls without reaching into the Overlay that holds the window.
class RecordingWindow final : public platform::OverlayWindow {
 public:
  explicit RecordingWindow(Recorded& r) : r_(r) {}
  std::uint64_t number() override { return 77; }
  void place(const ScreenRect& f) override {
    r_.calls.push_back(fmt::format("place {},{} {}x{}", f.x, f.y, f.width, f.height));
  }
  void paint(const OverlayPicture& p) override {
    r_.picture = p;
    r_.calls.push_back("paint");
  }
  void hide() override { r_.calls.push_back("hide"); }
  void keep_in_front() override { r_.calls.push_back("front"); }
  void put_above(std::uint64_t w) override { r_.calls.push_back(fmt::format("above {}", w)); }
  void raise() override { r_.calls.push_back("raise"); }

 private:
  Recorded& r_;
};

struct Fixture {
  // Declared before the overlay so that it is destroyed after it; the window inside the overlay
  // refers to it.
  Recorded recorded;
  // The factory captures this, so a Fixture must stay where it was made: in a copy, the factory
  // would still write to the first one.
  Overlay overlay{[this] {
    ++recorded.built;
    return std::make_unique<RecordingWindow>(recorded);
  }};

  // The orderings asked for so far.
  std::vector<std::string> orderings() const {
    std::vector<std::string> out;
    for (const auto& c : recorded.calls) {
      // Leaves out place, paint and hide, so the ordering cases do not depend on how often the
      // overlay is painted.
      if (c == "front" || c == "raise" || c.starts_with("above")) out.push_back(c);
    }
    return out;
  }
};

Draw show(Draw::Show s) { return Draw{s}; }

TEST(OverlayColour, SixHexDigitsElseAmber) {
  const Rgb amber{0.96, 0.65, 0.14};
  // Spaces around the colour and more than one leading # are accepted, and so are capital digits.
  // "abc" is not widened to six digits, and "#12345g" has six characters but one is no hex digit,
  // so both give amber.
  const struct {
    const char* color;
    Rgb expected;
  } cases[] = {
      {"  #ff0000 ", {1, 0, 0}},
      {"##00ff00", {0, 1, 0}},
      {"#0000FF", {0, 0, 1}},
      {"abc", amber},
      {"red", amber},
      {"", amber},
      {"#12345g", amber},
  };
  for (const auto& c : cases) EXPECT_EQ(rgb(c.color), c.expected) << c.color;
}

TEST(Overlay, HideOrClearBeforeAnyShowBuildsNothing) {
  Fixture f;
  // The window is made at the first show; with none yet, there is nothing to hide or clear.
  f.overlay.apply(Draw{Draw::Hide{}});
  f.overlay.apply(Draw{Draw::Clear{}});
  EXPECT_EQ(f.recorded.built, 0);
  EXPECT_TRUE(f.recorded.calls.empty());
}

TEST(Overlay, OrdersOnlyWhenTheOrderingInputsChange) {
  const Draw::Show in_front{.front = true};
  const Draw::Show above42{.above = 42};
  const Draw::Show above43{.above = 43};
  const Draw::Show reorder_front{.front = true, .reorder = true};
  // An ordering is asked for at the first show, and afterwards when front or above differs from
  // the last show. reorder forces another with the same inputs, and a hide makes the next show
  // order again. A show with neither input asks for a plain raise, once for two such shows.
  const struct {
    const char* what;
    std::vector<Draw> messages;
    std::vector<std::string> expected;
  } cases[] = {
      {"front twice", {show(in_front), show(in_front)}, {"front"}},
      {"front, then again with reorder", {show(in_front), show(reorder_front)}, {"front", "front"}},
      {"above 42 then 43", {show(above42), show(above43)}, {"above 42", "above 43"}},
      {"above 42 twice", {show(above42), show(above42)}, {"above 42"}},
      {"a show after a hide", {show(above42), Draw{Draw::Hide{}}, show(above42)}, {"above 42", "above 42"}},
      {"neither in front nor above a window", {show({}), show({})}, {"raise"}},
      {"front, then behind without a window", {show(in_front), show({})}, {"front", "raise"}},
  };
  for (const auto& c : cases) {
    Fixture f;
    for (const auto& m : c.messages) f.overlay.apply(m);
    EXPECT_EQ(f.orderings(), c.expected) << c.what;
    // One window serves all the messages, also after a hide.
    EXPECT_EQ(f.recorded.built, 1) << c.what;
  }
}

TEST(Overlay, EveryShowPlacesPaintsAndGivesTheNumber) {
  Fixture f;
  // The number is shared by the whole process; it is reset here so that 77 can only come from the
  // show below.
  overlay_number().store(0);
  f.overlay.apply(show({.frame = {100, 200, 300, 400}, .area = {100, 150, 300, 900}}));
  EXPECT_EQ(overlay_number().load(), 77U);
  // The window is placed and painted before it is raised, so it comes up with its picture already
  // there.
  EXPECT_EQ(f.recorded.calls, (std::vector<std::string>{"place 100,200 300x400", "paint", "raise"}));
  f.overlay.apply(Draw{Draw::Hide{}});
  EXPECT_EQ(f.recorded.calls.back(), "hide");
}

TEST(Overlay, MarksSitInTheAreaAndBarsStandOutAPoint) {
  Fixture f;
  // The area starts 50 points above the window: the editor scrolled.
  f.overlay.apply(show({.marks = {{{10, 60, 40, 16}, "#ff0000"}},
                        .bars = std::vector<ColoredRect>{{{10, 20, 30, 5}, "#0000ff"}},
                        .frame = {100, 200, 300, 400},
                        .area = {100, 150, 300, 900}}));
  // Marks are given relative to the area, and the picture is relative to the window, so the
  // difference of the origins is added: 60 + 150 - 200 = 10 for y.
  EXPECT_EQ(f.recorded.picture.marks, (std::vector<OverlayBox>{{{10, 10, 40, 16}, 1, 0, 0}}));
  // The bar moves by the same 50 points, from 20 to -30, and then grows by a point on every side:
  // x 10 to 9, y to -31, and 30 by 5 to 32 by 7.
  EXPECT_EQ(f.recorded.picture.bars, (std::vector<OverlayBox>{{{9, -31, 32, 7}, 0, 0, 1}}));

  Fixture same;
  same.overlay.apply(show({.bars = std::vector<ColoredRect>{{{10, 20, 30, 5}, "#0000ff"}},
                           .frame = {0, 0, 100, 100},
                           .area = {0, 0, 100, 100}}));
  // With both origins equal only the growth is left: y goes from 20 to 19.
  EXPECT_EQ(same.recorded.picture.bars, (std::vector<OverlayBox>{{{9, 19, 32, 7}, 0, 0, 1}}));
}

TEST(Overlay, MarksGatherUntilAClearAndBarsAreReplacedWhenGiven) {
  // Through the five messages the marks number 1, 2, 2, 1 and 0, and the bars 1, 1, 0, 1 and 0.
  Fixture f;
  const ScreenRect whole{0, 0, 500, 500};
  const auto mark = [](double y) { return ColoredRect{{0, y, 10, 10}, "#ff0000"}; };
  const auto bar = ColoredRect{{0, 0, 10, 10}, "#00ff00"};
  f.overlay.apply(show({.marks = {mark(0)}, .bars = std::vector{bar}, .frame = whole, .area = whole}));
  f.overlay.apply(show({.marks = {mark(20)}, .frame = whole, .area = whole}));
  EXPECT_EQ(f.recorded.picture.marks.size(), 2U);
  EXPECT_EQ(f.recorded.picture.bars.size(), 1U) << "bars absent keep the bars";

  f.overlay.apply(show({.bars = std::vector<ColoredRect>{}, .frame = whole, .area = whole}));
  EXPECT_EQ(f.recorded.picture.marks.size(), 2U) << "an empty bar list keeps the marks";
  EXPECT_TRUE(f.recorded.picture.bars.empty());

  // The two older marks go first and the new one is added after; clearing last would leave no mark
  // at all.
  f.overlay.apply(show({.marks = {mark(40)}, .bars = std::vector{bar}, .frame = whole, .area = whole, .clear = true}));
  EXPECT_EQ(f.recorded.picture.marks.size(), 1U) << "clear goes before the new marks";
  EXPECT_EQ(f.recorded.picture.marks[0].rect.y, 40);
  EXPECT_EQ(f.recorded.picture.bars.size(), 1U);

  f.overlay.apply(Draw{Draw::Clear{}});
  // The recorded picture changes only when paint is called, so this also shows that a clear paints
  // the empty picture at once.
  EXPECT_EQ(f.recorded.picture, OverlayPicture{});
}

}  // namespace
}  // namespace qb::editor_marks
