#pragma once
// Which file or package is a document of which kind, and the document path
// that stands for it (a Scrivener project file stands for its package).

#include <filesystem>
#include <optional>

#include "source/kind.h"

namespace qb::source {

struct Detected {
  Kind kind;
  std::filesystem::path path;

  bool operator==(const Detected&) const = default;
};

// Looks at the disk: what the path is decides the kind.
std::optional<Detected> detect(const std::filesystem::path& path);

// From the name alone, for documents that may not exist any more.
std::optional<Kind> kind_by_name(const std::filesystem::path& path);

// The project file of a Scrivener package: the first regular file in it,
// by path order, whose extension is exactly "scrivx".
std::optional<std::filesystem::path> find_scrivx(const std::filesystem::path& package);

}  // namespace qb::source
