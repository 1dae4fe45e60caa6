// The follow loop in virtual time, over the in-memory tree and a test
// desktop: what each situation sends to the overlay and the panel.
#include "editor_marks/follow.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "editor_marks/follow_ways.h"
#include "fake_editor_world.h"

namespace qb::editor_marks {
namespace {

using namespace std::chrono_literals;
using platform::DesktopWindow;
using platform::ScreenRect;
using platform::sim::Node;

constexpr int kEditorPid = 300;
constexpr std::uint64_t kDocWindow = 31, kOtherEditorWindow = 32, kOurWindow = 41, kBrowserWindow = 51;
// The number the overlay reports for itself. It appears in the stacking order but not among the
// shown windows.
constexpr std::uint64_t kOverlay = 99;

// A single-area editor (Scrivener's kind) showing "Book" with 120 units of
// text, 50 to a line, in a scroll pane 300 high; this program's and another
// program's windows beside it.
struct Desk {
  FakeEditorWorld fake;
  int window = -1, pane = -1, text = -1;
  MarksJob marks;
  // Virtual time: it moves only when turns() or a test adds to it, so the waits of up to two
  // seconds cost nothing.
  FollowClock::time_point now{};
  std::vector<std::string> sent;
  // Declared after fake and marks, so it is destroyed before them. Its callbacks hold a pointer to
  // this Desk, which must therefore stay where it was built.
  std::unique_ptr<Follower> follower;
  std::uint64_t generation = 0;

  Desk() {
    fake.processes[kEditorPid] = "/opt/sim/editor";
    // The program path belongs to no known editor, so this entry is what makes the process count
    // as Scrivener. It is set before fake.world() is called below, which passes the map on.
    fake.simulated[kEditorPid] = Editor::Scrivener;
    const int app = fake.tree->add_application("Scrivener", kEditorPid);
    window =
        fake.tree->add(app, Node{.role = "frame", .name = "Book - Scrivener", .frame = ScreenRect{0, 0, 800, 600}});
    pane = fake.tree->add(window, Node{.role = "scroll pane", .frame = ScreenRect{100, 50, 400, 300}});
    // At 8 points a unit, a width of 400 holds 50 units, so 120 units fill three lines of 16
    // points: the height of 48.
    text = fake.tree->add(pane, Node{.role = "text",
                                     .text = std::string(120, 'x'),
                                     .frame = ScreenRect{100, 50, 400, 48},
                                     .unit_width = 8,
                                     .line_height = 16});
    fake.desktop->shown = {
        {.id = kDocWindow, .pid = kEditorPid, .title = "Book - Scrivener", .frame = {0, 0, 800, 600}},
        {.id = kOurWindow, .pid = kOwnPid, .title = "Quillbrook", .frame = {900, 0, 300, 600}},
        {.id = kBrowserWindow, .pid = 77, .title = "Browser", .frame = {0, 0, 800, 600}},
    };
    fake.desktop->active = kDocWindow;
    // Front to back: the overlay stands directly above the document, which is the order the
    // follower wants to find.
    fake.desktop->stacked = std::vector<std::uint64_t>{kOverlay, kDocWindow, kOurWindow, kBrowserWindow};
    follower = std::make_unique<Follower>(marks, FollowWays{.world = fake.world(),
                                                            .now = [this] { return now; },
                                                            .draw = [this](Draw d) { sent.push_back(word(d)); },
                                                            .stale = [this] { sent.push_back("stale"); },
                                                            .overlay_number = [] { return kOverlay; }});
  }

  // Turns a message into a short phrase for comparing, such as "show 2 front above 31". "show 0"
  // carries no newly measured marks. A missing "bars" differs from "bars 0": the first says
  // nothing of bars, the second empties them. The clear flag and the rectangles are left out, so
  // tests that need those look at the Show itself.
  static std::string word(const Draw& d) {
    if (std::holds_alternative<Draw::Hide>(d.what)) return "hide";
    if (std::holds_alternative<Draw::Clear>(d.what)) return "clear";
    const auto& s = std::get<Draw::Show>(d.what);
    std::string out = fmt::format("show {}", s.marks.size());
    if (s.front) out += " front";
    if (s.above) out += fmt::format(" above {}", *s.above);
    if (s.reorder) out += " reorder";
    if (s.bars) out += fmt::format(" bars {}", s.bars->size());
    return out;
  }

