// Drawn with cairo, so no image file ships with the program.
#include "platform/linux/tray_icon.h"

#include <cairo.h>
#include <gdk/gdk.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

namespace qb::platform::gtk {

GdkPixbuf* draw_glyph(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // All coordinates below are on a 36-unit grid. Dividing by 36.0 keeps the fraction: size 18
  // gives 0.5, and the 2.2 line width becomes 1.1 pixels.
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
  // The pixels are copied into the pixbuf, so the surface can be destroyed before the pixbuf is
  // returned.
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
  cairo_surface_destroy(surface);
  return pixbuf;
}

// Signal 0 sends nothing and only asks whether the process exists. Only ESRCH counts as ended; a
// refusal such as EPERM means it is still there, so its file stays.
std::size_t remove_stale_tray_temps(const std::filesystem::path& folder) {
  // Paths are gathered first and removed after the loop, so the folder doesn't change under the
  // iterator.
  std::vector<std::filesystem::path> stale;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    constexpr std::string_view prefix = "tray-", suffix = ".png.tmp";
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) continue;
    // "tray-41.png.tmp" has 15 characters, less 5 and 8 leaves "41". Prefix and suffix can't
    // overlap, so the length never drops below zero.
    const std::string_view digits =
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    pid_t pid = 0;
    // The number must fill the whole middle part: "", "12x" and values too large for a pid are
    // passed over. Zero and negatives are refused because kill reads them as process groups.
    const auto [end_of_number, parsed] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (parsed != std::errc() || end_of_number != digits.data() + digits.size() || pid <= 0) continue;
    // A writer that still runs may be about to rename its file.
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    // The link itself is examined, not its target, so links and folders with a matching name are
    // left alone.
    if (it->symlink_status(ignored).type() == std::filesystem::file_type::regular) stale.push_back(it->path());
  }
  std::size_t removed = 0;
  for (const auto& path : stale) {
    std::error_code ignored;
    if (std::filesystem::remove(path, ignored)) ++removed;
  }
  return removed;
}

std::expected<std::string, std::string> write_tray_icon() {
  const auto folder = std::filesystem::path(g_get_user_runtime_dir()) / "quillbrook";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // Each start writes through a file named by its process: one killed
  // before its rename left that file behind.
  (void)remove_stale_tray_temps(folder);
  // The final name depends on the user and the temporary one on the process. Both are in one
  // folder, so the rename replaces the old icon in a single step and a reader never sees a
  // half-written PNG.
  const auto path = folder / ("tray-" + std::to_string(::getuid()) + ".png");
  const auto temp = folder / ("tray-" + std::to_string(::getpid()) + ".png.tmp");
  GdkPixbuf* glyph = draw_glyph(36);
  GError* error = nullptr;
  const bool saved = gdk_pixbuf_save(glyph, temp.c_str(), "png", &error, nullptr);
  g_object_unref(glyph);
  if (!saved) {
    // The message is copied before the error that owns it is freed.
    std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    return std::unexpected("Couldn't write the tray icon: " + message);
  }
  if (g_rename(temp.c_str(), path.c_str()) != 0) return std::unexpected(std::string("Couldn't write the tray icon"));
  return path.string();
}

}  // namespace qb::platform::gtk
