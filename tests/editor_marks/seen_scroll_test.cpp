// Scrolling an editor read off the screen, over a fake view whose scroll
// value moves the words the fake screen shows, in virtual time.
#include "editor_marks/seen_scroll.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "fake_editor_world.h"
#include "seen/find.h"
#include "seen/key.h"

namespace qb::editor_marks {
namespace {

using namespace std::chrono_literals;
using platform::DesktopWindow;
using platform::ScreenRect;
using platform::sim::Node;

// Drives seen_scroll against a model in which one number, the scroll bar's value, decides where
// every paragraph's line stands. The bar's line steps and the page keys change that number,
// screen() turns it into words for the read callback, and the tests read the outcome back through
// top_of() and in_band(). Page keys take effect only while the code under test sleeps, so a
// reading made before any wait still shows the old place. Besides the answer, the tests count
// readings, steps and sent keys, since how the view got there matters as much as where it ended.
constexpr int kPid = 300;
constexpr std::uint64_t kWindow = 41;
constexpr std::uint64_t kOwnWindow = 9;
constexpr const char* kPath = "/b/Book.odt";
constexpr const char* kTitle = "Book.odt - OpenOffice Writer";
constexpr ScreenRect kView{50, 100, 600, 480};
constexpr double kLineGap = 24;     // points from one paragraph's line to the next
constexpr double kLineHeight = 16;  // a line's words
// The bar does not count in points, so a distance on screen has to be converted: a line step of
// 250 units is 20 points, a little less than the 24 between two lines.
constexpr double kUnitsPerPoint = 12.5;
constexpr double kStep = 250;         // the bar's line step, in its units
constexpr double kMinimum = 1'000;    // the bar's own minimum
constexpr double kPage = 480 * 12.5;  // a page key moves a view's height
// The window's own area inside its frame: the screen shows the editor's
// elements that far off where the bus puts them.
constexpr double kShiftX = 4, kShiftY = 28;

// Paragraph i: eight words drawn from a list of plain words, one line on screen.
std::string paragraph(std::size_t i) {
  static constexpr std::array<const char*, 40> kWords{
      "harbour", "morning", "quiet",   "road",   "window",  "garden",  "letter",  "evening", "winter",  "river",
      "market",  "station", "kitchen", "doctor", "village", "mother",  "captain", "soldier", "lantern", "candle",
      "bridge",  "island",  "forest",  "meadow", "orchard", "cottage", "chapel",  "tavern",  "ferry",   "wagon",
      "saddle",  "blanket", "basket",  "parcel", "ribbon",  "button",  "pocket",  "shadow",  "thunder", "whisper"};
  std::string text;
  // The seed depends on i alone, so the book, the fake screen and the scroll request get the same
  // text for a paragraph without sharing a copy. Unsigned overflow just wraps.
  std::uint64_t seed = i * 2654435761U + 12345;
  for (int w = 0; w < 8; ++w) {
    seed = seed * 6364136223846793005U + 1442695040888963407U;
    // The word is picked from the high bits, as the low bits of a generator like this repeat after
    // short periods.
    text += (w ? " " : "") + std::string(kWords.at((seed >> 33) % kWords.size()));
  }
  return text + ".";
}

// An OpenOffice window showing a book of `paras` one-line paragraphs, its
// view read off the fake screen as the scroll value places them.
struct FakeView {
  FakeEditorWorld fake;
  Book book;
  MarksJob marks;
  LastSeen last;
  std::size_t paras;
  int window = -1, bar = -1;
  // Virtual clock: only the sleep made in ways() advances it, so waits cost no real time.
  std::chrono::steady_clock::time_point now{};
  int reads = 0, increments = 0, decrements = 0;
  bool pages_move = true;
  // How far into the desktop's sent list the page keys have been applied; each entry is handled
  // once.
  std::size_t keys_seen = 0;
  std::set<std::size_t> misread;  // paragraphs whose words are read as nonsense
  bool all_misread = false;
  std::optional<std::string> read_fails;
  std::vector<std::string> logged;

