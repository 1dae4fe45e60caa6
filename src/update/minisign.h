#pragma once
// Minisign signatures as release archives carry them: an Ed25519 signature
// over the BLAKE2b-512 hash of the file, and a global signature that binds a
// trusted comment to it. Only the hashed form is accepted.

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include <openssl/types.h>

namespace qb::update {

using KeyId = std::array<std::uint8_t, 8>;
using Digest = std::array<std::uint8_t, 64>;

struct PublicKey {
  KeyId id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  KeyId key_id{};
  std::array<std::uint8_t, 64> file_signature{};
  std::string trusted_comment;  // the text after "trusted comment: "
  std::array<std::uint8_t, 64> global_signature{};
};

// A minisign public-key file: an "untrusted comment:" line, then the key
// line. The key id is the one in the key line; the comment is never read.
std::expected<PublicKey, std::string> parse_public_key(std::string_view file_text);

// The program's setting form: the public-key file as base64 text.
std::expected<PublicKey, std::string> decode_public_key(std::string_view base64);

// A ".minisig" file's four lines. A legacy (unhashed) signature is refused here.
std::expected<Signature, std::string> parse_signature(std::string_view file_text);

// BLAKE2b-512, fed piece by piece.
class Prehash {
 public:
  Prehash();
  void add(std::string_view bytes);
  Digest finish();

 private:
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx_;
};

// The hash of everything in an open file, read from its start with pread.
std::expected<Digest, std::string> prehash_file(int fd);

// Checks, in this order: the key id, the file signature over the hash, the
// global signature over the file signature and the trusted comment, and only
// then the trusted comment's "version:<v>", which must be `version`.
std::expected<void, std::string> verify(const PublicKey& key, const Signature& signature, const Digest& file_hash,
                                        std::string_view version);

}  // namespace qb::update
