// Checks a Drive request, then sends it.
#include "cloud/drive_request.h"

#include "app/quoted.h"
#include "cloud/request_checks.h"

namespace qb::google {
namespace {

// Puts three checks in front of a Drive call and then sends it: the address must match one of two
// prefixes, the method must pass checked_method, and the token must hold no control character. The
// prefixes used for the first check are also copied into the agent's hop check, so a redirect
// meets the same rule as the first address. The first check that fails ends the request before
// anything is sent.
std::string refusal(const std::string& url) {
  return "Won't send " + app::quoted_literal(url) + ": only the Google Drive API";
}

}  // namespace

std::vector<std::string> drive_prefixes(const app::CloudSettings& settings) {
  return {settings.drive_api_origin + "/drive/v3/", settings.drive_api_origin + "/upload/drive/v3/"};
}

std::expected<DriveAnswer, std::string> drive_request(const app::CloudSettings& settings, const Agent& agent,
                                                      const std::string& method, const std::string& url,
                                                      const std::string& token,
                                                      const std::optional<std::string>& body) {
  const auto prefixes = drive_prefixes(settings);
  if (!cloud::allowed_by_prefixes(url, prefixes)) return std::unexpected(refusal(url));
  auto verb = cloud::checked_method(method);
  if (!verb) return std::unexpected(verb.error());
  // The token is joined into the Authorization header below, where a line break would start
  // another header.
  if (cloud::has_control_character(token))
    return std::unexpected(std::string("Won't send that token: it holds a control character"));

  HttpRequest request{.method = *verb, .url = url, .headers = {{"Authorization", "Bearer " + token}}, .body = body};
  if (body) request.headers.emplace_back("Content-Type", "application/json; charset=UTF-8");
  // The agent arrives const, so the hop check goes on a copy, and the lambda holds its own copy of
  // the prefixes.
  Agent guarded = agent;
  guarded.hop_allowed = [prefixes](const std::string& next) -> std::optional<std::string> {
    if (cloud::allowed_by_prefixes(next, prefixes)) return std::nullopt;
    return "Won't follow " + app::quoted_literal(next) + ": only the Google Drive API";
  };
  auto answer = send(request, guarded);
  if (!answer) {
    if (answer.error().refused) return std::unexpected(answer.error().why);
    return std::unexpected("Couldn't reach Google Drive: " + answer.error().why);
  }
  return std::move(*answer);
}

}  // namespace qb::google
