// Reading a path's parts from its bytes.

#include "source/path_parts.h"

#include <algorithm>

#include "source/utf8.h"

namespace qb::source {

// Cuts a path into components by its bytes, without touching the disk, and builds the name, stem,
// extension and parent lookups on that. The returned views point into the text passed in, so that
// text must outlive them. parent_of also relies on this, finding the name's offset by subtracting
// pointers.
PathParts parts_of(std::string_view path) {
  PathParts parts;
  parts.absolute = path.starts_with('/');
  std::size_t at = 0;
  while (at < path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    std::string_view component = path.substr(at, end - at);
    // "./a" gives "." and "a", while "a/./b" gives just "a" and "b".
    bool leading_dot = component == "." && at == 0;
    if (!component.empty() && (component != "." || leading_dot)) parts.components.push_back(component);
    at = end + 1;
  }
  return parts;
}

std::optional<std::string_view> file_name(std::string_view path) {
  PathParts parts = parts_of(path);
  if (parts.components.empty()) return std::nullopt;
  std::string_view last = parts.components.back();
  if (last == ".." || last == ".") return std::nullopt;
  return last;
}

std::string_view stem_of(std::string_view name) {
  std::size_t dot = name.rfind('.');
  // ".." has its last dot at index 1, so without this test it would be split into "." and an empty
  // extension.
  if (name == ".." || dot == std::string_view::npos || dot == 0) return name;
  return name.substr(0, dot);
}

std::optional<std::string_view> extension_of(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (name == ".." || dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

std::optional<std::string_view> parent_of(std::string_view path) {
  std::optional<std::string_view> name = file_name(path);
  if (!name) return std::nullopt;
  // The name is a view into the path: everything before it, less the separators
  // (and "." components) that led to it, is the parent.
  std::string_view before = path.substr(0, static_cast<std::size_t>(name->data() - path.data()));
  while (!before.empty()) {
    // For "/a/./b" this cuts "/a/./" down to "/a". The size test keeps the root, so the parent of
    // "/b" is "/".
    if ((before.ends_with('/') && before.size() > 1) || before.ends_with("/.")) {
      before.remove_suffix(1);
    } else {
      break;
    }
  }
  return before;
}

std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

bool ascii_iequals(std::string_view a, std::string_view b) {
  // Only A to Z are folded; other bytes, including those of accented letters, must match exactly.
  return std::ranges::equal(a, b, [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace qb::source
