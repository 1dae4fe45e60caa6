// Sidebar, popup and badge geometry over the shell's main window.
#include "app/window_presentation.h"

#include "app/app.h"
#include "app/area_text.h"
#include "app/prefs.h"
#include "util/read_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace qb::app {
namespace {

using platform::MainWindow;
using platform::Monitor;
using platform::PixelSize;
using platform::Status;

// Shapes the main window as a sidebar, a popup or a small badge, and keeps it on top when the
// preference says so. The mode and the preference are read from the data folder each time they are
// reapplied, so the saved files decide, not a copy in memory. Sizes start as points and are scaled
// to physical pixels where they meet a monitor's work area. An undecorated window is what marks
// the badge: the other functions test for that before they resize anything.
int physical(double points, double scale) { return static_cast<int>(std::lround(points * scale)); }

std::expected<PixelSize, std::string> frame_of(MainWindow& window) {
  auto outer = window.outer_size();
  if (!outer) return std::unexpected(outer.error());
  auto inner = window.inner_size();
  if (!inner) return std::unexpected(inner.error());
  // What the borders and title bar add around the content. It is held at zero or more, since the
  // callers subtract it from the work area.
  return PixelSize{std::max(0, outer->width - inner->width), std::max(0, outer->height - inner->height)};
}

}  // namespace

std::string saved_interface_mode(const std::filesystem::path& data_folder) {
  const auto text = util::read_text_file(data_folder / "ext-local.json");
  if (!text) return "sidebar";
  // Only the one value is decoded: the area may hold thousands of documents'
  // records, which as one parsed object would take ten times their size.
  const auto members = area_members(*text);
  if (!members) return "sidebar";
  nlohmann::json mode;
  for (const auto& member : *members)  // a key written twice: the later counts
    if (member.key == "interfaceMode") mode = nlohmann::json::parse(member.value, nullptr, false);
  // A missing key leaves null, and a value that doesn't parse is marked discarded instead of
  // throwing; neither is a string, so both give the sidebar.
  return mode.is_string() ? mode.get<std::string>() : "sidebar";
}

bool keep_on_top_pref(const std::filesystem::path& data_folder) {
  return pref(data_folder, pref_key::kKeepOnTop).value_or(true);
}

double popup_height_points(const std::optional<Monitor>& monitor, PixelSize frame) {
  if (!monitor) return kPopupHeightLimitPoints;
  // The work area is in physical pixels, so the frame comes off before the division: 1600 high
  // with a frame of 40 at scale 2 leaves 780 points, which the limit may lower further.
  const double free = std::max(0, monitor->work_area.height - frame.height);
  return std::min<double>(free / monitor->scale, kPopupHeightLimitPoints);
}

// Fills the work area's height at its right edge. The sizes are for the content, so the frame is
// taken off separately: an area at x 1920, 1920 wide, with a content width of 400 and a frame of
// 10, gives x 3430.
SidebarPlacement sidebar_placement(const Monitor& monitor, PixelSize frame) {
  const auto& area = monitor.work_area;
  const int width = physical(kWindowWidthPoints, monitor.scale);
  return SidebarPlacement{
      .width = width,
      .height = std::max(0, area.height - frame.height),
      .x = area.x + area.width - width - frame.width,
      .y = area.y,
  };
}

std::pair<int, int> badge_position(const Monitor& monitor) {
  const auto& area = monitor.work_area;
  const int width = physical(kBadgeWidthPoints, monitor.scale);
  const int margin = physical(kBadgeMarginPoints, monitor.scale);
  return {area.x + area.width - width - margin, area.y + margin};
}

Status apply_interface_mode(App& app, const std::string& mode) {
  MainWindow* window = app.shell().main_window();
  if (window == nullptr) return {};
  auto monitor = window->monitor();
  if (!monitor) return std::unexpected(monitor.error());
  auto frame = frame_of(*window);
  if (!frame) return std::unexpected(frame.error());

  // Every mode other than "popup" is treated as the sidebar.
  if (mode == "popup") {
    if (auto s = window->set_on_all_workspaces(false); !s) return s;
    if (auto s = window->set_inner_size_points(kWindowWidthPoints, popup_height_points(*monitor, *frame)); !s) return s;
    return window->center();
  }
  // With no monitor known, the window keeps its size and place but still goes on all workspaces.
  if (*monitor) {
    const auto place = sidebar_placement(**monitor, *frame);
    if (auto s = window->set_inner_size_physical(place.width, place.height); !s) return s;
    if (auto s = window->set_outer_position_physical(place.x, place.y); !s) return s;
  }
  return window->set_on_all_workspaces(true);
}

