#pragma once
// The main window's shapes: the docked sidebar, the centred popup and the
// focus badge; keeping it on top; showing and toggling it.

#include "platform/shell.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace qb::app {

class App;

inline constexpr int kWindowWidthPoints = 400;
inline constexpr int kPopupHeightLimitPoints = 680;
inline constexpr int kBadgeWidthPoints = 300;
inline constexpr int kBadgeHeightPoints = 96;
inline constexpr int kBadgeMaxHeightPoints = 220;
inline constexpr int kBadgeMarginPoints = 12;

// "interfaceMode" of ext-local.json when it is a string, else "sidebar".
std::string saved_interface_mode(const std::filesystem::path& data_folder);
// keepOnTop, true when unset.
bool keep_on_top_pref(const std::filesystem::path& data_folder);

// Geometry, in the units the window takes.
struct SidebarPlacement {
  int width = 0;  // physical inner size
  int height = 0;
  int x = 0;  // physical outer top-left
  int y = 0;
};
double popup_height_points(const std::optional<platform::Monitor>& monitor, platform::PixelSize frame);
SidebarPlacement sidebar_placement(const platform::Monitor& monitor, platform::PixelSize frame);
std::pair<int, int> badge_position(const platform::Monitor& monitor);

platform::Status apply_interface_mode(App& app, const std::string& mode);
void show_window(App& app);
// Brings the window forward for the writer to see, leaving the focus where it is.
void show_window_unfocused(App& app);
// The stored shape, keep on top and all desktops, applied again: the window
// manager forgets them whenever the window is hidden and shown. Not while the
// focus badge shows.
void reapply_window_state(App& app);
void toggle_window(App& app);
platform::Status apply_keep_on_top(App& app, bool on);
std::expected<void, std::string> set_keep_on_top(App& app, bool on);
platform::Status show_badge(App& app, bool on);
// The badge's height within its limits; a decorated window (not the badge)
// and a height that is not finite change nothing.
platform::Status fit_badge(App& app, double height_points);

}  // namespace qb::app
