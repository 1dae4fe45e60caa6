// Drawn with cairo, so no image file ships with the program.
#include "platform/linux/tray_icon.h"

#include <cairo.h>
#include <gdk/gdk.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

namespace qb::platform::gtk {

GdkPixbuf* draw_glyph(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const double s = size / 36.0;
  cairo_scale(cr, s, s);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  // The feather: a leaf shape leaning to the right.
  cairo_move_to(cr, 8, 30);
  cairo_curve_to(cr, 10, 18, 18, 8, 31, 4);
  cairo_curve_to(cr, 28, 14, 22, 24, 11, 28);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The shaft down to the nib.
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 24, 12);
  cairo_line_to(cr, 5, 33);
  cairo_stroke(cr);
  cairo_destroy(cr);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
  cairo_surface_destroy(surface);
  return pixbuf;
}

std::expected<std::string, std::string> write_tray_icon() {
  const auto folder = std::filesystem::path(g_get_user_runtime_dir()) / "quillbrook";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const auto path = folder / ("tray-" + std::to_string(::getuid()) + ".png");
  const auto temp = folder / ("tray-" + std::to_string(::getpid()) + ".png.tmp");
  GdkPixbuf* glyph = draw_glyph(36);
  GError* error = nullptr;
  const bool saved = gdk_pixbuf_save(glyph, temp.c_str(), "png", &error, nullptr);
  g_object_unref(glyph);
  if (!saved) {
    std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    return std::unexpected("Couldn't write the tray icon: " + message);
  }
  if (g_rename(temp.c_str(), path.c_str()) != 0) return std::unexpected(std::string("Couldn't write the tray icon"));
  return path.string();
}

}  // namespace qb::platform::gtk
