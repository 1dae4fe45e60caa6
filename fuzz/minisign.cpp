// Release signatures and keys as the program reads them, and the signed
// comment read once its signature holds: the input is read as a signature
// file, a key file and a key setting; its first line is also signed as the
// trusted comment with a key of this run's own and checked against the
// version the rest of the input names.

#include <openssl/evp.h>

#include <cstdlib>
#include <memory>

#include "fuzz_support.h"
#include "update/minisign.h"

namespace {

using namespace qb::update;

struct Signer {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                          &EVP_PKEY_free};
  PublicKey public_key;

  Signer() {
    std::size_t length = public_key.key.size();
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), public_key.key.data(), &length) != 1) std::abort();
    public_key.id = {1, 2, 3, 4, 5, 6, 7, 8};
  }

  std::array<std::uint8_t, 64> sign(std::string_view message) const {
    std::array<std::uint8_t, 64> signature{};
    std::size_t length = signature.size();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), signature.data(), &length, reinterpret_cast<const std::uint8_t*>(message.data()),
                       message.size()) != 1)
      std::abort();
    return signature;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = qb::fuzz::as_text(data, size);
  (void)parse_signature(text);
  (void)parse_public_key(text);
  (void)decode_public_key(text);

  static const Signer signer;
  const std::size_t newline = text.find('\n');
  Signature signature;
  signature.key_id = signer.public_key.id;
  signature.trusted_comment = std::string(text.substr(0, newline));
  const std::string_view version = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
  const Digest hash = Prehash().finish();
  signature.file_signature = signer.sign(std::string_view(reinterpret_cast<const char*>(hash.data()), hash.size()));
  const std::string file_signature(signature.file_signature.begin(), signature.file_signature.end());
  signature.global_signature = signer.sign(file_signature + signature.trusted_comment);
  const auto checked = verify(signer.public_key, signature, hash, version);
  // Only a comment naming that version passes.
  if (checked && signature.trusted_comment.find("version:" + std::string(version)) == std::string::npos) std::abort();
  return 0;
}
