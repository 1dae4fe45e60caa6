// Reading the panel's mark records, as objects or as arrays of their fields.
#include "editor_marks/mark_records.h"

#include <array>
#include <string_view>

#include "app/args.h"

namespace qb::editor_marks {

namespace {

using nlohmann::json;

// The record's field by key, or by place when the record is an array.
const json* field(const json& record, std::string_view key, std::size_t place) {
  // Places count only for arrays: {"start": 5, "len": 3, "color": "red"} and [5, 3, "red"] read
  // the same. The pointer returned points into the record, so it holds only as long as the record
  // does.
  if (record.is_object()) {
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
  }
  // An array too short for the place gives null, which the readers below turn into a refusal;
  // items past the last known place are never looked at.
  if (record.is_array() && place < record.size()) return &record[place];
  return nullptr;
}

std::optional<std::uint64_t> whole_field(const json& record, std::string_view key, std::size_t place) {
  const auto* v = field(record, key, place);
  return v ? app::whole_number(*v) : std::nullopt;
}

std::optional<std::string> text_field(const json& record, std::string_view key, std::size_t place) {
  const auto* v = field(record, key, place);
  // The kind is checked first because get throws on a value that is not a string.
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

}  // namespace

std::optional<Mark> mark_from(const json& value) {
  const auto start = whole_field(value, "start", 0);
  const auto len = whole_field(value, "len", 1);
  auto color = text_field(value, "color", 2);
  if (!start || !len || !color) return std::nullopt;
  return Mark{*start, *len, std::move(*color)};
}

std::optional<ParaMark> para_mark_from(const json& value) {
  const auto at = whole_field(value, "at", 0);
  const auto len = whole_field(value, "len", 1);
  auto color = text_field(value, "color", 2);
  if (!at || !len || !color) return std::nullopt;
  return ParaMark{*at, *len, std::move(*color)};
}

std::optional<ParaIn> para_in_from(const json& value) {
  auto text = text_field(value, "text", 0);
  const auto* marks = field(value, "marks", 1);
  // A paragraph needs its marks list, but an empty one is accepted and gives a paragraph without
  // marks.
  if (!text || !marks || !marks->is_array()) return std::nullopt;
  ParaIn out{std::move(*text), {}};
  for (const auto& m : *marks) {
    auto mark = para_mark_from(m);
    // One bad mark refuses the whole paragraph, the marks already read included.
    if (!mark) return std::nullopt;
    out.marks.push_back(std::move(*mark));
  }
  return out;
}

}  // namespace qb::editor_marks
