// The paragraph scroll over the in-memory tree: LibreOffice's paragraphs as
// areas 40 points high under the document's text, a view 400 high at y 100,
// and a scroll bar whose every step moves them 20 points.
#include "editor_marks/scroll_to_para.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "fake_editor_world.h"

namespace qb::editor_marks {
namespace {

using platform::DesktopWindow;
using platform::ScreenRect;
using platform::State;
using platform::TextSpan;
using platform::sim::Node;

constexpr double kStepPoints = 20;

struct Writer : FakeEditorWorld {
  int window = program(300, kLibreOfficeExe, {"Book.odt - LibreOffice Writer"})[0];
  int doc = -1, bar = -1;
  std::vector<int> areas;
  std::vector<std::string> steps;  // "down" or "up", one per step
  Book book;
  MarksJob marks;

  // The book's paragraphs; `shown` are the areas on screen, top first.
  Writer(std::vector<std::string> paras, const std::vector<std::string>& shown) {
    const int pane = tree->add(window, Node{.role = "scroll pane"});
    doc = tree->add(pane, Node{.role = "document text", .frame = ScreenRect{0, 100, 600, 400}});
    for (std::size_t i = 0; i < shown.size(); ++i) {
      areas.push_back(tree->add(
          doc, Node{.role = "paragraph", .text = shown[i], .frame = ScreenRect{0, 100 + 40 * double(i), 600, 40}}));
    }
    bar = tree->add(window, Node{.role = "scroll bar", .frame = ScreenRect{600, 100, 16, 400}});
    tree->state(bar, State::vertical);
    tree->node(bar).actions = {{"incrementLine", [this] { return move(-kStepPoints, "down"); }},
                               {"decrementLine", [this] { return move(kStepPoints, "up"); }}};
    desktop->shown = {DesktopWindow{.id = 9, .pid = 300, .title = "Book.odt - LibreOffice Writer"}};
    set_book(book, std::move(paras));
  }
  bool move(double by, const char* way) {
    for (const int a : areas) tree->node(a).frame->y += by;
    steps.emplace_back(way);
    return true;
  }
  std::expected<ParaHit, std::string> scroll(std::uint64_t n, const std::string& text, std::uint64_t at,
                                             std::uint64_t len) {
    return scroll_to_para(world(), ScrollWays{.accessibility_on = [] { return true; }},
                          ParaScrollShared{.book = book, .marks = marks}, "/docs/Book.odt", n, text, at, len);
  }
};

std::vector<std::string> numbered(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(fmt::format("Paragraph {} of the book.", i));
  return out;
}

TEST(ScrollToPara, AParagraphBelowTheViewIsSteppedToLearningTheStep) {
  const auto paras = numbered(40);
  Writer writer(paras, paras);
  // Paragraph 20 stands at 900: its first line's middle is 608 below the
  // view's middle. 20 steps of the guessed 30 points move it 400, which
  // teaches 20 a step; 10 more bring its line to 300..316, in the band.
  const auto hit = writer.scroll(20, paras[20], 0, 9);
  ASSERT_TRUE(hit) << hit.error();
  EXPECT_EQ(hit->area.id(), writer.tree->element(writer.areas[20]));
  EXPECT_EQ(hit->offset, 0);
  EXPECT_EQ(writer.steps, std::vector<std::string>(30, "down"));
  EXPECT_EQ(writer.tree->node(writer.areas[20]).frame->y, 300);
  EXPECT_EQ(writer.marks.current_para(), (CurrentParaMark{paras[20], 0, 9}));
}

TEST(ScrollToPara, AFindingInTheBandIsSelectedInPlace) {
  // Paragraph 1 shown in two areas, as across a page break: a finding in its
  // second part is selected in the lower area, counted from where it begins.
  const std::vector<std::string> paras{"Before.", "The first half, and the second half.", "After."};
  Writer writer(paras, {"Before.", "The first half, ", "and the second half.", "After."});
  const auto hit = writer.scroll(1, paras[1], 24, 6);  // "second"
  ASSERT_TRUE(hit) << hit.error();
  EXPECT_EQ(hit->area.id(), writer.tree->element(writer.areas[2]));
  EXPECT_EQ(hit->offset, 16);
  EXPECT_EQ(writer.tree->node(writer.areas[2]).selected, (TextSpan{8, 14}));
  EXPECT_TRUE(writer.steps.empty());
}

TEST(ScrollToPara, FailuresAnswerTheirWordBeforeAnythingMoves) {
  const auto paras = numbered(40);
  struct Case {
    const char* what;
    std::uint64_t n;
    std::string text;
    const char* word;
  };
  const Case cases[] = {
      {"the paragraph's text changed", 20, "Paragraph 20 of the book, changed.", "changed"},
      {"no such paragraph", 40, paras[39], "changed"},
  };
  for (const auto& c : cases) {
    Writer writer(paras, paras);
    writer.marks.set_current_para(CurrentParaMark{"x", 1, 1});
    const auto hit = writer.scroll(c.n, c.text, 0, 9);
    ASSERT_FALSE(hit) << c.what;
    EXPECT_EQ(hit.error(), c.word) << c.what;
    EXPECT_TRUE(writer.steps.empty()) << c.what;
    EXPECT_EQ(writer.marks.current_para(), (CurrentParaMark{"x", 1, 1})) << c.what;
  }

  // Nothing on screen is in the book: a jump is needed, and this editor has
  // no "Go to Page…".
  Writer lost(paras, {"Some other text."});
  const auto hit = lost.scroll(20, paras[20], 0, 9);
  ASSERT_FALSE(hit);
  EXPECT_EQ(hit.error(), "no Go to Page");

  // A document that is not LibreOffice's.
  Writer other(paras, paras);
  other.processes[300] = kOpenOfficeExe;
  const auto not_ours = other.scroll(20, paras[20], 0, 9);
  ASSERT_FALSE(not_ours);
  EXPECT_EQ(not_ours.error(), "not-marked");
}

TEST(ScrollToFinding, OpenOfficeIsScrolledByWhatItShowsEveryOtherEditorByItsParagraphs) {
  const auto paras = numbered(40);
  std::vector<std::string> asked;
  const SeenScroll seen = [&](std::string_view path, std::int64_t n, const std::string& text, std::int64_t at,
                              std::int64_t len) -> std::optional<std::string> {
    asked.push_back(fmt::format("{} {} {} {} {}", path, n, text, at, len));
    return "not found";
  };
  const auto finding = [&](Writer& writer) {
    return scroll_to_finding(writer.world(), ScrollWays{.accessibility_on = [] { return true; }},
                             ParaScrollShared{.book = writer.book, .marks = writer.marks}, seen, "/docs/Book.odt", 20,
                             paras[20], 3, 5);
  };

  Writer open_office(paras, paras);
  open_office.processes[300] = kOpenOfficeExe;
  const auto by_screen = finding(open_office);
  ASSERT_FALSE(by_screen);
  EXPECT_EQ(by_screen.error(), "not found");
  EXPECT_EQ(asked, std::vector<std::string>{"/docs/Book.odt 20 Paragraph 20 of the book. 3 5"});
  EXPECT_TRUE(open_office.steps.empty());

  asked.clear();
  Writer libre_office(paras, paras);
  EXPECT_TRUE(finding(libre_office));
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(libre_office.steps.empty());
}

}  // namespace
}  // namespace qb::editor_marks
