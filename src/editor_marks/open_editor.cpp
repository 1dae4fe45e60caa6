// The editor and window of a document.
#include "editor_marks/open_editor.h"

#include <cmath>

#include "editor_marks/ax_input.h"
#include "editor_marks/editor_apps.h"
#include "editor_marks/pages.h"

namespace qb::editor_marks {

namespace {

// Goes from a document's path to the process and window that show it, then works on that window.
// open_editor tries each candidate editor's running processes and lets find_window pick a window
// by title; the pid and window it returns are what window_number, raise and wake take.
// window_number matches the window to the window system's list by title or frame, raise by frame
// alone. wake needs that number to activate a window whose text has not shown.
constexpr double kSameFrame = 2.0;
constexpr auto kWakeStep = std::chrono::milliseconds(250);
// At 250 ms a round this is about one second of waiting before the front is taken; the eight
// rounds in front add up to about two more.
constexpr int kRoundsBehind = 4;
constexpr int kRoundsInFront = 8;

// Height is not compared, so frames that differ in height alone still match. The limit itself is
// outside: x at 100 and 101.5 match, 100 and 102 do not.
bool near(const platform::ScreenRect& a, const platform::ScreenRect& b) {
  return std::abs(a.x - b.x) < kSameFrame && std::abs(a.y - b.y) < kSameFrame &&
         std::abs(a.width - b.width) < kSameFrame;
}

bool shows_text(Editor editor, const ax::El& window) {
  const auto view = pages(editor, window);
  return view && !view->pages.empty();
}

bool rounds_show_text(const EditorWorld& world, Editor editor, const ax::El& window, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    world.sleep(kWakeStep);
    if (shows_text(editor, window)) return true;
  }
  return false;
}

}  // namespace

std::optional<ax::El> find_window(const ax::El& app, std::string_view stem) {
  const auto windows = app.list("AXWindows");
  std::vector<TitleMatch> matches;
  matches.reserve(windows.size());
  for (const auto& w : windows) matches.push_back(title_match(w.text("AXTitle").value_or(""), stem));
  // The kind of match is the outer loop, so an exact title on the last window beats a prefix match
  // on the first.
  for (const auto wanted : {TitleMatch::exact, TitleMatch::file_name, TitleMatch::prefix}) {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (matches[i] == wanted) return windows[i];
    }
  }
  return std::nullopt;
}

std::expected<Opened, std::string> open_editor(const EditorWorld& world, std::string_view path) {
  const auto editors = candidates(path);
  if (editors.empty()) return std::unexpected("not-marked");
  const auto stem = stem_of(path);
  bool running = false;
  for (const auto editor : editors) {
    for (const int pid : editor_apps(world, editor)) {
      // Set before the element is asked for, so a process that gives no application element still
      // makes the outcome "not-open".
      running = true;
      const auto app = ax::application(world.bus, pid);
      if (!app) continue;
      if (auto window = find_window(*app, stem)) return Opened{pid, *app, editor, *window};
    }
  }
  return std::unexpected(running ? "not-open" : "not-running");
}

std::optional<std::uint64_t> window_number(const EditorWorld& world, int pid, const ax::El& window) {
  const auto listed = ax::windows_of(*world.desktop, pid);
  // The frame is only the fallback, for a title that is missing or that no window on screen
  // carries. Of several windows with the same title, the first listed is taken.
  if (const auto title = window.text("AXTitle")) {
    for (const auto& w : world.desktop->windows()) {
      const bool on_screen = w.mapped && !w.hidden && w.normal;
      if (w.pid == pid && on_screen && w.title == *title && w.id != 0) return w.id;
    }
  }
  const auto frame = window.frame();
  if (!frame) return std::nullopt;
  for (const auto& entry : listed) {
    if (near(entry.bounds, *frame)) return entry.number;
  }
  return std::nullopt;
}

void raise(const EditorWorld& world, int pid, const ax::El& window) {
  const auto frame = window.frame();
  if (!frame) return;
  const auto listed = ax::windows_of(*world.desktop, pid);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (!near(listed[i].bounds, *frame)) continue;
    if (i > 0) world.desktop->raise(listed[i].number, listed.front().number);
    return;
  }
}

bool wake(const EditorWorld& world, Editor editor, int pid, const ax::El& window) {
  if (shows_text(editor, window)) return true;
  if (rounds_show_text(world, editor, window, kRoundsBehind)) return true;
  // The front is taken only when there is a view with an empty page list. Without a view this
  // gives up and leaves the user's focus alone.
  if (!pages(editor, window)) return false;
  const auto number = window_number(world, pid, window);
  if (!number) return false;
  // This and the next answer must be read before activate, which changes them both.
  const auto was_active = world.desktop->active_window();
  const bool ours_in_front = ax::active_is(*world.desktop, world.own_pid);
  world.desktop->activate(*number);
  const bool awake = rounds_show_text(world, editor, window, kRoundsInFront);
  if (ours_in_front && was_active) world.desktop->activate(*was_active);
  return awake;
}

}  // namespace qb::editor_marks