  // The default marks fall on different lines: unit 4 is on the first, unit 60 on the second.
  // chars matches the 120 units on screen, and a text of another length makes the job stale.
  void job(std::vector<Mark> m = {{4, 3, "#ff0000"}, {60, 5, "#00ff00"}}, std::uint64_t chars = 120) {
    // The same generation goes to place() and into the job, so the two agree on which job is the
    // newest.
    generation = marks.take_generation();
    marks.place(generation, std::make_shared<Job>(Job{.stem = "Book",
                                                      .marks = std::move(m),
                                                      .generation = generation,
                                                      .chars = chars,
                                                      .paras = nullptr,
                                                      .editor = Editor::Scrivener}));
  }

  // Turns 16 ms apart, up to the one that found the marks stale (the next
  // would wait for a new job); what they sent.
  std::vector<std::string> turns(int n) {
    // Cleared on each call, so the result holds only what these turns sent and not what came
    // before.
    sent.clear();
    for (int i = 0; i < n && (sent.empty() || sent.back() != "stale"); ++i) {
      follower->turn();
      // Time moves after the turn, so the first turn runs at the moment the test has set.
      now += 16ms;
    }
    return sent;
  }
  Node& node(int id) { return fake.tree->node(id); }
  // The reference points into the shown list, so it must not be kept across an insertion there. An
  // unknown id throws, which fails the test at once.
  DesktopWindow& desk_window(std::uint64_t id) {
    for (auto& w : fake.desktop->shown) {
      if (w.id == id) return w;
    }
    throw std::runtime_error("no such window");
  }
};

using Words = std::vector<std::string>;

TEST(Follow, WhatEachSituationSends) {
  // Each case changes the desk after the marks are up, and expected lists only what is sent from
  // then on. Silence is a result too: a situation that has settled, such as this program's window
  // in front, sends one message over two turns.
  const struct {
    const char* what;
    std::function<void(Desk&)> before;  // after one turn that showed the marks
    int turns;
    Words expected;
  } cases[] = {
      {"nothing changes", [](Desk&) {}, 5, {}},
      {"minimised: hidden every turn",
       [](Desk& d) {
         d.desk_window(kDocWindow).hidden = true;  // the window list is read again within 250 ms
         d.now += 300ms;
       },
       3,
       {"hide", "hide", "hide"}},
      {"another program in front", [](Desk& d) { d.fake.desktop->active = kBrowserWindow; }, 2, {"hide", "hide"}},
      {"this program's own window in front: kept just above the document",
       [](Desk& d) { d.fake.desktop->active = kOurWindow; },
       2,
       {"show 0 above 31"}},
      {"another window of the editor over the document",
       [](Desk& d) {
         d.fake.desktop->shown.insert(d.fake.desktop->shown.begin(),
                                      {.id = kOtherEditorWindow, .pid = kEditorPid, .title = "Notes - Scrivener"});
         // The overlay is now behind the document, so "reorder" is expected. "front" is missing
         // because another window of the editor covers the document, although the document is
         // still the active one.
         d.fake.desktop->stacked = std::vector<std::uint64_t>{kOtherEditorWindow, kDocWindow, kOverlay};
         d.now += 300ms;
       },
       1,
       {"show 0 above 31 reorder"}},
      {"content 0.4 point taller keeps the marks",
       [](Desk& d) { d.node(d.text).frame->height += 0.4; },
       2,
       {"show 0 front above 31"}},
      {"content 0.6 point taller clears, then measures again",
       [](Desk& d) { d.node(d.text).frame->height += 0.6; },
       2,
       {"clear", "show 2 front above 31"}},
      {"one character typed: stale within half a second",
       [](Desk& d) { *d.node(d.text).text += "y"; },
       40,
       {"hide", "stale"}},
  };
  // The content starts 48 high: 48.4 keeps the measured marks and 48.6 throws them away, so the
  // tolerance lies between. For the typed character the text is 121 units against the job's 120.
  // Its 40 turns are an upper bound of 640 ms, since turns() stops at "stale".
  for (const auto& c : cases) {
    Desk d;
    d.job();
    // A new job first clears what an older one may have drawn, then shows both marks, all in one
    // turn.
    EXPECT_EQ(d.turns(1), (Words{"clear", "show 2 front above 31"})) << c.what;
    c.before(d);
    EXPECT_EQ(d.turns(c.turns), c.expected) << c.what;
  }
}

TEST(Follow, TheEditorNotRunningIsStaleAtOnce) {
  Desk d;
  // Emptied before the first turn, so the job never gets to show a mark. With no process there is
  // nothing to wait for, and the two seconds of grace given to a closed window don't apply.
  d.fake.processes.clear();
  d.job();
  EXPECT_EQ(d.turns(1), (Words{"clear", "hide", "stale"}));
  // Going stale also drops the job, so later turns have nothing to follow.
  EXPECT_FALSE(d.marks.job());
}

TEST(Follow, AClosedWindowHidesAtOnceAndIsStaleAfterTwoSeconds) {
  Desk d;
  d.job();
  d.turns(1);
  // Every element the follower holds now refuses to answer, while the process still runs and the
  // desktop still lists the window. This is the case that gets the two seconds.
  for (const int id : {d.window, d.pane, d.text}) d.node(id).refuse_all = true;
  // 2100 / 16 + 2 is 133 turns, or 2128 ms, a little over the limit. turns() ends early at
  // "stale".
  const auto sent = d.turns(2100 / 16 + 2);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(std::ranges::count(sent, "stale"), 1);
  EXPECT_EQ(sent.back(), "stale");
  // All the other messages are "hide", so no mark is shown again while the outcome is open.
  EXPECT_EQ(std::ranges::count(sent, "hide"), std::ssize(sent) - 1);
  // 2000 / 16 is 125, so more than 125 messages mean that a hide was sent in each turn and the job
  // did not go stale early.
  EXPECT_GT(std::ssize(sent), 2000 / 16) << "hidden every turn until then";
}

TEST(Follow, AWindowBackWithinTwoSecondsIsFollowedOnTheSameJob) {
  Desk d;
  d.job();
  d.turns(1);
  for (const int id : {d.window, d.pane, d.text}) d.node(id).refuse_all = true;
  // 1900 / 16 is 118 turns, or 1888 ms, which stays inside the two seconds.
  d.turns(1900 / 16);
  for (const int id : {d.window, d.pane, d.text}) d.node(id).refuse_all = false;
  // "show 0" means that the marks measured before the gap still hold: they are shown again without
  // being measured anew.
  EXPECT_EQ(d.turns(1), (Words{"show 0 front above 31"}));
  EXPECT_TRUE(d.marks.job());
}

TEST(Follow, MinimisedThenRestoredShowsAgain) {
  Desk d;
  d.job();
  d.turns(1);
  d.desk_window(kDocWindow).hidden = true;  // the window list is read again within 250 ms
  // Skips past the 250 ms for which the window list is kept. Without the jump the follower could
  // still act on the old state.
  d.now += 300ms;
  EXPECT_EQ(d.turns(2), (Words{"hide", "hide"}));
  d.desk_window(kDocWindow).hidden = false;
  d.now += 300ms;
  // Hiding did not discard the measured marks, so none have to be sent again.
  EXPECT_EQ(d.turns(1), (Words{"show 0 front above 31"}));
}

TEST(Follow, ANewJobWhileMinimisedClearsThenHides) {
  Desk d;
  d.job();
  d.turns(1);
  d.desk_window(kDocWindow).hidden = true;
  d.now += 300ms;
  d.turns(1);
  // Placed while the window is hidden. The old marks must still be cleared, or they would come
  // back when the window is restored. The clear comes once, the hide on every turn.
  d.job({{10, 2, "#0000ff"}});
  EXPECT_EQ(d.turns(2), (Words{"clear", "hide", "hide"}));
}

TEST(Follow, ACurrentFindingIsABarUntilItGoes) {
  Desk d;
  d.job();
  d.turns(1);
  // The same range as the second default mark. Only the bar is new, so the marks are not sent
  // again.
  d.marks.set_current(CurrentMark{60, 5});
  EXPECT_EQ(d.turns(1), (Words{"show 0 front above 31 bars 1"}));
  EXPECT_EQ(d.turns(3), Words{});
  d.marks.set_current(std::nullopt);
  // Taking the finding away has to be sent as an empty list of bars, because a message without
  // bars would leave the old one standing.
  EXPECT_EQ(d.turns(1), (Words{"show 0 front above 31 bars 0"}));
}

TEST(Fill, OnlyThePagesNearTheViewAreMeasuredInALongDocument) {
  // 200 pages of 100 units in content 200,000 high; the view 1,000 high with
  // its top 119,000 below the content's. Every page frame meets the view, so
  // every page looked at gives its one mark.
  FakeEditorWorld fake;
  const int app = fake.tree->add_application("Word", 300);
  const int window = fake.tree->add(app, Node{.role = "frame"});
  const ScreenRect view{0, 100, 800, 1000};
  Seen seen;
  // The geometry is filled in by hand, so fill() has no editor to search. One window element
  // serves for all three places, and the pages are added below.
  seen.geometry = Seen::Geometry{fake.el(window), fake.el(window), fake.el(window), {}};
  std::vector<Mark> marks;
  for (int i = 0; i < 200; ++i) {
    const int page = fake.tree->add(window, Node{.role = "text", .text = std::string(100, 'x'), .frame = view});
    // Page i starts at unit i * 100 and is 100 long, and 20000 is the total over all 200 pages.
    // The single mark sits 10 units into its page, so the number of marks shown equals the number
    // of pages measured.
    seen.geometry->pages.push_back(Page{fake.el(page), i * 100, 100, 20000});
    marks.push_back(Mark{std::uint64_t(i * 100 + 10), 2, "#ff0000"});
  }
  const Job job{
      .stem = "Book", .marks = marks, .generation = 1, .chars = 20000, .paras = nullptr, .editor = Editor::Word};
  // 200,000 points over 200 pages makes 1,000 a page. The view's top is 119,000 down, at the start
  // of page 119. The estimate has to come from these figures, since all the page frames are alike.
  const TurnFacts facts{.view = view, .content = {0, 100 - 119000, 800, 200000}, .front = true};
  const auto out = fill(seen, job, facts, FollowClock::time_point{}, std::nullopt);
  ASSERT_EQ(out.status, FollowStatus::show);
  EXPECT_EQ(out.show.marks.size(), 8U);
  // pages_done holds the start units of the measured pages: 116 to 123, which is three before page
  // 119 and four after it.
  EXPECT_EQ(seen.pages_done, (std::set<std::int64_t>{11600, 11700, 11800, 11900, 12000, 12100, 12200, 12300}));
}

// LibreOffice's way: a document text group holding one text element per
// paragraph on screen, each 16 points a line, 8 a unit, 400 wide.
struct Paragraphs {
  FakeEditorWorld fake;
  MarksJob marks;
  FollowClock::time_point now{};
  // Keeps each Show whole, because the words in sent leave out the rectangles, the frame and the
  // clear flag.
  std::vector<Draw::Show> shown;
  std::vector<std::string> sent;
  std::unique_ptr<Follower> follower;
  int window = -1;
  int group = -1;
  std::vector<int> areas;

