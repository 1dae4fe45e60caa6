// PKCE and states on OpenSSL's random source and SHA-256.
#include "cloud/oauth_random.h"

#include "util/base64.h"

#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>

namespace qb::google {
namespace {

// The zero-filled string is only the buffer. It is encoded only after RAND_bytes reports success,
// so a failure gives an error and never a predictable text.
std::expected<std::string, std::string> random_text(std::size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) {
    std::array<char, 256> why{};
    ERR_error_string_n(ERR_get_error(), why.data(), why.size());
    return std::unexpected("The secure random source failed: " + std::string(why.data()));
  }
  return util::base64url_encode(raw);
}

}  // namespace

std::string pkce_challenge(std::string_view verifier) {
  // The hash runs over the verifier's characters as sent, not over the random bytes they encode,
  // because the token endpoint repeats the same hash on the text it receives. The digest is
  // encoded as its 32 raw bytes, not as hex.
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest.data());
  return util::base64url_encode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::expected<Pkce, std::string> pkce() {
  auto verifier = random_text(32);
  if (!verifier) return std::unexpected(verifier.error());
  return Pkce{*verifier, pkce_challenge(*verifier)};
}

std::expected<std::string, std::string> random_state() { return random_text(16); }

}  // namespace qb::google
