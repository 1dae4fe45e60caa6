#pragma once
// Opening a document in the application the system associates with it, or a
// settings address, through the desktop's default opener.

#include <expected>
#include <string>

#include "platform/shell.h"

namespace qb::editor {

// "Couldn't open <target>." when the opener cannot open it.
std::expected<void, std::string> open(platform::Shell& shell, const std::string& target);

}  // namespace qb::editor
