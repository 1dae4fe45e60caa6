// Checks a Dropbox or OneDrive request, then sends it.
#include "cloud/cloud_request.h"

#include "app/quoted.h"
#include "cloud/address.h"
#include "cloud/request_checks.h"
#include "util/web_address.h"

#include <algorithm>
#include <array>

namespace qb::cloud {
namespace {

// Follows the quoted address in a refusal, so it begins with the colon.
constexpr std::string_view kOnly = ": only Dropbox's and OneDrive's sync file";
constexpr std::string_view kGraphAppFolder = "/v1.0/me/drive/special/approot";

// The one place this address is built, so the allowed list, the Origin rule and the redirect rule
// agree on it.
std::string microsoft_token_endpoint(const app::CloudSettings& settings) {
  return settings.microsoft_login_origin + "/common/oauth2/v2.0/token";
}

// Graph's app-folder prefix covers the folder and what lies in it, nothing
// that merely begins with its name.
bool in_graph_app_folder(const app::CloudSettings& settings, std::string_view url) {
  const std::string prefix = settings.graph_origin + std::string(kGraphAppFolder);
  if (!url.starts_with(prefix)) return false;
  // With the prefix ending in "approot", "approot", "approot:/notes" and "approot/children" pass,
  // while "approot2" and "approot?x" do not.
  const std::string_view rest = url.substr(prefix.size());
  return rest.empty() || rest.front() == ':' || rest.front() == '/';
}

bool on_download_host(const app::CloudSettings& settings, std::string_view url) {
  const auto address = parse_address(url);
  if (!address || address->scheme != "https" || address->has_user) return false;
  // Only the default port; a loopback name (the tests' fake download host,
  // set through the download domains) keeps the port it listens on.
  if (!address->port.empty() && address->port != "443" && !util::is_loopback_host(address->host)) return false;
  if (address->host.ends_with('.')) return false;
  // This compares only the end of the text, so a suffix's leading dot counts: ".files.example"
  // takes "a.files.example" but not "afiles.example", while "files.example" would take both.
  return std::ranges::any_of(settings.onedrive_download_suffixes,
                             [&](const std::string& suffix) { return address->host.ends_with(suffix); });
}

bool same_name(std::string_view a, std::string_view b) {
  return util::lowercase_ascii(std::string(a)) == util::lowercase_ascii(std::string(b));
}

}  // namespace

bool allowed_address(const app::CloudSettings& settings, std::string_view url) {
  // Has to come before the prefix tests, which compare plain text: "/2/files/../x" begins with an
  // allowed prefix but names a place outside it.
  if (path_trouble(url)) return false;
  const std::array<std::string, 4> prefixes = {
      settings.dropbox_content_origin + "/2/files/", settings.dropbox_api_origin + "/2/files/",
      settings.dropbox_api_origin + "/oauth2/token", microsoft_token_endpoint(settings)};
  if (std::ranges::any_of(prefixes, [url](const std::string& prefix) { return url.starts_with(prefix); })) return true;
  return in_graph_app_folder(settings, url) || on_download_host(settings, url);
}

// A header not on the list is dropped without a word, but a repeated name or a control character
// in a passed value fails the whole request.
std::expected<std::vector<std::pair<std::string, std::string>>, std::string> passed_headers(
    const std::map<std::string, std::string>& headers) {
  static constexpr std::array<std::string_view, 3> kPassed = {"content-type", "dropbox-api-arg", "authorization"};
  std::vector<std::pair<std::string, std::string>> passed;
  // The map keeps "Authorization" and "authorization" as two entries, because its keys differ by
  // case. The names already kept are therefore compared again without case.
  for (const auto& header : headers) {
    const std::string& name = header.first;
    const std::string& value = header.second;
    if (std::ranges::none_of(kPassed, [&](std::string_view known) { return same_name(name, known); })) continue;
    // Two spellings of one name would both be sent.
    if (std::ranges::any_of(passed, [&](const auto& kept) { return same_name(kept.first, name); }))
      return std::unexpected("Won't send the " + app::controls_escaped(name) + " header twice");
    if (has_control_character(value))
      return std::unexpected("Won't send the " + app::controls_escaped(name) +
                             " header: it holds a line break or a control character");
    passed.emplace_back(name, value);
  }
  return passed;
}

bool needs_origin(const app::CloudSettings& settings, std::string_view url) {
  return url == microsoft_token_endpoint(settings);
}

// Address, method and headers are checked in that order, and the first problem is returned before
// anything is sent.
std::expected<google::DriveAnswer, std::string> request(const app::Settings& settings, const google::Agent& agent,
                                                        const std::string& method, const std::string& url,
                                                        const std::map<std::string, std::string>& headers,
                                                        const std::optional<std::string>& body) {
  const app::CloudSettings& cloud = settings.cloud;
  if (!allowed_address(cloud, url))
    return std::unexpected("Won't send " + app::quoted_literal(url) + std::string(kOnly));
  // The verb that checked_method returns is what goes out, not the caller's text.
  auto verb = checked_method(method);
  if (!verb) return std::unexpected(verb.error());
  auto passed = passed_headers(headers);
  if (!passed) return std::unexpected(passed.error());
  google::HttpRequest outgoing{.method = *verb, .url = url, .headers = std::move(*passed), .body = body};
  // Added after the filter, which drops any Origin the panel wrote, so the request carries just
  // this one.
  if (needs_origin(cloud, url)) outgoing.headers.emplace_back("Origin", settings.site_origin());
  // Token requests carry codes and refresh tokens: they follow no redirect.
  outgoing.follow_redirects =
      !url.starts_with(cloud.dropbox_api_origin + "/oauth2/token") && !url.starts_with(microsoft_token_endpoint(cloud));
  // A copy, so the caller's agent stays as it was. Any redirect check it already had is replaced.
  // The lambda refers to the settings, which outlive the call to send().
  google::Agent guarded = agent;
  guarded.hop_allowed = [&cloud](const std::string& next) -> std::optional<std::string> {
    // A redirect has to meet the same rule as the first address. A hop to a download host may go
    // on, and one to any other unlisted place ends the request with this text.
    if (allowed_address(cloud, next)) return std::nullopt;
    return "Won't follow " + app::quoted_literal(next) + std::string(kOnly);
  };
  auto answer = google::send(outgoing, guarded);
  if (!answer) {
    // A refusal is already a full message and is passed on as it is. Other failures hold only the
    // reason, giving for example "Couldn't reach it: no answer within the time limit".
    if (answer.error().refused) return std::unexpected(answer.error().why);
    return std::unexpected("Couldn't reach it: " + answer.error().why);
  }
  return std::move(*answer);
}

}  // namespace qb::cloud
