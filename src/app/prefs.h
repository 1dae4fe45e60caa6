#pragma once
// Boolean preferences in desktop.json: compact, keys ascending, unknown keys kept.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qb::app {

namespace pref_key {
inline constexpr std::string_view kKeepOnTop = "keepOnTop";
inline constexpr std::string_view kAskNewDocuments = "askNewDocuments";
inline constexpr std::string_view kAskMoveToApplications = "askMoveToApplications";
inline constexpr std::string_view kSetupPending = "setupPending";
}  // namespace pref_key

// None when the file is missing, unreadable or broken, the key is absent or
// its value is not a boolean; callers apply their defaults.
std::optional<bool> pref(const std::filesystem::path& data_folder, std::string_view key);

std::expected<void, std::string> set_pref(const std::filesystem::path& data_folder, std::string_view key, bool value);

}  // namespace qb::app