  // The count is stored before the body runs because most() needs it for the bar's maximum. 400
  // paragraphs take 9,600 points; less the view's 480 and times 12.5, that leaves 114,000 units
  // above the minimum.
  explicit FakeView(std::size_t count = 400) : paras(count) {
    window = fake.program(kPid, kOpenOfficeExe, {kTitle}).front();
    fake.tree->node(window).frame = ScreenRect{0, 0, 800, 700};
    const int pane = fake.tree->add(window, Node{.role = "scroll pane"});
    fake.tree->add(pane, Node{.role = "document text", .frame = kView});
    bar = fake.tree->add(pane, Node{.role = "scroll bar",
                                    .frame = ScreenRect{650, 100, 15, 480},
                                    .value = kMinimum,
                                    .minimum = kMinimum,
                                    .maximum = kMinimum + most()});
    fake.tree->node(bar).actions = {{"incrementLine", [this] { return move(kStep, increments); }},
                                    {"decrementLine", [this] { return move(-kStep, decrements); }}};
    fake.desktop->shown = {DesktopWindow{.id = kWindow,
                                         .pid = kPid,
                                         .title = kTitle,
                                         .frame = {0, 0, 800, 700},
                                         .client = {kShiftX, kShiftY, 792, 668}},
                           DesktopWindow{.id = kOwnWindow, .pid = kOwnPid, .title = "Quillbrook"}};
    // The program's own window starts in front, so the paging tests can tell whether the front was
    // taken and given back.
    fake.desktop->active = kOwnWindow;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < paras; ++i) texts.push_back(paragraph(i));
    set_book(book, texts);
  }

  double most() const { return (double(paras) * kLineGap - kView.height) * kUnitsPerPoint; }
  double value() const { return *fake.tree->node(bar).value - kMinimum; }
  // Stops at both ends of the book. show_at(0, 100) asks for -1,250 and gets 0, so paragraph 0
  // then stands at the view's top, not 100 points below it.
  void set_value(double v) { fake.tree->node(bar).value = kMinimum + std::clamp(v, 0.0, most()); }
  bool move(double by, int& count) {
    ++count;
    set_value(value() + by);
    return true;
  }
  // Scrolled so that paragraph i's line stands at `y` points below the view's top.
  void show_at(std::size_t i, double y) { set_value((double(i) * kLineGap - y) * kUnitsPerPoint); }
  // The top of paragraph i's line on screen.
  double top_of(std::size_t i) const { return kView.y + double(i) * kLineGap - value() / kUnitsPerPoint; }

  std::vector<seen::SeenWord> screen() const {
    std::vector<seen::SeenWord> words;
    for (std::size_t i = 0; i < paras; ++i) {
      const double y = top_of(i);
      // Only whole lines are readable. At value 0 those are paragraphs 0 to 19, the last ending
      // 472 points into the view's 480.
      if (y < kView.y || y + kLineHeight > kView.y + kView.height) continue;
      const auto keys = seen::words_at(paragraph(i));
      for (std::size_t k = 0; k < keys.size(); ++k) {
        // A misread line keeps its place and its eight boxes but matches no paragraph, as none of
        // the nonsense is in the word list.
        const bool nonsense = all_misread || misread.contains(i);
        words.push_back({nonsense ? fmt::format("xq{}z", k) : seen::key(keys[k].text),
                         ScreenRect{kView.x + kShiftX + 10 + double(k) * 70, y + kShiftY, 60, kLineHeight}});
      }
    }
    return words;
  }

