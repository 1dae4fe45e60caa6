// Minisign formats and their checks, on OpenSSL 3's Ed25519 and BLAKE2b-512.
#include "update/minisign.h"

#include "util/base64.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace qb::update {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
// The closing space counts: parse_signature cuts off exactly this length, and what remains must be
// byte for byte the text that was signed.
constexpr std::string_view kTrusted = "trusted comment: ";

// Lines without their "\n" or "\r\n"; a final line break adds no empty line.
std::vector<std::string_view> lines_of(std::string_view text) {
  // The views point into `text`, so they last only as long as the caller's buffer. "a\r\n\r\nb\n"
  // gives "a", an empty line and "b".
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Bad base64 and a wrong length both give nullopt. The fixed offsets used by the parsers below
// rely on this exact size.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> decode_exact(std::string_view base64) {
  auto bytes = util::base64_decode(base64);
  if (!bytes || bytes->size() != N) return std::nullopt;
  std::array<std::uint8_t, N> out{};
  std::ranges::copy(*bytes, out.begin());
  return out;
}

// `sig` must point to 64 bytes. A failed setup answers false just as a mismatch does, so no
// OpenSSL error can pass for a valid signature.
bool ed25519_verify(const std::array<std::uint8_t, 32>& key, const std::uint8_t* sig, const std::uint8_t* message,
                    std::size_t length) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), &EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!pkey || !ctx) return false;
  // No digest is named because Ed25519 does its own hashing and takes the message in one call. For
  // the archive, that message is its 64-byte BLAKE2b hash.
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  // Compared with 1 because failures can also be negative, which would count as true.
  return EVP_DigestVerify(ctx.get(), sig, 64, message, length) == 1;
}

}  // namespace

std::expected<PublicKey, std::string> parse_public_key(std::string_view file_text) {
  const auto lines = lines_of(file_text);
  if (lines.size() != 2 || !lines[0].starts_with(kUntrusted))
    return std::unexpected(std::string("the update key is not a minisign public-key file"));
  // 42 bytes: 2 for the algorithm letters, 8 for the key id from offset 2, and 32 for the key from
  // offset 10.
  const auto raw = decode_exact<42>(lines[1]);
  if (!raw || (*raw)[0] != 'E' || (*raw)[1] != 'd')
    return std::unexpected(std::string("the update key line is not an Ed25519 minisign key"));
  PublicKey key;
  std::copy_n(raw->begin() + 2, 8, key.id.begin());
  std::copy_n(raw->begin() + 10, 32, key.key.begin());
  return key;
}

// Two layers of base64: the outer one yields the file's text, whose second line is base64 again.
// The result holds copies, so the decoded buffer may go.
std::expected<PublicKey, std::string> decode_public_key(std::string_view base64) {
  auto file = util::base64_decode(base64);
  if (!file) return std::unexpected("the update key is not base64: " + file.error());
  return parse_public_key(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}

// Checks form only. Nothing in the result, the trusted comment included, is proven until verify
// has accepted it.
std::expected<Signature, std::string> parse_signature(std::string_view file_text) {
  const auto lines = lines_of(file_text);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
    return std::unexpected(std::string("the signature is not a minisign signature"));
  // 74 bytes: 2 algorithm letters, 8 of key id and 64 of signature.
  const auto raw = decode_exact<74>(lines[1]);
  const auto global = decode_exact<64>(lines[3]);
  if (!raw || !global) return std::unexpected(std::string("the signature is not a minisign signature"));
  // The forms differ just in the second letter's case, "Ed" against "ED". This test comes first so
  // that the legacy form gets its own message.
  if ((*raw)[0] == 'E' && (*raw)[1] == 'd')
    return std::unexpected(std::string("the signature is in minisign's legacy unhashed form, which is not accepted"));
  if ((*raw)[0] != 'E' || (*raw)[1] != 'D')
    return std::unexpected(std::string("the signature is not a minisign signature"));
  Signature signature;
  std::copy_n(raw->begin() + 2, 8, signature.key_id.begin());
  std::copy_n(raw->begin() + 10, 64, signature.file_signature.begin());
  signature.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  signature.global_signature = *global;
  return signature;
}

Prehash::Prehash() : ctx_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
  EVP_DigestInit_ex(ctx_.get(), EVP_blake2b512(), nullptr);
}

// Piece boundaries don't matter: adding "ab" then "c" gives the same digest as adding "abc".
void Prehash::add(std::string_view bytes) { EVP_DigestUpdate(ctx_.get(), bytes.data(), bytes.size()); }

// Call once, after the last add: finalising ends the context's use until it is initialised again,
// which happens only in the constructor.
Digest Prehash::finish() {
  Digest digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx_.get(), digest.data(), &length);
  return digest;
}

// Keeps its own offset in `at` and leaves the descriptor's position alone, so a caller that goes
// on to read the file must rewind it itself.
std::expected<Digest, std::string> prehash_file(int fd) {
  Prehash hash;
  std::vector<char> buffer(1 << 16);
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(std::string("couldn't read the download: ") + std::strerror(errno));
    }
    if (n == 0) break;
    hash.add(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    // Moves on by what was really read, so a short read of 1,000 bytes makes the next one start
    // 1,000 further, with no gap.
    at += n;
  }
  return hash.finish();
}

std::expected<void, std::string> verify(const PublicKey& key, const Signature& signature, const Digest& file_hash,
                                        std::string_view version) {
  // The id is only a label that neither signature covers; comparing it first gives a clearer
  // message than a failed signature would.
  if (signature.key_id != key.id) return std::unexpected(std::string("the signature was made with another key"));
  if (!ed25519_verify(key.key, signature.file_signature.data(), file_hash.data(), file_hash.size()))
    return std::unexpected(std::string("the signature does not match the archive"));
  // Signing the 64 signature bytes together with the comment ties the two: a comment taken from
  // another release's signature fails here.
  std::string signed_part(signature.file_signature.begin(), signature.file_signature.end());
  signed_part += signature.trusted_comment;
  if (!ed25519_verify(key.key, signature.global_signature.data(),
                      reinterpret_cast<const std::uint8_t*>(signed_part.data()), signed_part.size()))
    return std::unexpected(std::string("the signature's trusted comment does not verify"));
  // The trusted comment is read only now that it is known to be the signer's.
  bool named = false;
  std::string_view rest = signature.trusted_comment;
  while (!rest.empty()) {
    const auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const auto end = rest.find_first_of(" \t");
    const auto word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    if (!word.starts_with("version:")) continue;
    // 8 is the length of "version:". The comparison is by exact text, so "1.2" doesn't match
    // "1.2.0". Every such word must match: "version:1.2 version:1.3" is refused whichever of the
    // two is on offer.
    if (word.substr(8) != version)
      return std::unexpected("the archive was signed for version " + std::string(word.substr(8)) + ", not " +
                             std::string(version));
    named = true;
  }
  // A correctly signed comment without a version word is refused too, since nothing would then tie
  // the archive to the version on offer.
  if (!named) return std::unexpected(std::string("the signature names no version"));
  return {};
}

}  // namespace qb::update
