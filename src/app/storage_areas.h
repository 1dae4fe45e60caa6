#pragma once
// The panel's storage areas: ext-local.json, ext-sync.json and ext-rules.json,
// each holding exactly the text the page sent.

#include "app/app_state.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qb::app {

std::expected<std::filesystem::path, std::string> ext_storage_path(const AppState& state, std::string_view area);

// The stored text, none when the area was never saved, or the system's error text.
std::expected<std::optional<std::string>, std::string> load_ext_storage(const AppState& state,
                                                                       std::string_view area);

std::expected<void, std::string> save_ext_storage(AppState& state, std::string_view area, std::string_view text);

}  // namespace qb::app
