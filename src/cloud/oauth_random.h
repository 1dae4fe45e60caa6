#pragma once
// The secrets a sign-in makes for itself, from the system's secure random
// source: the PKCE pair and the state that ties the browser's return to it.

#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace qb::google {

struct Pkce {
  std::string verifier;   // 43 characters of unpadded base64url
  std::string challenge;  // base64url of the verifier's SHA-256 (method S256)
};

std::expected<Pkce, std::string> pkce();

// The S256 challenge of a verifier.
std::string pkce_challenge(std::string_view verifier);

// 16 random bytes as 22 characters of unpadded base64url.
std::expected<std::string, std::string> random_state();

}  // namespace qb::google
