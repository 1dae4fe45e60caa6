// Reads the token endpoint's answer.
#include "cloud/token_answer.h"

#include "app/quoted.h"

#include <nlohmann/json.hpp>

namespace qb::google {
namespace {

using Json = nlohmann::json;

// The result has two layers: an error for a value of the wrong type, and an empty optional for a
// key that is absent or null. An empty string still counts as a text.
std::expected<std::optional<std::string>, std::string> optional_text(const Json& answer, const char* key) {
  const auto found = answer.find(key);
  if (found == answer.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) return std::unexpected(std::string("the token answer's ") + key + " is not a text");
  return found->get<std::string>();
}

}  // namespace

std::expected<TokenAnswer, std::string> read_token_answer(std::string_view body) {
  Json answer;
  try {
    answer = Json::parse(body);
  } catch (const Json::exception& error) {
    return std::unexpected(app::controls_escaped(error.what()));
  }
  // Without this check an answer such as [] would be reported as lacking an access_token, since
  // find comes back empty-handed on anything but an object.
  if (!answer.is_object()) return std::unexpected(std::string("the token answer is not a JSON object"));
  TokenAnswer token;
  const auto access = answer.find("access_token");
  if (access == answer.end() || !access->is_string())
    return std::unexpected(std::string("the token answer has no access_token text"));
  token.access_token = access->get<std::string>();
  if (const auto expires = answer.find("expires_in"); expires != answer.end() && !expires->is_null()) {
    // The parser stores a whole number without a sign as unsigned, so 3599 passes, while -1,
    // 3599.0 and "3599" are refused.
    if (!expires->is_number_unsigned())
      return std::unexpected(std::string("the token answer's expires_in is not a whole number of seconds"));
    token.expires_in = expires->get<std::uint64_t>();
  }
  for (auto [field, key] : {std::pair{&token.refresh_token, "refresh_token"}, std::pair{&token.id_token, "id_token"},
                            std::pair{&token.scope, "scope"}}) {
    // The first field of the wrong type ends the reading, and the partly filled token is not
    // returned.
    auto text = optional_text(answer, key);
    if (!text) return std::unexpected(text.error());
    *field = std::move(*text);
  }
  return token;
}

}  // namespace qb::google
