// One turn of the follow loop: the editor, the document's window, where its
// text lies, whether the marks may show, and what to send.
#include "editor_marks/follow.h"

#include <pthread.h>

#include <algorithm>
#include <thread>
#include <tuple>
#include <utility>

#include "app/app.h"
#include "editor_marks/ax_input.h"
#include "editor_marks/editor_apps.h"
#include "editor_marks/follow_ways.h"
#include "editor_marks/open_editor.h"
#include "editor_marks/open_office_view.h"
#include "editor_marks/overlay.h"
#include "editor_marks/para_areas.h"

namespace qb::editor_marks {

namespace {

using namespace std::chrono_literals;

constexpr auto kTurn = 16ms;
constexpr auto kPagesEvery = 250ms;
constexpr auto kMissingFor = 2s;
constexpr auto kCharsEvery = 500ms;
constexpr auto kWindowsEvery = 250ms;
constexpr auto kOrderEvery = 250ms;

bool due(const std::optional<FollowClock::time_point>& at, FollowClock::time_point now, FollowClock::duration every) {
  return !at || now - *at > every;
}

std::int64_t pages_length(const std::vector<Page>& pages) {
  std::int64_t sum = 0;
  for (const auto& p : pages) sum += p.len;
  return sum;
}

// The editor's process that has the document's window; the first when none has.
std::optional<int> editor_process(const EditorWorld& world, const Job& job) {
  const auto pids = editor_apps(world, job.editor);
  if (pids.empty()) return std::nullopt;
  if (pids.size() >= 2) {
    for (const int pid : pids) {
      const auto app = ax::application(world.bus, pid);
      if (app && find_window(*app, job.stem)) return pid;
    }
  }
  return pids.front();
}

std::optional<Seen::Geometry> find_geometry(const Job& job, const ax::El& app) {
  const auto window = find_window(app, job.stem);
  if (!window) return std::nullopt;
  if (job.editor == Editor::OpenOffice) {
    const auto view = open_office_parts(*window);
    if (!view) return std::nullopt;
    return Seen::Geometry{*window, view->view, view->view, {}};
  }
  if (!job.paras) {
    auto view = pages(job.editor, *window);
    if (!view || view->pages.empty()) return std::nullopt;
    return Seen::Geometry{*window, view->scroll, view->content, std::move(view->pages)};
  }
  auto areas = para_areas(*window);
  if (!areas) return std::nullopt;
  return Seen::Geometry{*window, areas->group, areas->group, {}};
}

// Whether the document's window is minimised, as the window list says: its
// title among the process's hidden windows.
bool minimised(const std::vector<platform::DesktopWindow>& windows, int pid, const ax::El& window) {
  const auto title = window.text("AXTitle");
  if (!title) return false;
  return std::ranges::any_of(windows, [&](const auto& w) { return w.pid == pid && w.hidden && w.title == *title; });
}

// Every window of the process minimised or hidden.
bool application_hidden(const std::vector<platform::DesktopWindow>& windows, int pid) {
  bool any = false;
  for (const auto& w : windows) {
    if (w.pid != pid || !w.normal) continue;
    any = true;
    if (w.mapped && !w.hidden) return false;
  }
  return any;
}

std::optional<int> frontmost_process(const std::vector<platform::DesktopWindow>& windows,
                                     const std::optional<std::uint64_t>& active) {
  if (!active) return std::nullopt;
  for (const auto& w : windows) {
    if (w.id == *active) return w.pid;
  }
  return std::nullopt;
}

// LibreOffice places what it draws itself (its root pane and everything in
// it) as if the root pane stood at the window's top-left corner, without the
// title bar and the toolkit's menu bar above it. The toolkit's own element
// that holds the root pane (found from the window down: the root pane names
// another element as its parent) stands where the root pane really is.
std::optional<std::pair<double, double>> drawn_shift(const ax::El& holder, int depth = 4) {
  if (depth <= 0) return std::nullopt;
  for (const auto& child : holder.list("AXChildren")) {
    if (child.is("root pane")) {
      const auto drawn = child.frame();
      const auto real = holder.frame();
      if (!drawn || !real) return std::nullopt;
      return std::pair{real->x - drawn->x, real->y - drawn->y};
    }
    if (auto found = drawn_shift(child, depth - 1)) return found;
  }
  return std::nullopt;
}

}  // namespace

void Follower::turn() {
  auto job = marks_.wait_for_job([this] {
    if (!hidden_) ways_.draw(Draw{Draw::Hide{}});
    hidden_ = true;
  });
  if (job->generation != last_generation_) {
    seen_ = Seen{};
    ways_.draw(Draw{Draw::Clear{}});
    last_generation_ = job->generation;
  }
  act(*job, look(*job));
}

Follower::Outcome Follower::look(const Job& job) {
  const auto& world = ways_.world;
  const auto now = ways_.now();
  const auto pid = editor_process(world, job);
  if (!pid) return {Status::stale};

  // The editor lays its text out a while after opening: read the pages again
  // until they hold all of it.
  if (seen_.geometry && !seen_.geometry->pages.empty() && !job.paras &&
      pages_length(seen_.geometry->pages) < std::int64_t(job.chars) && due(seen_.pages_read_at, now, kPagesEvery)) {
    seen_.pages_read_at = now;
    if (auto view = pages(job.editor, seen_.geometry->window); view && !view->pages.empty())
      seen_.geometry = Seen::Geometry{seen_.geometry->window, view->scroll, view->content, std::move(view->pages)};
  }
  // The application's element is found by asking every program on the bus:
  // only while the window is still to be found.
  if (const auto app = seen_.geometry ? std::nullopt : ax::application(world.bus, *pid)) {
    seen_.geometry = find_geometry(job, *app);
    if (seen_.geometry && !seen_.geometry->pages.empty()) seen_.pages_read_at = now;
  }

  TurnFacts facts;
  if (seen_.geometry) {
    const auto view = seen_.geometry->view.frame();
    const auto content = seen_.geometry->view == seen_.geometry->content ? view : seen_.geometry->content.frame();
    if (view && content) {
      facts.view = *view;
      facts.content = *content;
    } else {
      seen_.geometry.reset();
    }
  }
  if (!seen_.geometry) {
    if (!seen_.missing_since) seen_.missing_since = now;
    return {now - *seen_.missing_since > kMissingFor ? Status::stale : Status::hide};
  }
  seen_.missing_since.reset();
  const auto& geometry = *seen_.geometry;

  // The editor's text changed since the marks were placed in it.
  if (!job.paras && !geometry.pages.empty() && due(seen_.chars_checked_at, now, kCharsEvery)) {
    seen_.chars_checked_at = now;
    const auto count = geometry.pages.front().el.number("AXNumberOfCharacters");
    if (!count || *count != std::int64_t(job.chars)) return {Status::stale};
  }

  // Which windows are where: read again every 250 ms, and at once when
  // another window became the active one.
  const auto active = world.desktop->active_window();
  if (due(seen_.window_checked_at, now, kWindowsEvery) || active != seen_.active_seen) {
    seen_.window_checked_at = now;
    seen_.active_seen = active;
    const auto windows = world.desktop->windows();
    const auto front_pid = world.desktop->keeps_active_window() ? frontmost_process(windows, active) : pid;
    const bool ours_or_editor = front_pid && (*front_pid == *pid || *front_pid == world.own_pid);
    seen_.visible = ours_or_editor && !application_hidden(windows, *pid) && !minimised(windows, *pid, geometry.window);
    seen_.editor_in_front = front_pid == pid;
    const auto listed = ax::windows_of(*world.desktop, *pid);
    seen_.window_number = window_number(world, *pid, geometry.window);
    const auto shift_before = std::pair{seen_.shift_x, seen_.shift_y};
    seen_.shift_x = seen_.shift_y = 0;
    if (job.editor == Editor::LibreOffice || job.editor == Editor::OpenOffice) {
      if (const auto shift = drawn_shift(geometry.window)) {
        std::tie(seen_.shift_x, seen_.shift_y) = *shift;
      } else if (seen_.window_number) {
        for (const auto& w : windows) {
          if (w.id != *seen_.window_number || w.client.width <= 0) continue;
          seen_.shift_x = w.client.x - w.frame.x;
          seen_.shift_y = w.client.y - w.frame.y;
        }
      }
    }
    // The shift is added after the marks are placed, so a new one alone must
    // still send them again (a window restored reads its old place at first).
    if (std::pair{seen_.shift_x, seen_.shift_y} != shift_before) seen_.last.front.reset();
    seen_.document_in_front = (listed.empty() && !seen_.window_number) ||
                              (seen_.window_number && !listed.empty() && listed.front().number == *seen_.window_number);
  }
  if (!seen_.visible) {
    seen_.last.front.reset();
    return {Status::hide};
  }
  facts.front = seen_.editor_in_front && seen_.document_in_front;
  facts.number = seen_.window_number;

  // Another window over the document's covers the marks: order the overlay again.
  const auto overlay = ways_.overlay_number();
  if (!facts.number || overlay == 0) {
    facts.reorder = false;
  } else if (due(seen_.order_checked_at, now, kOrderEvery)) {
    seen_.order_checked_at = now;
    const auto stack = world.desktop->stacking();
    const auto doc_at = std::ranges::find(stack, *facts.number);
    const auto overlay_at = std::ranges::find(stack, overlay);
    facts.reorder = overlay_at == stack.end() ? seen_.last.front.has_value() : doc_at < overlay_at;
  }

  if (job.editor == Editor::OpenOffice) return {Status::none};  // read off the screen: not built here
  if (job.paras) return paragraph_areas(seen_, job, facts, now, marks_.current_para());
  return fill(seen_, job, facts, now, marks_.current());
}

void Follower::act(const Job& job, Outcome outcome) {
  switch (outcome.status) {
    case Status::show:
      outcome.show.above = seen_.window_number;
      for (auto* r : {&outcome.show.frame, &outcome.show.area}) {
        r->x += seen_.shift_x;
        r->y += seen_.shift_y;
      }
      ways_.draw(Draw{std::move(outcome.show)});
      hidden_ = false;
      break;
    case Status::hide:
      ways_.draw(Draw{Draw::Hide{}});
      hidden_ = true;
      // Whatever hid the marks, the next turn that may show them sends a Show.
      seen_.last.front.reset();
      break;
    case Status::resize:
      ways_.draw(Draw{Draw::Clear{}});
      hidden_ = false;
      break;
    case Status::none: break;
    case Status::stale:
      marks_.drop_if_current(job.generation);
      ways_.draw(Draw{Draw::Hide{}});
      ways_.stale();
      hidden_ = true;
      break;
  }
}

void follow(app::App& app) {
  // Named, so its share of a core can be read off /proc/<pid>/task.
  pthread_setname_np(pthread_self(), "marks-follow");
  Follower follower(app.state().marks, FollowWays{
                                           .world = system_world(),
                                           .now = FollowClock::now,
                                           .draw = draw,
                                           .stale = [&app] { app.emit("editor-marks-stale", nullptr); },
                                           .overlay_number = [] { return overlay_number().load(); },
                                       });
  for (;;) {
    follower.turn();
    std::this_thread::sleep_for(kTurn);
  }
}

}  // namespace qb::editor_marks
