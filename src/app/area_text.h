#pragma once
// The top-level members of a storage area's text (one JSON object), found
// without building the object: each member's key and where its value's text
// lies, in bytes and in UTF-16 code units (what the page's strings count), so
// the page and the native side keep each value as the text it is stored as.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace qb::app {

struct AreaMember {
  std::string key;             // decoded
  std::string_view key_json;   // as written, quotes included
  std::string_view value;      // the value's JSON text, as written
  std::size_t value_from = 0;  // the value's place in UTF-16 code units
  std::size_t value_to = 0;
};

// The members of `text`, in the order written, views into it. A key written
// twice appears twice (the later value is the one that counts, as in any
// JSON reader). Fails with a short reason when the text is not valid UTF-8
// JSON or not an object.
std::expected<std::vector<AreaMember>, std::string> area_members(std::string_view text);

// Whether a text is one JSON value (with white space around it at most).
bool is_json_value(std::string_view text);

}  // namespace qb::app
