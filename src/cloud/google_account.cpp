// Reads and writes google.json.
#include "cloud/google_account.h"

#include "app/atomic_file.h"
#include "util/base64.h"
#include "util/read_file.h"

#include <nlohmann/json.hpp>

namespace qb::google {
namespace {

// The file holds one token and one address: anything larger is not ours.
constexpr std::size_t kAccountFileLimit = 64 * 1024;

// The false argument turns parse exceptions off, so bad JSON comes back as a discarded value and
// leaves here as none. Valid JSON may still be a number or an array, so callers check for an
// object themselves.
std::optional<nlohmann::json> parsed(std::string_view text) {
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace

std::filesystem::path account_path(const std::filesystem::path& dir) { return dir / kAccountFile; }

std::optional<Stored> load(const std::filesystem::path& dir) {
  const auto text = util::read_text_file(account_path(dir), kAccountFileLimit);
  if (!text) return std::nullopt;
  const auto value = parsed(*text);
  if (!value || !value->is_object()) return std::nullopt;
  const auto token = value->find("refresh_token");
  if (token == value->end() || !token->is_string() || token->get<std::string>().empty()) return std::nullopt;
  Stored stored{.refresh_token = token->get<std::string>()};
  // A missing or null address is accepted, because save writes null when the address isn't known.
  // An address of another type makes the whole file count as no account.
  if (const auto email = value->find("email"); email != value->end() && !email->is_null()) {
    if (!email->is_string()) return std::nullopt;
    stored.email = email->get<std::string>();
  }
  return stored;
}

std::expected<void, std::string> save(const std::filesystem::path& dir, const Stored& stored) {
  nlohmann::ordered_json value;
  value["refresh_token"] = stored.refresh_token;
  value["email"] = stored.email ? nlohmann::ordered_json(*stored.email) : nlohmann::ordered_json(nullptr);
  return app::write_atomic(account_path(dir), value.dump(), app::kPrivateFile);
}

void remove_account(const std::filesystem::path& dir) {
  std::error_code ignored;
  // The error_code overload reports a failure in its argument and doesn't throw, so sign_out isn't
  // interrupted here.
  std::filesystem::remove(account_path(dir), ignored);
}

std::optional<std::string> email_from_id_token(std::string_view id_token) {
  const auto first = id_token.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  const auto second = id_token.find('.', first + 1);
  // The claims are the middle of the token's three dot-separated parts. In "aaa.bbb.ccc" the dots
  // are at 3 and 7, so this takes 3 characters from 4, "bbb". Without a second dot, everything
  // after the first is taken.
  std::string_view claims = id_token.substr(first + 1, second == std::string_view::npos ? second : second - first - 1);
  while (!claims.empty() && claims.back() == '=') claims.remove_suffix(1);
  const auto bytes = util::base64url_decode(claims);
  // A token that can't be read costs only the address: the sign-in goes on and saves the account
  // without one.
  if (!bytes) return std::nullopt;
  const auto value = parsed(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!value || !value->is_object()) return std::nullopt;
  const auto email = value->find("email");
  if (email == value->end() || !email->is_string()) return std::nullopt;
  return email->get<std::string>();
}

}  // namespace qb::google
