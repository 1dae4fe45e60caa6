// A storage area's text as the program reads it back, member by member,
// held to what a whole JSON reader makes of the same text.

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/area_text.h"
#include "fuzz_support.h"
#include "util/read_file.h"
#include "util/utf16.h"

namespace {

void expect(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nlohmann::json;
  const std::string_view text = qb::fuzz::as_text(data, size);
  // The JSON reader stops at a NUL byte as at the end of its input.
  const bool accepted = text.find('\0') == std::string_view::npos && json::accept(text);
  const bool value = qb::app::is_json_value(text);
  // The walk may take more than the reader (a lone surrogate the page wrote, a
  // number past a double's range), never less.
  if (accepted) expect(value);

  const auto members = qb::app::area_members(text);
  if (!members) {
    if (accepted) expect(!json::parse(text).is_object());
    return 0;
  }
  expect(value);
  for (const auto& member : *members) {
    expect(member.key_json.data() >= text.data() && member.value.data() >= member.key_json.data() &&
           member.value.data() + member.value.size() <= text.data() + text.size());
    expect(qb::app::is_json_value(member.value));
    const std::string_view before(text.data(), static_cast<std::size_t>(member.value.data() - text.data()));
    expect(member.value_from == static_cast<std::size_t>(qb::util::utf16_length(before)));
    expect(member.value_to - member.value_from == static_cast<std::size_t>(qb::util::utf16_length(member.value)));
    if (accepted) expect(json::parse(member.key_json).get<std::string>() == member.key);
  }
  return 0;
}
