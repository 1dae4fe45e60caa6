#pragma once
// Standard base64 (RFC 4648 alphabet with "=" padding), strict on decoding:
// only canonical text is accepted.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace qb::util {

std::string base64_encode(std::string_view bytes);
std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text);

// The URL- and file-name-safe alphabet ("-" and "_") without "=" padding, as
// sign-in codes, states and web tokens are written.
std::string base64url_encode(std::string_view bytes);
std::expected<std::vector<std::uint8_t>, std::string> base64url_decode(std::string_view text);

}  // namespace qb::util