  SeenScrollWays ways() {
    auto world = fake.world();
    // Replaces the world's own sleep: moves the clock on, then applies the keys sent since the
    // last wait. Activations are in the same list and are passed over.
    world.sleep = [this](std::chrono::milliseconds ms) {
      now += ms;
      // Page keys reach the editor a moment after they were sent.
      for (; keys_seen < fake.desktop->sent.size(); ++keys_seen) {
        const auto& sent = fake.desktop->sent[keys_seen];
        // The key still counts as seen, so it is dropped here and not applied later.
        if (!pages_move) continue;
        if (sent == "key Page_Down") set_value(value() + kPage);
        if (sent == "key Page_Up") set_value(value() - kPage);
      }
    };
    return SeenScrollWays{
        .world = world,
        .read = [this](std::uint64_t number, ScreenRect frame,
                       ScreenRect view) -> std::expected<std::vector<seen::SeenWord>, std::string> {
          ++reads;
          EXPECT_EQ(number, kWindow);
          // Both rectangles must arrive in screen coordinates, shifted from where the tree puts
          // them: the view at 50, 100 is asked for at 54, 128.
          EXPECT_EQ(frame, (ScreenRect{kShiftX, kShiftY, 800, 700}));
          EXPECT_EQ(view, (ScreenRect{kView.x + kShiftX, kView.y + kShiftY, kView.width, kView.height}));
          // Checked after the count and the expectations, so a failed reading is still a counted,
          // well-formed request.
          if (read_fails) return std::unexpected(*read_fails);
          return screen();
        },
        .now = [this] { return now; },
        .log = [this](const std::string& line) { logged.push_back(line); },
    };
  }