  explicit Paragraphs(const std::vector<std::string>& texts) {
    const auto windows = fake.program(kEditorPid, kLibreOfficeExe, {"Book.odt - LibreOffice Writer"});
    window = windows[0];
    fake.tree->node(window).frame = ScreenRect{0, 0, 800, 600};
    group = fake.tree->add(window, Node{.role = "document text", .frame = ScreenRect{100, 50, 400, 500}});
    // Paragraphs are 16 high and start 20 apart, so the second is at 70, which is 20 below the
    // group's top.
    double y = 50;
    for (const auto& t : texts) {
      areas.push_back(
          fake.tree->add(group, Node{.role = "paragraph", .text = t, .frame = ScreenRect{100, y, 400, 16}}));
      y += 20;
    }
    fake.desktop->shown = {{.id = kDocWindow, .pid = kEditorPid, .title = "Book.odt - LibreOffice Writer"}};
    fake.desktop->active = kDocWindow;
    fake.desktop->stacked = std::vector<std::uint64_t>{kOverlay, kDocWindow};
    follower = std::make_unique<Follower>(marks, FollowWays{.world = fake.world(),
                                                            .now = [this] { return now; },
                                                            .draw =
                                                                [this](Draw d) {
                                                                  sent.push_back(Desk::word(d));
                                                                  // Hide and Clear reach only the word list, so
                                                                  // shown.back() is the last real drawing even if a
                                                                  // hide came after it.
                                                                  if (auto* s = std::get_if<Draw::Show>(&d.what))
                                                                    shown.push_back(*s);
                                                                },
                                                            .stale = [this] { sent.push_back("stale"); },
                                                            .overlay_number = [] { return kOverlay; }});
  }

