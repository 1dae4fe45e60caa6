#pragma once
// The program's glyph: a black quill on transparency, drawn at any size.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>

namespace qb::platform::gtk {

// A new pixbuf of size x size pixels; the caller owns it.
GdkPixbuf* draw_glyph(int size);

// Writes the 36 x 36 tray glyph as a PNG into the user's runtime folder and
// answers its path (an indicator takes its icon from a file).
std::expected<std::string, std::string> write_tray_icon();

// Removes the temporary glyph files ("tray-<pid>.png.tmp") of programs that
// ended before renaming them; answers how many went.
std::size_t remove_stale_tray_temps(const std::filesystem::path& folder);

}  // namespace qb::platform::gtk
