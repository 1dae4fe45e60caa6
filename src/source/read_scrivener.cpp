// Scrivener projects: the project file, and each binder item's RTF text and
// comments, read from inside the package only.

#include <algorithm>

#include <fmt/format.h>

#include "source/detect.h"
#include "source/path_parts.h"
#include "source/read.h"
#include "source/utf8.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

// The names in a folder of the package; a folder that cannot be listed has none,
// and entries that cannot be read are passed over.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (auto end = fs::directory_iterator(); !error && entries != end; entries.increment(error)) {
    names.push_back(entries->path().filename().native());
  }
  std::ranges::sort(names);
  return names;
}

std::expected<std::string, std::string> read_package_text(const fs::path& package, const std::string& part) {
  auto bytes = read_package_file(package, part, package / part);
  if (!bytes) return std::unexpected(bytes.error());
  return utf8_lossy(*bytes);
}

bool is_regular(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// An older project's text file: digits, then ".rtf" in any letter case.
std::optional<std::string_view> numbered_rtf_stem(std::string_view name) {
  std::optional<std::string_view> extension = extension_of(name);
  std::string_view stem = stem_of(name);
  bool digits = !stem.empty() && std::ranges::all_of(stem, [](char c) { return c >= '0' && c <= '9'; });
  if (!extension || !ascii_iequals(*extension, "rtf") || !digits) return std::nullopt;
  return stem;
}

}  // namespace

std::expected<Files, std::string> read_scrivener(const fs::path& package, const Sleep& sleep) {
  std::optional<fs::path> scrivx = find_scrivx(package);
  if (!scrivx) return std::unexpected(fmt::format("No .scrivx file in {}", path_text(package)));
  ScrivenerParts parts;
  // Every file taken in counts toward what one document may bring in.
  std::size_t total = 0;
  const auto over = [&](const std::string& text) { return (total += text.size()) > DOCUMENT_LIMIT; };
  auto project = read_package_text(package, scrivx->filename().native());
  if (!project) return std::unexpected(project.error());
  if (over(*project)) return std::unexpected(too_big_in_all(package, false));
  parts.scrivx = std::move(*project);

  for (const std::string& item : names_in(package / "Files" / "Data")) {
    const std::string folder = "Files/Data/" + item;
    const std::string key = utf8_lossy(item);
    if (is_regular(package / folder / "content.rtf")) {
      auto rtf = retry_once(sleep, [&] { return read_package_text(package, folder + "/content.rtf"); });
      if (!rtf) return std::unexpected(rtf.error());
      if (over(*rtf)) return std::unexpected(too_big_in_all(package, false));
      parts.rtf[key] = std::move(*rtf);
    }
    // Most items have no comments; only the ones that do are sent.
    if (auto comments = read_package_text(package, folder + "/content.comments")) {
      if (over(*comments)) return std::unexpected(too_big_in_all(package, false));
      parts.comments[key] = std::move(*comments);
    }
  }

  for (const std::string& name : names_in(package / "Files" / "Docs")) {
    std::optional<std::string_view> number = numbered_rtf_stem(name);
    if (!number) continue;
    auto rtf = retry_once(sleep, [&] { return read_package_text(package, "Files/Docs/" + name); });
    if (!rtf) return std::unexpected(rtf.error());
    if (over(*rtf)) return std::unexpected(too_big_in_all(package, false));
    parts.rtf["Docs/" + std::string(*number)] = std::move(*rtf);
  }
  return Files{package, std::move(parts)};
}

}  // namespace qb::source
