// One log line's worth of a document script's answer.
#include "editor/word_outcome.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace qb::editor {

namespace {

// word_outcome deals with failed runs and unparsable output first, then looks up these keys in
// array order, so the log order follows this list and not the answer's. For example,
// {"done":[1,2],"saved":true} becomes "saved=true done=2".
constexpr std::array<std::string_view, 14> LOGGED_KEYS = {"error",      "stopped",  "selected",  "lit",      "missed",
                                                          "why",        "undone",   "saved",     "wasSaved", "word",
                                                          "paragraphs", "tracking", "highlight", "finalView"};

}  // namespace

std::string word_outcome(const std::expected<std::string, std::string>& result) {
  if (!result) return "failed: " + result.error();
  const auto answer = nlohmann::json::parse(*result, nullptr, false);
  if (answer.is_discarded()) return "no answer";

  std::string parts;
  auto add = [&parts](const std::string& part) {
    if (!parts.empty()) parts += ' ';
    parts += part;
  };
  if (answer.is_object()) {
    for (const std::string_view key : LOGGED_KEYS) {
      const auto it = answer.find(key);
      if (it != answer.end() && !it->is_null()) {
        // Invalid UTF-8 is replaced, since the default handler would throw. Strings are dumped
        // with quotes and escapes, so a line break in one cannot split the log line.
        add(std::string(key) + "=" + it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      }
    }
    if (const auto done = answer.find("done"); done != answer.end() && done->is_array()) {
      add("done=" + std::to_string(done->size()));
    }
  }
  // Valid JSON that is not an object also ends up here as "ok".
  return parts.empty() ? "ok" : parts;
}

}  // namespace qb::editor
