#pragma once
// The program's log, quillbrook.log in the data folder: one line per event,
// "[<ms since epoch>] <text>". Logging never fails its caller.

#include <filesystem>
#include <string_view>

namespace qb::app {

inline constexpr std::uintmax_t kLogLimitBytes = 200'000;

void log_to(const std::filesystem::path& data_folder, std::string_view text);

}  // namespace qb::app
