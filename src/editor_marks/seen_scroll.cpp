// Screen-guided scrolling: set-up, then passes of reading, looking and scrolling.
#include "editor_marks/seen_scroll.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "editor_marks/ax_input.h"
#include "editor_marks/open_editor.h"
#include "seen/find.h"
#include "seen/read.h"

namespace qb::editor_marks {

namespace {

using namespace std::chrono_literals;
using Time = std::chrono::steady_clock::time_point;

constexpr int kPasses = 8;
constexpr double kFirstPage = 12'000;
constexpr double kUnitsPerStep = 250;  // one line step of the scroll bar, about
constexpr int kMostFineSteps = 400;
constexpr double kPointsPerStep = 20;
constexpr int kMostPlacingSteps = 60;
constexpr double kTopMargin = 8;
constexpr double kPlacedAt = 0.6;  // of the view's height, for the words' first line
constexpr std::uint16_t kPageDown = 121;
constexpr std::uint16_t kPageUp = 116;
constexpr auto kPagePoll = 5ms;
constexpr auto kPageMoves = 400ms;
constexpr auto kMostPaging = 10s;
constexpr auto kSettlePoll = 20ms;
constexpr auto kSettleQuiet = 120ms;
constexpr auto kMostSettling = 8s;
constexpr auto kActivatePoll = 20ms;
constexpr auto kActivates = 400ms;

std::int64_t rounded(double v) { return std::int64_t(std::lround(v)); }

// The scroll bar, its values taken from its own minimum.
struct Bar {
  ax::El el;
  double minimum = 0;

  std::optional<double> raw() const {
    const auto v = el.number("AXValue");
    return v ? std::optional<double>(double(*v)) : std::nullopt;
  }
  double value() const { return raw().value_or(minimum) - minimum; }
  void step(bool down, std::int64_t times) const {
    for (std::int64_t i = 0; i < times; ++i) el.perform(down ? "AXIncrement" : "AXDecrement");
  }
};

// Waits until the bar's value has stood still for a while, or gives up.
void settle(const SeenScrollWays& ways, const Bar& bar) {
  const Time start = ways.now();
  auto last = bar.raw();
  Time quiet_since = start;
  while (ways.now() - start < kMostSettling) {
    ways.world.sleep(kSettlePoll);
    const auto v = bar.raw();
    if (v != last) {
      last = v;
      quiet_since = ways.now();
    } else if (ways.now() - quiet_since >= kSettleQuiet) {
      return;
    }
  }
}

// The editor's window in front for the page keys. The front goes back to
// this program's window at the end, when this program had it and the
// editor's window still has it.
class Front {
 public:
  explicit Front(const EditorWorld& world) : world_(world) {}
  Front(const Front&) = delete;
  Front& operator=(const Front&) = delete;
  ~Front() {
    if (taken_ && given_back_ && world_.desktop->active_window() == taken_) world_.desktop->activate(*given_back_);
  }

  // Whether the window is the active one, activating it the first time only
  // (waiting a little for the window manager): once the writer has put
  // another window in front, it is left there.
  bool take(const SeenScrollWays& ways, std::uint64_t window) {
    auto& desktop = *world_.desktop;
    if (desktop.active_window() == window) return true;
    if (taken_) return false;
    if (ax::active_is(desktop, world_.own_pid)) given_back_ = desktop.active_window();
    taken_ = window;
    desktop.activate(window);
    const Time start = ways.now();
    while (desktop.active_window() != window) {
      if (ways.now() - start >= kActivates) return false;
      ways.world.sleep(kActivatePoll);
    }
    return true;
  }
  bool taken() const { return taken_.has_value(); }

