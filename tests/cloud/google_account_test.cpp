// google.json: what counts as a stored account, the exact bytes written and
// their mode, and the e-mail address read from an id token.
#include "cloud/google_account.h"

#include "support/temp_dir.h"
#include "util/base64.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace qb::google {
namespace {

using testing::TempDir;

// Checks google.json and the id token reader from outside. Each file test works in temporary
// folders of its own: load() is given files made by hand, and save() is judged by the raw bytes
// and the mode it leaves, so a mistake the two shared would not cancel out. The token test touches
// no file.
std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// lstat() looks at a link itself rather than at its target. The mask drops the file type, so
// 0100600 becomes 0600; info starts at zero, so a failed call gives 0 and fails the comparison
// with 0600.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 0777;
}

TEST(GoogleAccountFile, WhatCountsAsAStoredAccount) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file
    std::optional<std::string> refresh;  // none: no usable account
    std::optional<std::string> email;
  };
  // The address is optional, but its type counts: null or no key leaves a usable account, a number
  // spoils it. The 1 MiB row is valid JSON with a token, 1,048,611 bytes with the 35 around the
  // address, so its size is what refuses it.
  for (const auto& c : {
           Case{"missing", std::nullopt, std::nullopt, std::nullopt},
           Case{"both", R"({"refresh_token":"1//r","email":"a@b.example"})", "1//r", "a@b.example"},
           Case{"null address", R"({"refresh_token":"1//r","email":null})", "1//r", std::nullopt},
           Case{"no email key", R"({"refresh_token":"1//r"})", "1//r", std::nullopt},
           Case{"empty token", R"({"refresh_token":"","email":"a@b.example"})", std::nullopt, std::nullopt},
           Case{"no token", R"({"email":"a@b.example"})", std::nullopt, std::nullopt},
           Case{"not JSON", "refresh_token=1//r", std::nullopt, std::nullopt},
           Case{"a list", R"(["1//r"])", std::nullopt, std::nullopt},
           Case{"a number for the address", R"({"refresh_token":"1//r","email":7})", std::nullopt, std::nullopt},
           Case{"1 MiB", R"({"refresh_token":"1//r","email":")" + std::string(1 << 20, 'a') + "\"}", std::nullopt,
                std::nullopt},
       }) {
    TempDir dir;
    if (c.content) testing::write_file(dir / "google.json", *c.content);
    const auto stored = load(dir.path());
    // Past this check stored and c.refresh are both set or both empty, and the empty pair is
    // skipped before either is read.
    ASSERT_EQ(stored.has_value(), c.refresh.has_value()) << c.name;
    if (!stored) continue;
    EXPECT_EQ(stored->refresh_token, *c.refresh) << c.name;
    EXPECT_EQ(stored->email, c.email) << c.name;
  }
}

TEST(GoogleAccountFile, AFifoInItsPlaceIsNoAccountAndNeverHangs) {
  TempDir dir;
  // Opening a FIFO to read normally blocks until someone opens it to write. Nobody does here, so a
  // plain open would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "google.json").c_str(), 0600), 0);
  EXPECT_FALSE(load(dir.path()));
}

TEST(GoogleAccountFile, SavedAsCompactJsonPrivateToTheUser) {
  struct Case {
    Stored stored;
    const char* bytes;
  };
  // A missing address is written as null rather than left out.
  for (const auto& c :
       {Case{{"1//r", "writer@example.com"}, R"({"refresh_token":"1//r","email":"writer@example.com"})"},
        Case{{"1//r", std::nullopt}, R"({"refresh_token":"1//r","email":null})"}}) {
    TempDir dir;
    ASSERT_TRUE(save(dir.path(), c.stored));
    EXPECT_EQ(read_all(dir / "google.json"), c.bytes);
    EXPECT_EQ(mode_of(dir / "google.json"), 0600u);
    EXPECT_FALSE(std::filesystem::exists(dir / "google.json.tmp"));
  }
}

TEST(GoogleAccountFile, AStaleOpenTempFileDoesNotOpenTheAccount) {
  TempDir dir;
  testing::write_file(dir / "google.json.tmp", "stale");
  // Set by hand so the umask has no say. Were save() to write into this file as it stands and
  // rename it, the account would end up at 0644, readable by other users.
  ASSERT_EQ(::chmod((dir / "google.json.tmp").c_str(), 0644), 0);
  ASSERT_TRUE(save(dir.path(), {"1//r", std::nullopt}));
  EXPECT_EQ(mode_of(dir / "google.json"), 0600u);
}

TEST(GoogleAccountFile, ALinkAtTheTempPathIsNotFollowed) {
  TempDir dir;
  testing::write_file(dir / "elsewhere.txt", "someone else's");
  std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "google.json.tmp");
  // The stale plain file above is no obstacle, but a link in its place makes save() fail and is
  // left there, with neither its target nor google.json written.
  const auto saved = save(dir.path(), {"1//r", std::nullopt});
  ASSERT_FALSE(saved);
  EXPECT_TRUE(saved.error().starts_with("Couldn't save " + (dir / "google.json").string() + ": ")) << saved.error();
  EXPECT_EQ(read_all(dir / "elsewhere.txt"), "someone else's");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "google.json.tmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "google.json"));
}

TEST(GoogleAccountFile, TheAddressInAnIdToken) {
  const auto piece = [](const std::string& json) { return util::base64url_encode(json); };
  const std::string claims = piece(R"({"email":"writer@example.com","sub":"1"})");
  // Chosen so the base64 needs padding, written with it as some encoders do.
  const std::string padded_json = R"({"email":"a@b.c"})";
  // The text is 17 bytes, five groups of three with 2 left over, so its encoding ends in one "=".
  ASSERT_NE(padded_json.size() % 3, 0u);
  const std::string padded = util::base64_encode(padded_json);
  struct Case {
    std::string token;
    std::optional<std::string> email;
  };
  // The claims are the piece after the first dot. The pieces around it need not be valid: "h" will
  // do for the header, and the signature may be absent. A token without a dot gives no address,
  // even when it is the claims themselves.
  for (const auto& c : {
           Case{"eyJhbGciOiJub25lIn0." + claims + ".sig", "writer@example.com"},
           Case{"h." + claims, "writer@example.com"},
           Case{"h." + padded + ".sig", "a@b.c"},
           Case{"h." + piece(R"({"sub":"1"})") + ".sig", std::nullopt},
           Case{"h." + piece(R"({"email":["writer@example.com"]})") + ".sig", std::nullopt},
           Case{"h." + piece("not json") + ".sig", std::nullopt},
           Case{"h.!!!.sig", std::nullopt},
           Case{claims, std::nullopt},
           Case{"", std::nullopt},
       }) {
    EXPECT_EQ(email_from_id_token(c.token), c.email) << c.token;
  }
}

}  // namespace
}  // namespace qb::google