void show_window(App& app) {
  MainWindow* window = app.shell().main_window();
  if (window == nullptr) return;
  (void)window->show_and_focus();
  reapply_window_state(app);
}

void reapply_window_state(App& app) {
  MainWindow* window = app.shell().main_window();
  // While the badge shows, the window has no decorations and must keep its small shape, so nothing
  // is reapplied. If the state can't be read, the window counts as decorated.
  if (window == nullptr || !window->is_decorated().value_or(true)) return;
  (void)apply_interface_mode(app, saved_interface_mode(app.state().dir()));
  (void)apply_keep_on_top(app, keep_on_top_pref(app.state().dir()));
}

void show_window_unfocused(App& app) {
  MainWindow* window = app.shell().main_window();
  if (window == nullptr) return;
  (void)window->show_without_focus();
  reapply_window_state(app);
}

void toggle_window(App& app) {
  MainWindow* window = app.shell().main_window();
  if (window == nullptr) return;
  const bool visible = window->is_visible().value_or(false);
  const bool focused = window->is_focused().value_or(false);
  // A window that is visible but lacks the focus is brought forward, not hidden; a state that
  // can't be read counts as no, which also shows it.
  if (visible && focused)
    (void)window->hide();
  else
    show_window(app);
}

Status apply_keep_on_top(App& app, bool on) {
  // The window goes first: if it refuses, the tray's check mark stays as it was. Without a window
  // the mark is still set.
  if (MainWindow* window = app.shell().main_window())
    if (auto s = window->set_always_on_top(on); !s) return s;
  auto& item = app.state().keep_on_top_item;
  std::lock_guard hold(item.lock);
  if (item.value) return item.value->set_checked(on);
  return {};
}

std::expected<void, std::string> set_keep_on_top(App& app, bool on) {
  // Saved before it is applied, because reapply_window_state reads the preference back. A failed
  // save changes neither window nor tray, and the event goes out only after both steps succeed.
  if (auto saved = set_pref(app.state().dir(), pref_key::kKeepOnTop, on); !saved) return saved;
  if (auto applied = apply_keep_on_top(app, on); !applied) return applied;
  app.emit("keep-on-top-changed", on);
  return {};
}

Status show_badge(App& app, bool on) {
  MainWindow* window = app.shell().main_window();
  if (window == nullptr) return {};
  if (!on) {
    // Decorations return first, so that the frame is measured with them on and the sidebar or
    // popup size allows for it.
    if (auto s = window->set_decorations(true); !s) return s;
    if (auto s = apply_interface_mode(app, saved_interface_mode(app.state().dir())); !s) return s;
    if (auto s = apply_keep_on_top(app, keep_on_top_pref(app.state().dir())); !s) return s;
    return window->show_and_focus();
  }
  // From here on reapply_window_state leaves the window alone. A later step that fails returns at
  // once, with the earlier ones still in effect.
  if (auto s = window->set_decorations(false); !s) return s;
  if (auto s = window->set_always_on_top(true); !s) return s;
  if (auto s = window->set_on_all_workspaces(true); !s) return s;
  auto monitor = window->monitor();
  if (!monitor) return std::unexpected(monitor.error());
  if (auto s = window->set_inner_size_points(kBadgeWidthPoints, kBadgeHeightPoints); !s) return s;
  if (*monitor) {
    const auto [x, y] = badge_position(**monitor);
    if (auto s = window->set_outer_position_physical(x, y); !s) return s;
  }
  return window->show_and_focus();
}

Status fit_badge(App& app, double height_points) {
  MainWindow* window = app.shell().main_window();
  // Clamping would let a NaN through, so heights that aren't finite are dropped here.
  if (window == nullptr || !std::isfinite(height_points)) return {};
  auto decorated = window->is_decorated();
  if (!decorated) return std::unexpected(decorated.error());
  // A height that arrives after the badge has closed must not shrink the full window.
  if (*decorated) return {};
  const double height = std::clamp<double>(height_points, kBadgeHeightPoints, kBadgeMaxHeightPoints);
  return window->set_inner_size_points(kBadgeWidthPoints, height);
}

}  // namespace qb::app
