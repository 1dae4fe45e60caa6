// The switcher waits as an editor that is just starting needs: up to 15 s for
// the document's window, then a moment for it to finish opening.
#include "editor/window_switcher.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <thread>

#include "editor_marks/editors.h"

namespace qb::editor {
namespace {

using namespace std::chrono_literals;
using editor_marks::TitleMatch;
using platform::DesktopWindow;
using platform::ScreenRect;

// switch_window checks its arguments, waits for the document's window, brings it to the front and
// then either fills the work area or restores the old frame. Nothing is remembered between calls:
// the text enter returns as `how` has to come back as the fourth argument of the leaving call,
// where old_frame reads it. The constants here set the pace of the waiting, which all goes through
// the world's sleep.
constexpr int kWindowLooks = 60;
constexpr auto kLookApart = 250ms;
constexpr auto kSettle = 400ms;
// Twelve looks 250 ms apart give the window up to 3 s to become the active one.
constexpr int kFrontLooks = 12;
constexpr auto kBeforeMove = 300ms;

// The best titled window for the stem, front-most among equals.
std::optional<DesktopWindow> titled_window(platform::Desktop& desktop, const std::string& stem) {
  std::optional<DesktopWindow> best;
  auto best_match = TitleMatch::none;
  for (auto& window : desktop.windows()) {
    if (!window.normal) continue;
    const auto match = editor_marks::title_match(window.title, stem);
    // A smaller TitleMatch is a better match. Starting from none keeps unmatched windows out, and
    // the strict comparison keeps the earlier of two equal matches.
    if (match < best_match) {
      best_match = match;
      best = std::move(window);
    }
  }
  return best;
}

std::optional<DesktopWindow> wait_for_window(const SwitcherWorld& world, const std::string& stem) {
  for (int look = 0; look < kWindowLooks; ++look) {
    if (auto found = titled_window(*world.desktop, stem)) {
      world.sleep(kSettle);
      // The windows are read again after the pause, because the frame and the full-screen or
      // maximised state may have changed while the document opened. If the id is no longer listed,
      // the earlier copy is returned.
      for (auto& window : world.desktop->windows())
        if (window.id == found->id) return std::move(window);
      return found;
    }
    world.sleep(kLookApart);
  }
  return std::nullopt;
}

void bring_to_front(const SwitcherWorld& world, std::uint64_t window) {
  world.desktop->activate(window);
  // Running out of looks is not reported; the caller goes on to move the window either way.
  for (int look = 0; look < kFrontLooks && world.desktop->active_window() != window; ++look) world.sleep(kLookApart);
}

ScreenRect rounded(ScreenRect r) {
  return {std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height)};
}

FocusAnswer enter(const SwitcherWorld& world, const DesktopWindow& window) {
  if (window.fullscreen || window.maximised) return {};
  const ScreenRect old = rounded(window.frame);
  world.sleep(kBeforeMove);
  // The centre of the window picks the monitor: a frame at x 100 with width 800 asks for the work
  // area around x 500.
  const auto area =
      world.desktop->work_area(window.frame.x + window.frame.width / 2, window.frame.y + window.frame.height / 2);
  if (!area) return {.error = "couldn't find the screen its window is on."};
  if (!world.desktop->move_resize(window.id, rounded(*area))) return {.error = "couldn't move its window."};
  // The order left, top, width, height must match what old_frame reads by position. The frame was
  // copied before the move, so it is the one to go back to.
  const nlohmann::json how = {
      {"frame", {std::lround(old.x), std::lround(old.y), std::lround(old.width), std::lround(old.height)}},
      {"hid", ""}};
  return {.how = how.dump()};
}

// The old frame in a how-to-undo text, when it holds four numbers.
std::optional<ScreenRect> old_frame(const std::string& how) {
  // With exceptions turned off, malformed text parses to a discarded value, which is not an object
  // and so gives none.
  const auto parsed = nlohmann::json::parse(how, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto frame = parsed.find("frame");
  if (frame == parsed.end() || !frame->is_array() || frame->size() != 4) return std::nullopt;
  for (const auto& value : *frame)
    if (!value.is_number()) return std::nullopt;
  return ScreenRect{(*frame)[0].get<double>(), (*frame)[1].get<double>(), (*frame)[2].get<double>(),
                    (*frame)[3].get<double>()};
}

}  // namespace

SwitcherWorld system_switcher_world() {
  return {.desktop = platform::session_desktop(),
          .sleep = [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }};
}

FocusAnswer switch_window(const SwitcherWorld& world, const std::vector<std::string>& args) {
  if (args.size() < 3) return {.error = "the switcher was asked without a document."};
  const bool entering = args[0] == "enter";
  std::optional<ScreenRect> back;
  if (!entering) {
    // Nothing to set back: the window is left as it is.
    back = args.size() > 3 ? old_frame(args[3]) : std::nullopt;
    // This return comes before the desktop check and the window search, so leaving with nothing to
    // undo costs no wait and succeeds even without a desktop.
    if (!back) return {};
  }
  if (!world.desktop) return {.error = "there is no desktop whose windows it could switch."};
  const auto window = wait_for_window(world, editor_marks::stem_of(args[2]));
  if (!window) return {.error = "no-window"};
  bring_to_front(world, window->id);
  if (entering) return enter(world, *window);
  world.sleep(kBeforeMove);
  if (!world.desktop->move_resize(window->id, *back)) return {.error = "couldn't move its window back."};
  return {};
}

}  // namespace qb::editor
