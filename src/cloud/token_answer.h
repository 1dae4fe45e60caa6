#pragma once
// The JSON answer of Google's token endpoint, to a code exchange or a refresh.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace qb::google {

struct TokenAnswer {
  std::string access_token;
  std::optional<std::uint64_t> expires_in;  // seconds
  std::optional<std::string> refresh_token;
  std::optional<std::string> id_token;
  std::optional<std::string> scope;  // granted scopes, separated by single spaces
};

// Other keys are ignored; a missing access token or a value of the wrong type
// makes the answer unreadable (the reason, as the JSON reader gives it).
std::expected<TokenAnswer, std::string> read_token_answer(std::string_view body);

}  // namespace qb::google