  // Scrolls to paragraph n as the panel knows it: by default the text it was given.
  std::optional<std::string> scroll(std::int64_t n, std::optional<std::string> text = std::nullopt) {
    // An index outside the book gets a stand-alone text, since there is no paragraph to take it
    // from. Testing n >= 0 first keeps -1 from becoming a huge unsigned index.
    if (!text) text = n >= 0 && std::size_t(n) < paras ? paragraph(std::size_t(n)) : std::string("Gone.");
    // The book, the marks and the last reading belong to the view, so a second call on the same
    // FakeView sees what the first one left.
    return seen_scroll(ways(), SeenScrollShared{book, marks, last}, kPath, n, *text, 7, 6);
  }
  std::vector<std::string> keys_sent() const {
    std::vector<std::string> out;
    for (const auto& s : fake.desktop->sent) {
      if (s.starts_with("key ")) out.push_back(s);
    }
    return out;
  }
  // Whether paragraph i's line stands inside the band the scroll aims for.
  bool in_band(std::size_t i) const {
    // The band runs from 8 to 420 points below the view's top, so a 16-point line fits when its
    // top is between 8 and 404.
    const double y = top_of(i);
    return y >= kView.y + 8 && y + kLineHeight <= kView.y + kView.height * 7 / 8;
  }
};

// The marked column shows where the mark is set: after the book and the paragraph's text have been
// accepted, before the view is looked for or read. Later failures therefore answer their word and
// still leave the paragraph marked.
TEST(SeenScroll, SetUpOutcomes) {
  const struct {
    const char* what;
    std::function<void(FakeView&)> setup;
    std::int64_t n;
    std::optional<std::string> text;  // the paragraph as the panel knows it, when not the book's
    std::optional<std::string> word;
    bool marked;  // the current paragraph mark was set
  } cases[] = {
      {"no screen to read", [](FakeView& v) { v.fake.desktop = nullptr; }, 10, {}, "screen-recording", false},
      {"the editor is not running", [](FakeView& v) { v.fake.processes.clear(); }, 10, {}, "not-running", false},
      {"no book", [](FakeView& v) { v.book.put(nullptr); }, 10, {}, "not-marked", false},
      {"one past the book's end", [](FakeView&) {}, 400, {}, "changed", false},
      {"a negative index", [](FakeView&) {}, -1, {}, "changed", false},
      {"the paragraph's text changed", [](FakeView&) {}, 10, "Alpha10 bravo10.", "changed", false},
      {"no words in the span",
       [](FakeView& v) {
         // The book is replaced so that paragraph 0 really reads "* * *"; otherwise the answer
         // would be "changed" and the missing words never reached.
         auto texts = std::vector<std::string>(10, "* * *");
         texts.push_back(paragraph(10));
         set_book(v.book, texts);
       },
       0, "* * *", "not found", true},
      {"no scroll bar", [](FakeView& v) { v.fake.tree->node(v.bar).role = "panel"; }, 10, {}, "view", true},
      {"the window has no number", [](FakeView& v) { v.fake.desktop->shown.clear(); }, 10, {}, "view", true},
      {"the reading fails", [](FakeView& v) { v.read_fails = "capture"; }, 10, {}, "capture", true},
  };
  for (const auto& c : cases) {
    FakeView v;
    c.setup(v);
    EXPECT_EQ(v.scroll(c.n, c.text), c.word) << c.what;
    EXPECT_EQ(v.marks.current_para().has_value(), c.marked) << c.what;
  }
}

TEST(SeenScroll, WordsInTheMiddleNeedNoStepAndAnUnchangedViewIsNotReadAgain) {
  FakeView v;
  v.show_at(120, 200);
  const double before = v.value();
  EXPECT_EQ(v.scroll(120), std::nullopt);
  EXPECT_EQ(v.value(), before);
  EXPECT_EQ(v.increments + v.decrements, 0);
  EXPECT_TRUE(v.keys_sent().empty());
  EXPECT_EQ(v.reads, 1);
  EXPECT_EQ(v.marks.current_para(), (CurrentParaMark{paragraph(120), 7, 6}));

  // Paragraph 121 stands one line lower, 224 points down, still inside the band. The view has not
  // moved, so the count of readings must stay at 1.
  EXPECT_EQ(v.scroll(121), std::nullopt);
  EXPECT_EQ(v.reads, 1) << "the view's last reading serves";
}

// Both lines are wholly visible but outside the band: one ends at 446, past 420, the other starts
// at 4, above 8. One reading finds them, and the rest is arithmetic.
TEST(SeenScroll, WordsNearAnEdgeArePlacedAtSixTenthsOfTheView) {
  const struct {
    const char* what;
    double at;  // the line's top below the view's top
  } cases[] = {
      {"in the last eighth", 430},
      {"hard under the top", 4},
  };
  for (const auto& c : cases) {
    FakeView v;
    v.show_at(150, c.at);
    EXPECT_EQ(v.scroll(150), std::nullopt) << c.what;
    const double centre = v.top_of(150) + kLineHeight / 2;
    // The target is 288 points down. Whole steps of 20 points can miss it by up to 10: from 430
    // the centre is 150 too low, and 7 or 8 steps both leave it exactly 10 off.
    EXPECT_NEAR(centre, kView.y + 0.6 * kView.height, 10) << c.what;
    EXPECT_EQ(v.reads, 1) << c.what << ": not looked at again";
  }
}

// Paragraphs 190 to 209 are on screen and only 200 is unreadable, so its place has to follow from
// its neighbours. Success without a step shows that it does.
TEST(SeenScroll, ABadlyReadParagraphAmongTheVisibleOnesIsInView) {
  FakeView v;
  v.show_at(200, 240);
  v.misread = {200};
  const double before = v.value();
  EXPECT_EQ(v.scroll(200), std::nullopt);
  EXPECT_EQ(v.value(), before);
  EXPECT_EQ(v.increments + v.decrements, 0);
}

TEST(SeenScroll, FarParagraphsArePagedToWhenTheEditorHasOneDocumentWindow) {
  const struct {
    const char* what;
    std::size_t from, to;
    bool second_window;
    const char* key;  // the page key sent, or none
  } cases[] = {
      {"down", 0, 1500, false, "key Page_Down"},
      {"up", 1900, 300, false, "key Page_Up"},
      {"two document windows: steps only", 0, 1500, true, nullptr},
  };
  for (const auto& c : cases) {
    FakeView v(2000);
    if (c.second_window) {
      // The second frame goes under the same application node as the first, which makes it another
      // document window of one editor and not a second program.
      const int other = v.fake.tree->add(v.fake.tree->id_of(*v.fake.tree->parent(v.fake.tree->element(v.window))),
                                         Node{.role = "frame", .name = "Notes.odt - OpenOffice Writer"});
      const int pane = v.fake.tree->add(other, Node{.role = "scroll pane"});
      v.fake.tree->add(pane, Node{.role = "document text", .frame = ScreenRect{0, 0, 300, 300}});
      v.fake.tree->add(pane, Node{.role = "scroll bar", .frame = ScreenRect{0, 0, 15, 300}});
    }
    v.show_at(c.from, 100);
    EXPECT_EQ(v.scroll(std::int64_t(c.to)), std::nullopt) << c.what;
    EXPECT_TRUE(v.in_band(c.to)) << c.what << ": line at " << v.top_of(c.to);
    const auto keys = v.keys_sent();
    if (!c.key) {
      EXPECT_TRUE(keys.empty()) << c.what;
      EXPECT_EQ(v.fake.desktop->active, kOwnWindow) << c.what << ": the front is left alone";
      continue;
    }
    ASSERT_FALSE(keys.empty()) << c.what;
    // Keys of one direction only: paging must not overshoot and page back. From 0 to 1500 is
    // 36,000 points, or 75 views.
    EXPECT_TRUE(std::ranges::all_of(keys, [&](const auto& k) { return k == c.key; })) << c.what;
    // The editor has to be in front before the first key, or the key would go to the program's own
    // window.
    EXPECT_EQ(v.fake.desktop->sent.front(), fmt::format("activate {}", kWindow)) << c.what;
    EXPECT_EQ(v.fake.desktop->active, kOwnWindow) << c.what << ": the front is given back";
  }
}

// One key without movement is enough to give up on paging; the remaining way is made without keys
// and still ends in the band.
TEST(SeenScroll, APageKeyThatDoesNotMoveTheViewEndsPagingForTheCall) {
  FakeView v(2000);
  v.pages_move = false;
  v.show_at(0, 100);
  EXPECT_EQ(v.scroll(1500), std::nullopt);
  EXPECT_EQ(v.keys_sent(), std::vector<std::string>{"key Page_Down"});
  EXPECT_TRUE(v.in_band(1500));
}

TEST(SeenScroll, PagingStopsOnceTheWriterPutsAnotherWindowInFront) {
  FakeView v(2000);
  v.show_at(0, 100);
  v.fake.desktop->shown.push_back(DesktopWindow{.id = 77, .pid = 555, .title = "Other"});
  auto ways = v.ways();
  auto* desktop = v.fake.desktop.get();
  const auto sleep = ways.world.sleep;
  // Wraps a copy of the view's sleep. The other window comes to the front right after a page key,
  // before the wait that applies it, so that one page still moves the view.
  ways.world.sleep = [desktop, sleep](std::chrono::milliseconds ms) {
    if (!desktop->sent.empty() && desktop->sent.back().starts_with("key ")) desktop->active = 77;
    sleep(ms);
  };
  // Called directly because v.scroll() builds its own ways and would lose the wrapped sleep.
  EXPECT_EQ(seen_scroll(ways, SeenScrollShared{v.book, v.marks, v.last}, kPath, 1500, paragraph(1500), 7, 6),
            std::nullopt);
  EXPECT_EQ(v.keys_sent(), std::vector<std::string>{"key Page_Down"});
  // The editor is not activated a second time, and the front is not handed to the program either:
  // the writer's choice of window stands, and the scroll finishes without keys.
  EXPECT_EQ(std::ranges::count(desktop->sent, fmt::format("activate {}", kWindow)), 1);
  EXPECT_EQ(desktop->active, 77U) << "left in front";
  EXPECT_TRUE(v.in_band(1500));
}

// With every line unreadable no pass can confirm a place, so only the limit of eight readings ends
// the call.
TEST(SeenScroll, EightPassesWithoutTheWordsAreNotFoundAndTheViewStaysThere) {
  FakeView v(2000);
  v.all_misread = true;
  v.show_at(0, 100);
  EXPECT_EQ(v.scroll(1500), "not found");
  EXPECT_EQ(v.reads, 8);
  EXPECT_GT(v.value(), 0) << "not put back";
  // Within two views, 960 points, of a paragraph that lies 36,000 points into the book.
  EXPECT_LT(std::abs(v.top_of(1500) - kView.y), kView.height * 2) << "brought near by the scroll bar's estimate";
}

}  // namespace
}  // namespace qb::editor_marks
