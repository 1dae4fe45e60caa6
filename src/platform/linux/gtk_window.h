#pragma once
// The main window over a GtkWindow. Every call is carried to the main thread.

#include "platform/shell.h"

#include <gtk/gtk.h>

namespace qb::platform::gtk {

class GtkMainWindow final : public MainWindow {
 public:
  explicit GtkMainWindow(GtkWindow* window) : window_(window) {}

  Status show_and_focus() override;
  Status show_without_focus() override;
  Status hide() override;
  std::expected<bool, std::string> is_visible() override;
  std::expected<bool, std::string> is_focused() override;
  std::expected<std::optional<Monitor>, std::string> monitor() override;
  std::expected<PixelSize, std::string> outer_size() override;
  std::expected<PixelSize, std::string> inner_size() override;
  Status set_inner_size_points(double width, double height) override;
  Status set_inner_size_physical(int width, int height) override;
  Status set_outer_position_physical(int x, int y) override;
  Status center() override;
  Status set_decorations(bool on) override;
  std::expected<bool, std::string> is_decorated() override;
  Status set_always_on_top(bool on) override;
  Status set_on_all_workspaces(bool on) override;

 private:
  GdkMonitor* find_monitor() const;
  int scale() const;

  GtkWindow* window_;
  // The size last asked for: the toolkit reports a new size only once the
  // window manager has applied it, and centring needs it at once.
  int requested_width_ = 0;
  int requested_height_ = 0;
};

}  // namespace qb::platform::gtk
