#pragma once
// The writer's Google account on disk: google.json in the data folder holds
// the refresh token and the account's e-mail address, private to the user.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qb::google {

struct Stored {
  std::string refresh_token;
  std::optional<std::string> email;
};

inline constexpr std::string_view kAccountFile = "google.json";

std::filesystem::path account_path(const std::filesystem::path& dir);

// The stored account, or none: a missing file, anything but a small regular
// file, text that is not the account's JSON, or an empty refresh token.
std::optional<Stored> load(const std::filesystem::path& dir);

// {"refresh_token":…,"email":…} written atomically with mode 0600.
std::expected<void, std::string> save(const std::filesystem::path& dir, const Stored& stored);

// Deletes google.json; a missing file is fine, other failures are ignored.
void remove_account(const std::filesystem::path& dir);

// The id token's `email` claim, read without checking the signature: the
// token comes straight from Google's token endpoint over TLS.
std::optional<std::string> email_from_id_token(std::string_view id_token);

}  // namespace qb::google
