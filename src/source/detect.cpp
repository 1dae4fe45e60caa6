// Telling documents by extension and by what is on disk.

#include "source/detect.h"

#include <algorithm>
#include <string>
#include <vector>

#include "source/path_parts.h"
#include "source/utf8.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

std::optional<Kind> kind_of_extension(std::string_view lowered) {
  if (lowered == "scriv" || lowered == "scrivx") return Kind::scrivener;
  if (lowered == "docx") return Kind::docx;
  if (lowered == "pages") return Kind::pages;
  if (lowered == "odt" || lowered == "fodt") return Kind::odt;
  if (lowered == "vellum") return Kind::vellum;
  return std::nullopt;
}

std::optional<std::string_view> extension_of_path(const fs::path& path) {
  std::optional<std::string_view> name = file_name(path.native());
  return name ? extension_of(*name) : std::nullopt;
}

bool is_regular(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A Pages document or a Vellum book is a package folder or a single file;
// a pipe, socket or device under such a name is neither (reading a pipe
// would wait for a writer that never comes).
bool is_file_or_package(const fs::path& path) {
  std::error_code error;
  const fs::file_type type = fs::status(path, error).type();
  return type == fs::file_type::regular || type == fs::file_type::directory;
}

}  // namespace

std::optional<Kind> kind_by_name(const fs::path& path) {
  std::optional<std::string_view> extension = extension_of_path(path);
  if (!extension || !is_utf8(*extension)) return std::nullopt;
  return kind_of_extension(lowercase(*extension));
}

std::optional<Detected> detect(const fs::path& path) {
  std::optional<std::string_view> extension = extension_of_path(path);
  if (!extension) return std::nullopt;
  std::string lowered = lowercase(utf8_lossy(*extension));
  std::error_code error;
  if (lowered == "docx" || lowered == "odt" || lowered == "fodt") {
    if (!is_regular(path)) return std::nullopt;
    return Detected{lowered == "docx" ? Kind::docx : Kind::odt, path};
  }
  if (lowered == "pages" || lowered == "vellum") {
    if (!is_file_or_package(path)) return std::nullopt;
    return Detected{lowered == "pages" ? Kind::pages : Kind::vellum, path};
  }
  if (lowered == "scriv") {
    if (!fs::is_directory(path, error) || !find_scrivx(path)) return std::nullopt;
    return Detected{Kind::scrivener, path};
  }
  if (lowered == "scrivx") {
    std::optional<std::string_view> parent = parent_of(path.native());
    if (!parent || !is_regular(path)) return std::nullopt;
    std::optional<std::string_view> parent_extension = extension_of_path(fs::path(*parent));
    if (!parent_extension || !ascii_iequals(*parent_extension, "scriv")) return std::nullopt;
    return Detected{Kind::scrivener, fs::path(*parent)};
  }
  return std::nullopt;
}

std::optional<fs::path> find_scrivx(const fs::path& package) {
  std::vector<fs::path> found;
  std::error_code error;
  fs::directory_iterator entries(package, error);
  if (error) return std::nullopt;
  for (auto end = fs::directory_iterator(); entries != end; entries.increment(error)) {
    const fs::path& entry = entries->path();
    std::optional<std::string_view> extension = extension_of_path(entry);
    if (extension == "scrivx" && is_regular(entry)) found.push_back(entry);
  }
  if (error || found.empty()) return std::nullopt;
  return *std::ranges::min_element(found);
}

}  // namespace qb::source
