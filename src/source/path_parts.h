#pragma once
// A path's parts read from its bytes, the same way everywhere in the program:
// repeated separators, a trailing separator and a "." inside the path do not
// count, ".." is kept as written. Also the path as text.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::source {

struct PathParts {
  bool absolute = false;
  // Views into the path's bytes; a leading "." of a relative path is kept.
  std::vector<std::string_view> components;

  bool operator==(const PathParts&) const = default;
};

PathParts parts_of(std::string_view path);

// The last component, unless the path ends in ".." or has none.
std::optional<std::string_view> file_name(std::string_view path);

// A name split at its last dot; a name whose only dot is its first character
// is all stem and has no extension.
std::string_view stem_of(std::string_view name);
std::optional<std::string_view> extension_of(std::string_view name);

// The path without its last component ("" for a relative one-component path,
// which lies in the current folder); none for a path without a file name.
std::optional<std::string_view> parent_of(std::string_view path);

// The path as text: its bytes with every invalid UTF-8 sequence replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

bool ascii_iequals(std::string_view a, std::string_view b);

}  // namespace qb::source
