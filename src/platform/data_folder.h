#pragma once
// Where the program keeps its own files on this platform.

#include <expected>
#include <filesystem>
#include <string>

namespace qb::platform {

// $XDG_DATA_HOME/<bundle identifier>, else ~/.local/share/<bundle identifier>.
std::expected<std::filesystem::path, std::string> application_data_folder(const std::string& bundle_identifier);

// The path of the running program, empty when it cannot be found.
std::filesystem::path executable_path();

}  // namespace qb::platform