 private:
  const EditorWorld& world_;
  std::optional<std::uint64_t> taken_;
  std::optional<std::uint64_t> given_back_;
};

// The scroll's state from one pass to the next.
struct Course {
  double most = 1;   // the bar's range
  double total = 0;  // the book's length in text units
  double rate = 0;   // scroll units per text unit
  double page = kFirstPage;
  bool paging = true;
  std::optional<double> last_estimate, last_value;
  int pages_sent = 0;
};

// Pages towards the target while more than most of a page away; the
// editor's window is made the active one first, since keys reach only that.
void page_towards(const SeenScrollWays& ways, const Bar& bar, Course& course, Front& front, std::uint64_t window,
                  int pid, double target, bool down) {
  const Time start = ways.now();
  while (course.paging && ways.now() - start < kMostPaging) {
    const double noted = bar.value();
    if ((down ? target - noted : noted - target) <= 0.8 * course.page) return;
    if (!front.take(ways, window) ||
        !ax::key_with(*ways.world.desktop, pid, down ? kPageDown : kPageUp, false, false)) {
      course.paging = false;
      return;
    }
    ++course.pages_sent;
    const Time sent = ways.now();
    double now_at = bar.value();
    while (now_at == noted && ways.now() - sent < kPageMoves) {
      ways.world.sleep(kPagePoll);
      now_at = bar.value();
    }
    if (now_at == noted) {
      course.paging = false;
      return;
    }
    course.page = std::abs(now_at - noted);
  }
}

// Where the view stands in the book, in text units, by the paragraphs the
// words on screen belong to; none when the wanted paragraph is among them.
struct Estimate {
  bool on_screen = false;
  double offset = 0;
};

Estimate estimate(const ParaMarks& book, const std::vector<std::string>& keys, std::size_t wanted, double value,
                  const Course& course) {
  auto hits = book.paragraphs_of(keys);
  if (hits.size() < 3) return {false, value / course.most * course.total};
  std::ranges::sort(hits);
  const double last = double(hits.size() - 1);
  const auto at = [&](double share) { return hits[std::size_t(rounded(last * share))]; };
  if (at(0.1) <= wanted && wanted <= at(0.9)) return {true, 0};
  return {false, double(book.starts()[at(0.5)])};
}

// Where the window system puts the window's own area inside its frame:
// this editor places its elements as if its window had no frame, so the
// screen shows them that far off their frames on the bus.
platform::ScreenRect on_screen(const EditorWorld& world, std::uint64_t window, platform::ScreenRect r) {
  for (const auto& w : world.desktop->windows()) {
    if (w.id != window || w.client.width <= 0) continue;
    r.x += w.client.x - w.frame.x;
    r.y += w.client.y - w.frame.y;
  }
  return r;
}

std::string ended(std::string_view outcome, int passes, const Course& course, const Front& front) {
  std::string line = fmt::format("seen scroll: {} after {} pass{}", outcome, passes, passes == 1 ? "" : "es");
  if (course.pages_sent > 0) line += fmt::format(", {} page keys", course.pages_sent);
  if (!course.paging) line += ", paging off";
  // X11 delivers keys to the focused window only, not to a process.
  if (front.taken()) line += ", the editor's window activated for its page keys";
  return line;
}

}  // namespace

std::optional<std::string> seen_scroll(const SeenScrollWays& ways, const SeenScrollShared& shared,
                                       std::string_view path, std::int64_t n, const std::string& text, std::int64_t at,
                                       std::int64_t len) {
  const auto& world = ways.world;
  if (!world.desktop) return "screen-recording";
  const auto opened = open_editor(world, path);
  if (!opened) return opened.error();
  const auto book = shared.book.get();
  if (!book) return "not-marked";
  if (n < 0 || std::size_t(n) >= book->paras().size() || book->paras()[std::size_t(n)] != text) return "changed";
  const auto wanted_para = std::size_t(n);
  if (at < 0 || len < 0) return "not found";
  shared.marks.set_current_para(CurrentParaMark{text, std::uint64_t(at), std::uint64_t(len)});
  const auto want = seen::want(text, at, len);
  if (!want) return "not found";

  const auto parts = open_office_parts(opened->window);
  const auto window_frame = opened->window.frame();
  if (!parts || !window_frame) return "view";
  const auto window = window_number(world, opened->pid, opened->window);
  if (!window) return "view";
  raise(world, opened->pid, opened->window);

  const Bar bar{parts->bar, double(parts->bar.number("AXMinValue").value_or(0))};
  Course course;
  if (const auto most = parts->bar.number("AXMaxValue")) course.most = std::max(1.0, double(*most) - bar.minimum);
  course.total = double(book->starts().back());
  course.rate = course.most / std::max(1.0, course.total);
  Front front(world);

  for (int pass = 1; pass <= kPasses; ++pass) {
    const auto on_bus = parts->view.frame();
    if (!on_bus) return "view";
    const ViewKey key{bar.el.number("AXValue").value_or(-1), rounded(on_bus->y), rounded(window_frame->x),
                      rounded(window_frame->y)};
    const auto view = on_screen(world, *window, *on_bus);
    auto words = shared.last.words_for(key);
    if (!words) {
      auto read = ways.read(*window, on_screen(world, *window, *window_frame), view);
      if (!read) {
        ways.log(ended(read.error(), pass, course, front));
        return read.error();
      }
      shared.last.store(key, *read);
      words = std::move(*read);
    }
    std::vector<std::string> keys;
    keys.reserve(words->size());
    for (const auto& w : *words) keys.push_back(w.key);

    if (const auto run = seen::find(keys, *want)) {
      const auto line = seen::boxes(*words, run->first, run->end).front();
      const double bottom = view.y + view.height - view.height / 8;
      if (line.y >= view.y + kTopMargin && line.y + line.height <= bottom) {
        ways.log(ended("in view", pass, course, front));
        return std::nullopt;
      }
      const auto steps = rounded((line.y + line.height / 2 - (view.y + kPlacedAt * view.height)) / kPointsPerStep);
      bar.step(steps > 0, std::min<std::int64_t>(std::abs(steps), kMostPlacingSteps));
      settle(ways, bar);
      ways.log(ended(fmt::format("found, placed by {} steps", steps), pass, course, front));
      return std::nullopt;
    }

    const double value = bar.value();
    const auto guess = estimate(*book, keys, wanted_para, value, course);
    if (guess.on_screen) {
      ways.log(ended("its paragraph in view", pass, course, front));
      return std::nullopt;
    }
    if (course.last_estimate) {
      const double moved = guess.offset - *course.last_estimate;
      const double r = (value - *course.last_value) / moved;
      if (r > 0 && std::abs(moved) > 1) course.rate = r;
    }
    const double target =
        std::clamp((double(book->starts()[wanted_para]) - guess.offset) * course.rate + value, 0.0, course.most);
    const bool down = value < target;
    ways.log(fmt::format("seen scroll: pass {}: at {:.0f} of {:.0f}, reading {:.0f} of {:.0f}, going to {:.0f}", pass,
                         value, course.most, guess.offset, course.total, target));

    if (std::abs(target - value) > course.page && course.paging && open_office_alone(opened->app)) {
      page_towards(ways, bar, course, front, *window, opened->pid, target, down);
    }
    const double now_at = bar.value();
    const double distance = down ? target - now_at : now_at - target;
    bar.step(down, std::clamp<std::int64_t>(rounded(distance / kUnitsPerStep), 1, kMostFineSteps));
    settle(ways, bar);
    course.last_estimate = guess.offset;
    course.last_value = value;
  }
  ways.log(ended("not found", kPasses, course, front));
  return "not found";
}

std::optional<std::string> seen_scroll(app::App& app, std::string_view path, std::int64_t n, const std::string& text,
                                       std::int64_t at, std::int64_t len) {
  auto& state = app.state();
  const auto& given = state.marks.ways();
  SeenScrollWays ways{
      .world = given ? given->world() : system_world(),
      .read = [](std::uint64_t window, platform::ScreenRect frame,
                 platform::ScreenRect view) { return seen::read(seen::screen_eyes(), window, frame, view); },
      .now = [] { return std::chrono::steady_clock::now(); },
      .log = [&app](const std::string& line) { app.log(line); },
  };
  ways.world.libreoffice_as_openoffice = app.settings().libreoffice_as_openoffice;
  return seen_scroll(ways, SeenScrollShared{state.book, state.marks, state.last_seen}, path, n, text, at, len);
}

}  // namespace qb::editor_marks
