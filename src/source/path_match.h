#pragma once
// When two paths name the same document, and whether a path the panel sent
// names one of the program's own documents.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace qb::source {

// Equal component by component, without looking at the disk: repeated and
// trailing separators and "." inside the path do not matter, ".." is compared
// as written, letter case matters.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether `path` lies inside `folder`, component by component (the folder itself does not).
bool lies_inside(const std::filesystem::path& folder, const std::filesystem::path& path);

// A snapshot of the program's three path lists, in the order they are searched.
struct Lists {
  std::vector<std::filesystem::path> tracked;
  std::vector<std::filesystem::path> known;
  std::vector<std::filesystem::path> offered;
};

// The longest path text the panel may send.
inline constexpr std::size_t MAX_PANEL_PATH = 32767;

// The entry of the first `lists_to_search` lists (1: tracked only, 2: also
// known, 3: also offered) that `text` names, the same path or, once resolved
// on disk, the same canonical path or the same file. The answer is always the
// list's own stored path, never the text.
std::optional<std::filesystem::path> tracked_match_among(const Lists& lists, std::size_t lists_to_search,
                                                         std::string_view text);

// The folders without those that lie inside another folder of the list, in their order.
std::vector<std::filesystem::path> outermost(const std::vector<std::filesystem::path>& folders);

}  // namespace qb::source
