#pragma once
// Which file-system changes concern a watched document: the names that a save
// of each kind touches. Names only; nothing is looked at on disk.

#include <filesystem>

#include "source/kind.h"

namespace qb::source {

// Whether a change at `changed` may have changed `document`, a document of `kind`.
bool is_relevant_change(Kind kind, const std::filesystem::path& document, const std::filesystem::path& changed);

}  // namespace qb::source
