#pragma once
// The kinds of document the program reads, in their fixed order (the order
// of every table indexed by kind), with their names in JSON.

#include <array>
#include <optional>
#include <string_view>

namespace qb::source {

enum class Kind { scrivener, docx, pages, odt, vellum };

inline constexpr std::array<Kind, 5> ALL_KINDS = {Kind::scrivener, Kind::docx, Kind::pages, Kind::odt, Kind::vellum};

constexpr std::string_view kind_name(Kind kind) {
  constexpr std::array<std::string_view, 5> names = {"scrivener", "docx", "pages", "odt", "vellum"};
  return names[static_cast<std::size_t>(kind)];
}

constexpr std::optional<Kind> kind_named(std::string_view name) {
  for (Kind kind : ALL_KINDS) {
    if (kind_name(kind) == name) return kind;
  }
  return std::nullopt;
}

}  // namespace qb::source
