#pragma once
// The marks the panel sends, read from its JSON: each record as an object
// with its keys, or as an array of its fields in order. A record with a
// missing field or one of the wrong kind (a negative or fractional number,
// a colour that is not a text) is refused whole.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "editor_marks/para_marks.h"

namespace qb::editor_marks {

// A span of the editor's whole text, in UTF-16 units.
struct Mark {
  std::uint64_t start = 0;
  std::uint64_t len = 0;
  std::string color;
  bool operator==(const Mark&) const = default;
};

// One paragraph's whole text and the spans to mark in it.
struct ParaIn {
  std::string text;
  std::vector<ParaMark> marks;
  bool operator==(const ParaIn&) const = default;
};

// Fields: start, len, color.
std::optional<Mark> mark_from(const nlohmann::json& value);
// Fields: at, len, color.
std::optional<ParaMark> para_mark_from(const nlohmann::json& value);
// Fields: text, marks; refused when any of its marks is.
std::optional<ParaIn> para_in_from(const nlohmann::json& value);

}  // namespace qb::editor_marks
