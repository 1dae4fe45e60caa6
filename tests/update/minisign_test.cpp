/*
 * Checks how minisign keys and signatures are parsed and verified. Good input comes from the
 * minisign tool itself, and many refusals are made by changing one line of its output.
 * Verification goes in steps: parse the signature, hash the content, then call verify with the
 * key, the hash and the version expected.
 */
#include "update/minisign.h"

#include "app/settings.h"
#include "support/minisign_keys.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include "util/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace qb::update {
namespace {

using testing::MinisignKeys;

Digest hash_of(const std::string& bytes) {
  Prehash hash;
  hash.add(bytes);
  return hash.finish();
}

std::string replace_line(const std::string& text, int index, const std::string& line) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  lines.at(index) = line;
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(MinisignKey, TheFileMinisignWritesIsAccepted) {
  const MinisignKeys keys;
  const auto file = keys.public_key_file();
  const auto key = parse_public_key(file);
  ASSERT_TRUE(key) << key.error();
  // The comment names the id as a 64-bit number in hex without leading zeros;
  // the key line stores it little-endian.
  std::uint64_t id = 0;
  // Starts from the last byte so that id[7] ends up highest: bytes 01 02 followed by zeros give
  // 0x201.
  for (int i = 7; i >= 0; --i) id = (id << 8) | key->id[i];
  char comment[64];
  // The newline belongs to the search text, so the id must match to its last digit.
  std::snprintf(comment, sizeof comment, "minisign public key %" PRIX64 "\n", id);
  EXPECT_NE(file.find(comment), std::string::npos) << file;
  EXPECT_TRUE(decode_public_key(keys.public_key_setting()));
}

TEST(MinisignKey, TheBuiltInKeyIsAccepted) {
  // The default setting holds the base64 form of a key file, so it goes through decode_public_key.
  EXPECT_TRUE(decode_public_key(app::default_settings().update_public_key));
}

TEST(MinisignKey, TheIdComesFromTheKeyLineNeverTheComment) {
  const MinisignKeys keys;
  const auto real = *parse_public_key(keys.public_key_file());
  const auto lied = parse_public_key(
      replace_line(keys.public_key_file(), 0, "untrusted comment: minisign public key 0000000000000000"));
  // A comment that disagrees with the key line is no error; it is just not used.
  ASSERT_TRUE(lied);
  EXPECT_EQ(lied->id, real.id);
}

TEST(MinisignKey, BrokenKeysAreRefused) {
  // A well-formed key line, so the cases built on it fail for their layout: a missing comment or
  // an extra line.
  const std::string good_line = "RWQUcDCZ1v2JrjEP8XUrwDpP/3Q6xfqkwtUsFiBoktI/L5i8QQWQCikq";
  // The 56 A's are as long as the good line, so that case must be refused for its contents, not
  // its length.
  for (const std::string& bad :
       {std::string("no comment line\n" + good_line + "\n"), std::string("untrusted comment: x\nshort\n"),
        std::string("untrusted comment: x\n" + std::string(56, 'A') + "\n"), std::string("untrusted comment: x\n"),
        std::string("untrusted comment: x\n" + good_line + "\nextra\n")})
    EXPECT_FALSE(parse_public_key(bad)) << bad;
  EXPECT_FALSE(decode_public_key("not base64!"));
}

// `keys` must stay above `key`, which is parsed from it during initialisation.
class MinisignVerify : public ::testing::Test {
 protected:
  const std::string content = "the archive's bytes\n";
  MinisignKeys keys;
  PublicKey key = *parse_public_key(keys.public_key_file());

