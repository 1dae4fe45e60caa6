// The access check of a document-script request, on a snapshot of the lists.
#include "editor/word_request.h"

#include <nlohmann/json.hpp>

namespace qb::editor {

namespace {

using nlohmann::ordered_json;

// word_request gives back this fixed probe, the request untouched, or the request written out
// again with the stored path. It parses into ordered_json so that the rewritten text keeps the
// keys in the order they came.
constexpr std::string_view FIRST_START_PROBE = R"({"action":"probe","path":""})";

bool is_action(const ordered_json& request, std::string_view action) {
  const auto it = request.find("action");
  return it != request.end() && it->is_string() && it->get_ref<const std::string&>() == action;
}

// Turning the highlight off may come just after the document left the list.
bool turns_highlight_off(const ordered_json& request) {
  const auto items = request.find("items");
  // The items must be present as an empty array; a light without an items key does not count as
  // turning off.
  return is_action(request, "light") && items != request.end() && items->is_array() && items->empty();
}

}  // namespace

std::optional<std::string> word_request(const source::Lists& lists, std::string_view request) {
  auto parsed = ordered_json::parse(request, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto path = parsed.find("path");
  if (path == parsed.end() || !path->is_string()) return std::nullopt;
  const std::string& asked = path->get_ref<const std::string&>();

  if (asked.empty() && is_action(parsed, "probe")) return std::string(FIRST_START_PROBE);

  // Turning the highlight off searches the first two lists, every other request only the first.
  const std::size_t lists_to_search = turns_highlight_off(parsed) ? 2 : 1;
  const auto stored = source::tracked_match_among(lists, lists_to_search, asked);
  if (!stored) return std::nullopt;
  // `asked` refers to the string inside `parsed`, so it must be compared before the path is
  // overwritten below.
  if (stored->string() == asked) return std::string(request);
  *path = stored->string();
  return parsed.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace qb::editor
