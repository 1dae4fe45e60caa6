#pragma once
// Searches for documents the writer may want to track: those used lately and
// those created in the last minutes. The system search index is not reached
// in this build, so every search finds nothing.

#include <cstddef>
#include <filesystem>
#include <variant>
#include <vector>

#include "source/detect.h"

namespace qb::source {

// Last used on or after the start of the day this many days ago.
struct Used {
  int days = 0;
};
// Created within this many seconds.
struct Created {
  int seconds = 0;
};
using Since = std::variant<Used, Created>;

// Documents (kind and document path), newest modified first, at most `most`,
// none of them the same path as one left out.
std::vector<Detected> search(const Since& since, const std::vector<std::filesystem::path>& leave_out, std::size_t most);

}  // namespace qb::source