  std::expected<void, std::string> check(const std::string& signature_text, const std::string& bytes,
                                         const std::string& version = "6.7.0") {
    // Parse errors and verify errors come back the same way, so one table can cover both.
    auto signature = parse_signature(signature_text);
    if (!signature) return std::unexpected(signature.error());
    return verify(key, *signature, hash_of(bytes), version);
  }
};

TEST_F(MinisignVerify, AGoodSignatureNamingTheVersionPasses) {
  // The version stands last, after other fields and a tab, so it has to be found anywhere in the
  // trusted comment. The refusals below separate fields with spaces.
  const auto signature = keys.sign_text(content, "timestamp:1700000000\tfile:q.tar.gz\tversion:6.7.0");
  const auto result = check(signature, content);
  EXPECT_TRUE(result) << result.error();
}

TEST_F(MinisignVerify, Refusals) {
  const MinisignKeys other;
  const auto good = keys.sign_text(content, "version:6.7.0 file:q.tar.gz");
  // Swaps one character for another valid base64 character, so the line still decodes and the
  // failure comes from verification. The choice between A and B guarantees a real change.
  const auto flip = [](std::string line) {
    line[10] = line[10] == 'A' ? 'B' : 'A';
    return line;
  };
  std::stringstream lines(good);
  std::vector<std::string> line(4);
  for (auto& l : line) std::getline(lines, l);
  struct Case {
    const char* what;
    std::string signature;
    std::string bytes;
    std::string version;
    std::string error;
  };
  // In the second row the caller also expects 6.8.0, so comparing versions would pass and only the
  // global signature exposes the edit. 6.7.00 begins with 6.7.0, so a comparison by prefix would
  // wrongly accept it. The legacy row is signed with the right key and version and is refused for
  // its kind alone.
  const Case cases[] = {
      {"edited trusted comment", replace_line(good, 2, "trusted comment: version:6.7.0 file:other.tar.gz"), content,
       "6.7.0", "trusted comment does not verify"},
      {"version raised in the trusted comment", replace_line(good, 2, "trusted comment: version:6.8.0 file:q.tar.gz"),
       content, "6.8.0", "trusted comment does not verify"},
      {"another key", other.sign_text(content, "version:6.7.0"), content, "6.7.0", "another key"},
      {"legacy signature", keys.sign_text(content, "version:6.7.0", true), content, "6.7.0", "legacy"},
      {"no version named", keys.sign_text(content, "timestamp:1 file:q.tar.gz"), content, "6.7.0", "names no version"},
      {"an old archive offered as a newer version", keys.sign_text(content, "version:6.6.0"), content, "6.7.0",
       "signed for version 6.6.0"},
      {"a version that only starts the same", keys.sign_text(content, "version:6.7.00"), content, "6.7.0",
       "signed for version 6.7.00"},
      {"changed archive", good, content + "x", "6.7.0", "does not match the archive"},
      {"changed global signature", replace_line(good, 3, flip(line[3])), content, "6.7.0", "does not verify"},
      {"not a signature", "untrusted comment: x\nAAAA\n", content, "6.7.0", "not a minisign signature"},
  };
  for (const auto& c : cases) {
    const auto result = check(c.signature, c.bytes, c.version);
    ASSERT_FALSE(result) << c.what;
    EXPECT_NE(result.error().find(c.error), std::string::npos) << c.what << ": " << result.error();
  }
}

TEST_F(MinisignVerify, AnOpenFileIsHashedFromItsStart) {
  testing::TempDir dir;
  testing::write_file(dir / "archive", content);
  const auto signature = *parse_signature(keys.sign(dir / "archive", "version:6.7.0"));
  util::unique_fd fd(::open((dir / "archive").c_str(), O_RDONLY | O_CLOEXEC));
  char skip[4];
  ASSERT_EQ(::read(fd.get(), skip, sizeof skip), 4);  // wherever the file's offset is
  // The offset is now 4. Hashing from there would leave out the first four bytes, and the
  // signature would not verify.
  const auto hash = prehash_file(fd.get());
  ASSERT_TRUE(hash);
  EXPECT_TRUE(verify(key, signature, *hash, "6.7.0"));
}

}  // namespace
}  // namespace qb::update