  // by_text maps a paragraph's text to its marks, and order lists the paragraphs as the book has
  // them, those without marks included. The plain marks and chars stay empty, as the marks are
  // found through the paragraphs.
  void job(std::map<std::string, std::vector<ParaMark>> by_text, std::vector<std::string> order) {
    const auto generation = marks.take_generation();
    marks.place(generation, std::make_shared<Job>(Job{
                                .stem = "Book",
                                .marks = {},
                                .generation = generation,
                                .chars = 0,
                                .paras = std::make_shared<const ParaMarks>(std::move(by_text), std::move(order)),
                                .editor = Editor::LibreOffice,
                            }));
  }

  // Unlike the turns() of Desk, this runs all n turns even after "stale".
  std::vector<std::string> turns(int n) {
    sent.clear();
    for (int i = 0; i < n; ++i) {
      follower->turn();
      now += 16ms;
    }
    return sent;
  }
};

TEST(FollowParagraphs, StillSendsNothingAndAScrollRedrawsWhole) {
  const std::vector<std::string> book{"Teh cat sat.", "Nobody came.", "The end."};
  Paragraphs p(book);
  p.job({{"Teh cat sat.", {{0, 3, "#ff0000"}}}, {"Nobody came.", {{0, 6, "#00ff00"}}}}, book);
  // In this way of following, a drawing is sent whole, so the bars are given each time, even when
  // there are none.
  EXPECT_EQ(p.turns(1), (Words{"clear", "show 2 front above 31 bars 0"}));
  ASSERT_EQ(p.shown.back().marks.size(), 2U);
  EXPECT_TRUE(p.shown.back().clear);
  // Relative to the group's frame: "Teh" at its top left, "Nobody" on the next paragraph.
  EXPECT_EQ(p.shown.back().marks[0], (ColoredRect{{0, 0, 24, 16}, "#ff0000"}));
  // Six units of 8 points make 48 wide, and the paragraph at 70 less the group's 50 gives 20.
  EXPECT_EQ(p.shown.back().marks[1], (ColoredRect{{0, 20, 48, 16}, "#00ff00"}));

  EXPECT_EQ(p.turns(10), Words{}) << "nothing moved for ten turns";

  // The paragraphs move and the group stays where it is, which is what a scroll looks like from
  // the tree.
  for (const int a : p.areas) p.fake.tree->node(a).frame->y -= 16;
  EXPECT_EQ(p.turns(2), (Words{"show 2 front above 31 bars 0"})) << "a scroll is followed within two turns";
  EXPECT_TRUE(p.shown.back().clear);
  // The first paragraph is now at 34, above the group's top at 50. The mark is still sent, with a
  // negative offset.
  EXPECT_EQ(p.shown.back().marks[0].rect.y, -16);
  EXPECT_EQ(p.turns(5), Words{});
}

TEST(FollowParagraphs, AParagraphSplitInTwoShowsEachPartOfAMarkInItsOwnArea) {
  // "Nobody came to the door." shown as "Nobody came " on one page and
  // "to the door." on the next; the mark "came to" spans the break.
  Paragraphs p({"Teh cat sat.", "Nobody came ", "to the door."});
  // The mark covers units 7 to 13 of the whole paragraph. The first part holds 12 units, so it
  // takes five of them, "came ", at 7 * 8 = 56 and 40 wide. The other two, "to", start the next
  // part at 0 and are 16 wide.
  p.job({{"Nobody came to the door.", {{7, 7, "#ff0000"}}}}, {"Teh cat sat.", "Nobody came to the door."});
  p.turns(1);
  ASSERT_FALSE(p.shown.empty());
  EXPECT_EQ(p.shown.back().marks,
            (std::vector<ColoredRect>{{{56, 20, 40, 16}, "#ff0000"}, {{0, 40, 16, 16}, "#ff0000"}}));
}

TEST(FollowParagraphs, TheMarkScrolledToIsABarToo) {
  const std::vector<std::string> book{"Teh cat sat.", "Nobody came."};
  Paragraphs p(book);
  p.job({{"Teh cat sat.", {{0, 3, "#ff0000"}}}}, book);
  p.turns(1);
  // The current mark is named by its paragraph's text, offset and length, not by a position in the
  // book.
  p.marks.set_current_para(CurrentParaMark{"Teh cat sat.", 0, 3});
  // The mark is sent again together with its bar, where the single-area editor sends "show 0" and
  // the bar alone.
  EXPECT_EQ(p.turns(1), (Words{"show 1 front above 31 bars 1"}));
  EXPECT_EQ(p.turns(3), Words{});
}

TEST(FollowParagraphs, WhatLibreOfficeDrawsIsShiftedToWhereItsRootPaneStands) {
  // LibreOffice reads its root pane, and all inside it, as if it stood at the
  // window's top left; the toolkit's element holding it stands below the
  // title and menu bars. A new shift alone sends the marks again.
  const std::vector<std::string> book{"Teh cat sat."};
  Paragraphs p(book);
  // The holder starts at 44 and is 556 high, so it ends at the window's 600. The root pane inside
  // it claims to start at 0, and the difference of 44 is the shift to add.
  const int holder = p.fake.tree->add(p.window, Node{.role = "filler", .frame = ScreenRect{0, 44, 800, 556}});
  p.fake.tree->add(holder, Node{.role = "root pane", .frame = ScreenRect{0, 0, 800, 556}});
  p.job({{"Teh cat sat.", {{0, 3, "#ff0000"}}}}, book);
  p.turns(1);
  ASSERT_FALSE(p.shown.empty());
  EXPECT_EQ(p.shown.back().frame.y, 50 + 44);

  // Only the holder moves. The paragraphs and their group read the same as before, so the new
  // shift is the sole reason to draw again.
  p.fake.tree->node(holder).frame->y = 50;
  // 20 turns are 320 ms, longer than the 250 ms between readings of the windows. A single message
  // shows that the shift is applied once and not on every turn.
  EXPECT_EQ(p.turns(20), (Words{"show 1 front above 31 bars 0"})) << "within the 250 ms the windows are read in";
  EXPECT_EQ(p.shown.back().frame.y, 50 + 50);
  EXPECT_EQ(p.turns(20), Words{});
}

}  // namespace
}  // namespace qb::editor_marks
