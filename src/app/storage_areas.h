#pragma once
// The panel's storage areas: ext-local.json, ext-sync.json and ext-rules.json,
// each one JSON object. A whole-area save stores the text byte for byte; the
// page's usual save sends only the keys it changed, and the area kept here
// (AreaCache) is written whole with them.

#include "app/app_state.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::app {

std::expected<std::filesystem::path, std::string> ext_storage_path(const AppState& state, std::string_view area);

// The stored text, none when the area was never saved, or the system's error
// text. Changes kept here that a failed write left out of the file are in it.
std::expected<std::optional<std::string>, std::string> load_ext_storage(const AppState& state, std::string_view area);

// An area read for the page: its text and where each key's value lies in it.
struct AreaRead {
  struct Member {
    std::string key;
    std::size_t from = 0;  // UTF-16 code units
    std::size_t to = 0;
  };
  std::string text;
  std::vector<Member> members;
};

// Reads an area afresh and keeps its members here for the saves that follow:
// none when never saved; an empty text has no members; a text that is not
// one JSON object is the error.
std::expected<std::optional<AreaRead>, std::string> read_ext_storage(const AppState& state, std::string_view area);

std::expected<void, std::string> save_ext_storage(AppState& state, std::string_view area, std::string_view text);

// Applies the changed keys to the area and writes it whole. A failed write
// keeps the changes here: the next save, or the program's quitting, writes them.
std::expected<void, std::string> update_ext_storage(AppState& state, std::string_view area, const AreaChanges& changes);

// Writes every area holding changes its file does not have; answers one line
// per area written or failed (for the log).
std::vector<std::string> save_unsaved_ext_storage(AppState& state);

}  // namespace qb::app
