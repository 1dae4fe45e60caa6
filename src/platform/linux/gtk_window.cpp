// GTK works in application pixels; the interface speaks physical pixels, so
// sizes and places are converted with the monitor's scale factor.
#include "platform/linux/gtk_window.h"

#include "platform/linux/main_thread.h"

#include <cmath>

namespace qb::platform::gtk {

// Public methods run their GTK calls inside call_on_main and hand its result back, while
// find_monitor and scale touch GTK directly and so are called only from those wrapped bodies.
// Getters multiply by the scale factor and the physical setters divide by it;
// set_inner_size_points and center stay in GTK's own units. Both size setters record what they
// asked for, and center reads that record, so a new size should be set before centring. The
// monitor is the window's own if it has one, else the primary, else the first listed, else null.
GdkMonitor* GtkMainWindow::find_monitor() const {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  if (display == nullptr) return nullptr;
  if (GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_)))
    if (GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdk_window)) return monitor;
  if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
  return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

// The floor of 1 keeps the divisions in the physical setters from ever dividing by zero.
int GtkMainWindow::scale() const { return std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(window_))); }

Status GtkMainWindow::show_and_focus() {
  return call_on_main([this]() -> Status {
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_present(window_);
    return {};
  });
}

Status GtkMainWindow::show_without_focus() {
  return call_on_main([this]() -> Status {
    GtkWidget* widget = GTK_WIDGET(window_);
    if (!gtk_widget_get_visible(widget)) {
      // Mapped with a user time of 0, which tells the window manager not to focus it.
      gtk_window_set_focus_on_map(window_, FALSE);
      gtk_widget_show(widget);
      // Restored at once, so that a later show_and_focus on a hidden window can take the focus
      // when it maps.
      gtk_window_set_focus_on_map(window_, TRUE);
    }
    // A minimized window still counts as visible to GTK, so the branch above skips it and it has
    // to be restored here. Raising the GdkWindow then lifts it without the focus request that
    // gtk_window_present makes.
    gtk_window_deiconify(window_);
    if (GdkWindow* gdk_window = gtk_widget_get_window(widget)) gdk_window_raise(gdk_window);
    return {};
  });
}

Status GtkMainWindow::hide() {
  return call_on_main([this]() -> Status {
    gtk_widget_hide(GTK_WIDGET(window_));
    return {};
  });
}

std::expected<bool, std::string> GtkMainWindow::is_visible() {
  return call_on_main(
      [this]() -> std::expected<bool, std::string> { return gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE; });
}

std::expected<bool, std::string> GtkMainWindow::is_focused() {
  return call_on_main([this]() -> std::expected<bool, std::string> { return gtk_window_is_active(window_) != FALSE; });
}

std::expected<std::optional<Monitor>, std::string> GtkMainWindow::monitor() {
  return call_on_main([this]() -> std::expected<std::optional<Monitor>, std::string> {
    GdkMonitor* monitor = find_monitor();
    // Having no monitor is a successful, empty answer, not an error.
    if (monitor == nullptr) return std::optional<Monitor>();
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    const int factor = std::max(1, gdk_monitor_get_scale_factor(monitor));
    // At factor 2, a work area of 1920x1040 at (0, 30) is reported as 3840x2080 at (0, 60).
    return std::optional<Monitor>(
        Monitor{.work_area = {area.x * factor, area.y * factor, area.width * factor, area.height * factor},
                .scale = static_cast<double>(factor)});
  });
}

std::expected<PixelSize, std::string> GtkMainWindow::outer_size() {
  return call_on_main([this]() -> std::expected<PixelSize, std::string> {
    const int factor = scale();
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
    // Until the window is realized there is no frame to measure, so the size returned here leaves
    // the decorations out.
    if (gdk_window == nullptr) {
      int width = 0, height = 0;
      gtk_window_get_size(window_, &width, &height);
      return PixelSize{width * factor, height * factor};
    }
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk_window, &frame);
    return PixelSize{frame.width * factor, frame.height * factor};
  });
}

std::expected<PixelSize, std::string> GtkMainWindow::inner_size() {
  return call_on_main([this]() -> std::expected<PixelSize, std::string> {
    int width = 0, height = 0;
    gtk_window_get_size(window_, &width, &height);
    return PixelSize{width * scale(), height * scale()};
  });
}

Status GtkMainWindow::set_inner_size_points(double width, double height) {
  return call_on_main([=, this]() -> Status {
    // A width of 0.4 rounds to 0 and is raised to 1: GTK needs a positive size, and 0 in these
    // fields means that none was requested.
    requested_width_ = std::max(1, static_cast<int>(std::lround(width)));
    requested_height_ = std::max(1, static_cast<int>(std::lround(height)));
    gtk_window_resize(window_, requested_width_, requested_height_);
    return {};
  });
}

Status GtkMainWindow::set_inner_size_physical(int width, int height) {
  return call_on_main([=, this]() -> Status {
    const int factor = scale();
    // Integer division drops the remainder: 1001 physical pixels at factor 2 ask for 500, which
    // inner_size later reports as 1000.
    requested_width_ = std::max(1, width / factor);
    requested_height_ = std::max(1, height / factor);
    gtk_window_resize(window_, requested_width_, requested_height_);
    return {};
  });
}

Status GtkMainWindow::set_outer_position_physical(int x, int y) {
  return call_on_main([=, this]() -> Status {
    // With the default north-west gravity the window manager places the
    // frame's top-left corner at the given point.
    const int factor = scale();
    gtk_window_move(window_, x / factor, y / factor);
    return {};
  });
}

Status GtkMainWindow::center() {
  return call_on_main([this]() -> Status {
    GdkMonitor* monitor = find_monitor();
    if (monitor == nullptr) {
      gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
      return {};
    }
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    int width = requested_width_, height = requested_height_;
    // Zero means neither size setter has run; both store at least 1, so testing the width covers
    // the height too.
    if (width == 0) gtk_window_get_size(window_, &width, &height);
    // Centre the whole window, frame included.
    int current_width = 0, current_height = 0;
    gtk_window_get_size(window_, &current_width, &current_height);
    if (GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_))) {
      GdkRectangle frame{};
      gdk_window_get_frame_extents(gdk_window, &frame);
      // The frame's thickness comes from the current size, since the requested one may not be
      // applied yet. With 400x300 requested, 800x600 current and a frame of 802x630, the total
      // becomes 402x330.
      width += std::max(0, frame.width - current_width);
      height += std::max(0, frame.height - current_height);
    }
    gtk_window_move(window_, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
    return {};
  });
}

Status GtkMainWindow::set_decorations(bool on) {
  return call_on_main([=, this]() -> Status {
    gtk_window_set_decorated(window_, on);
    return {};
  });
}

std::expected<bool, std::string> GtkMainWindow::is_decorated() {
  return call_on_main(
      [this]() -> std::expected<bool, std::string> { return gtk_window_get_decorated(window_) != FALSE; });
}

Status GtkMainWindow::set_always_on_top(bool on) {
  return call_on_main([=, this]() -> Status {
    // This is a request to the window manager, which may ignore it, so success does not prove the
    // window stays on top.
    gtk_window_set_keep_above(window_, on);
    return {};
  });
}

Status GtkMainWindow::set_on_all_workspaces(bool on) {
  return call_on_main([=, this]() -> Status {
    if (on)
      gtk_window_stick(window_);
    else
      gtk_window_unstick(window_);
    return {};
  });
}

}  // namespace qb::platform::gtk
