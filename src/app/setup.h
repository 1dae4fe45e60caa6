#pragma once
// Set-up: runs once on the main thread when the window exists.

#include "platform/shell.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace qb::app {

class App;

// A first start: none of welcomed, ext-local.json and desktop.json exists, or
// (when one does) QUILLBROOK_FIRST_START is exactly "1".
bool is_first_start(const std::filesystem::path& data_folder, std::optional<std::string_view> first_start_variable);

platform::Status setup(App& app);

}  // namespace qb::app
