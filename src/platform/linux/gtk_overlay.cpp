// The overlay on GTK and X11: an override-redirect popup window with an
// empty input shape, painted with cairo. With a compositor it is drawn
// translucently over the editor; without one translucency cannot be had
// (the window's empty parts would come out black), so the window is shaped
// to the outlines of the marks and only those are painted, opaque.
#include <X11/Xlib.h>
#include <cairo.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/linux/main_thread.h"
#include "platform/overlay.h"

namespace qb::platform {

namespace {

// How wide the outline of a mark is when it cannot be translucent.
constexpr int kRing = 2;

void rounded_rect(cairo_t* cr, const ScreenRect& r, double radius) {
  const double x = r.x, y = r.y, w = r.width, h = r.height;
  radius = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + radius, y + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
}

struct Style {
  double fill_alpha;
  double border_share;  // the border's colour as a share of the fill's
  double border_alpha;
  double border_width;
  double radius;
};
constexpr Style kMarkStyle{0.32, 0.8, 0.9, 1, 2};
constexpr Style kBarStyle{0.55, 0.6, 1.0, 2.5, 3};

void paint_translucent(cairo_t* cr, const OverlayBox& b, const Style& s) {
  rounded_rect(cr, b.rect, s.radius);
  cairo_set_source_rgba(cr, b.red, b.green, b.blue, s.fill_alpha);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, b.red * s.border_share, b.green * s.border_share, b.blue * s.border_share, s.border_alpha);
  cairo_set_line_width(cr, s.border_width);
  cairo_stroke(cr);
}

cairo_rectangle_int_t pixels(const ScreenRect& r) {
  const int x = int(std::lround(r.x)), y = int(std::lround(r.y));
  return {x, y, std::max(1, int(std::lround(r.x + r.width)) - x), std::max(1, int(std::lround(r.y + r.height)) - y)};
}

// The outline of a box, kRing pixels wide, inside its rectangle.
void add_ring(cairo_region_t* region, const OverlayBox& b) {
  const auto outer = pixels(b.rect);
  cairo_region_t* ring = cairo_region_create_rectangle(&outer);
  if (outer.width > 2 * kRing && outer.height > 2 * kRing) {
    const cairo_rectangle_int_t inner{outer.x + kRing, outer.y + kRing, outer.width - 2 * kRing,
                                      outer.height - 2 * kRing};
    cairo_region_subtract_rectangle(ring, &inner);
  }
  cairo_region_union(region, ring);
  cairo_region_destroy(ring);
}

void paint_ring(cairo_t* cr, const OverlayBox& b) {
  const auto outer = pixels(b.rect);
  cairo_rectangle(cr, outer.x, outer.y, outer.width, outer.height);
  cairo_set_source_rgb(cr, b.red, b.green, b.blue);
  cairo_fill(cr);
}

class GtkOverlay final : public OverlayWindow {
 public:
  GtkOverlay() {
    window_ = gtk_window_new(GTK_WINDOW_POPUP);
    g_object_ref_sink(window_);
    gtk_window_set_title(GTK_WINDOW(window_), "Quillbrook marks");
    gtk_window_set_accept_focus(GTK_WINDOW(window_), FALSE);
    gtk_window_set_focus_on_map(GTK_WINDOW(window_), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_widget_set_app_paintable(window_, TRUE);
    GdkScreen* screen = gtk_widget_get_screen(window_);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) {
      gtk_widget_set_visual(window_, rgba);
      has_alpha_ = true;
    }
    g_signal_connect(window_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer self) -> gboolean {
                       static_cast<GtkOverlay*>(self)->on_draw(cr);
                       return TRUE;
                     }),
                     this);
    // A compositor can start or stop while marks are shown.
    composited_changed_ = g_signal_connect(
        screen, "composited-changed",
        G_CALLBACK(+[](GdkScreen*, gpointer self) { static_cast<GtkOverlay*>(self)->reshape(); }), this);
    gtk_widget_realize(window_);
    // No part of the window takes input: clicks and scrolls reach the editor.
    cairo_region_t* nothing = cairo_region_create();
    gtk_widget_input_shape_combine_region(window_, nothing);
    cairo_region_destroy(nothing);
  }

  ~GtkOverlay() override {
    g_signal_handler_disconnect(gtk_widget_get_screen(window_), composited_changed_);
    gtk_widget_destroy(window_);
    g_object_unref(window_);
  }

  std::uint64_t number() override { return GDK_WINDOW_XID(gtk_widget_get_window(window_)); }

  void place(const ScreenRect& frame) override {
    const auto r = pixels(frame);
    gtk_window_move(GTK_WINDOW(window_), r.x, r.y);
    gtk_window_resize(GTK_WINDOW(window_), r.width, r.height);
    // A popup window is placed by us alone; make the size take at once.
    gdk_window_move_resize(gtk_widget_get_window(window_), r.x, r.y, r.width, r.height);
    if (!gtk_widget_get_visible(window_)) gtk_widget_show(window_);
  }

  void paint(const OverlayPicture& picture) override {
    picture_ = picture;
    reshape();
  }

  void hide() override { gtk_widget_hide(window_); }

  void keep_in_front() override { gdk_window_raise(gtk_widget_get_window(window_)); }

  void put_above(std::uint64_t window) override {
    GdkDisplay* display = gtk_widget_get_display(window_);
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    gdk_x11_display_error_trap_push(display);
    const Window frame = top_level_frame(x, Window(window));
    if (frame != None) {
      XWindowChanges changes{};
      changes.sibling = frame;
      changes.stack_mode = Above;
      XConfigureWindow(x, GDK_WINDOW_XID(gtk_widget_get_window(window_)), CWSibling | CWStackMode, &changes);
    }
    // A window gone meanwhile: the next ordering finds the new one.
    const bool failed = gdk_x11_display_error_trap_pop(display) != 0;
    if (frame == None || failed) raise();
  }

  void raise() override { gdk_window_raise(gtk_widget_get_window(window_)); }

 private:
  bool translucent() const { return has_alpha_ && gdk_screen_is_composited(gtk_widget_get_screen(window_)); }

  // Without translucency only the marks' outlines are part of the window.
  void reshape() {
    if (translucent()) {
      gtk_widget_shape_combine_region(window_, nullptr);
    } else {
      cairo_region_t* region = cairo_region_create();
      for (const auto& b : picture_.marks) add_ring(region, b);
      for (const auto& b : picture_.bars) add_ring(region, b);
      gtk_widget_shape_combine_region(window_, region);
      cairo_region_destroy(region);
    }
    gtk_widget_queue_draw(window_);
  }

  void on_draw(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (translucent()) {
      for (const auto& b : picture_.marks) paint_translucent(cr, b, kMarkStyle);
      for (const auto& b : picture_.bars) paint_translucent(cr, b, kBarStyle);
    } else {
      for (const auto& b : picture_.marks) paint_ring(cr, b);
      for (const auto& b : picture_.bars) paint_ring(cr, b);
    }
  }

  // The ancestor of the window that is a child of the root: the window
  // manager's frame around a program's window, or the window itself.
  static Window top_level_frame(Display* x, Window window) {
    Window current = window;
    for (int depth = 0; depth < 16; ++depth) {
      Window root = None, parent = None;
      Window* children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(x, current, &root, &parent, &children, &count)) return None;
      if (children) XFree(children);
      if (parent == root || parent == None) return current;
      current = parent;
    }
    return None;
  }

  GtkWidget* window_ = nullptr;
  bool has_alpha_ = false;
  gulong composited_changed_ = 0;
  OverlayPicture picture_;
};

}  // namespace

std::unique_ptr<OverlayWindow> make_overlay_window() {
  if (!gdk_display_get_default()) return nullptr;
  return std::make_unique<GtkOverlay>();
}

void post_to_main(std::function<void(bool on_main)> work) {
  gtk::run_on_main([work = std::move(work)] { work(gtk::on_main_thread()); });
}

}  // namespace qb::platform
