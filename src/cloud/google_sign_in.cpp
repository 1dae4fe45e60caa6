// The Google sign-in, step by step.
#include "cloud/google_sign_in.h"

#include "cloud/oauth_random.h"

namespace qb::google {
namespace {

// Runs one browser sign-in from start to finish on the calling thread. The listener opens first,
// because the redirect address needs its port; then the browser is sent to the authorize page, the
// code is awaited and it is exchanged for tokens. The redirect address, state and PKCE pair made
// at the start are needed again in the later steps. The first step that fails ends the sign-in
// with its error text, and nothing is stored here: the caller decides what to keep.
constexpr std::string_view kScopeNotGranted =
    "the Google Drive box wasn\u2019t ticked. Tick the box again and, on Google\u2019s page, tick \u201cSee, create "
    "and delete its own configuration data in your Google Drive\u201d: Quillbrook keeps its sync file there.";

// The scope text is a space-separated list. Items are compared whole, so a longer scope that
// merely starts with the wanted one doesn't count, and an empty text gives false.
bool grants_drive_app_data(std::string_view scope) {
  std::size_t from = 0;
  while (from <= scope.size()) {
    const auto space = std::min(scope.find(' ', from), scope.size());
    if (scope.substr(from, space - from) == kDriveAppDataScope) return true;
    from = space + 1;
  }
  return false;
}

}  // namespace

Client client(const app::CloudSettings& settings) {
  return Client{settings.google_client_id, settings.google_client_secret()};
}

std::string not_set_up(std::string_view service) {
  return std::string(service) + " sync isn't set up in this build of Quillbrook.";
}

std::string redirect_address(std::uint16_t port) { return "http://127.0.0.1:" + std::to_string(port); }

std::string auth_url(const app::CloudSettings& settings, std::string_view client_id, std::string_view redirect,
                     std::string_view challenge, std::string_view state) {
  // "offline" asks Google for a refresh token, and "consent" makes it send one again for an
  // account that agreed earlier; sign_in_and_save fails without one. The openid and email scopes
  // bring the id token from which the address is read.
  return settings.google_authorize_url + "?" +
         cloud::form_text({{"client_id", std::string(client_id)},
                           {"redirect_uri", std::string(redirect)},
                           {"response_type", "code"},
                           {"scope", "openid email " + std::string(kDriveAppDataScope)},
                           {"code_challenge", std::string(challenge)},
                           {"code_challenge_method", "S256"},
                           {"state", std::string(state)},
                           {"access_type", "offline"},
                           {"prompt", "consent"}});
}

std::expected<DriveAnswer, std::string> post_to_token_endpoint(const app::CloudSettings& settings, const Agent& agent,
                                                               const cloud::FormFields& fields) {
  // The body carries the client secret with a code or refresh token, so it must not travel on to
  // another address. Any HTTP status counts as an answer here, and the callers judge it.
  const HttpRequest request{.method = "POST",
                            .url = settings.google_token_url,
                            .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                            .body = cloud::form_text(fields),
                            .follow_redirects = false};
  auto answer = send(request, agent);
  if (!answer) return std::unexpected("Couldn't reach Google: " + answer.error().why);
  return std::move(*answer);
}

std::expected<TokenAnswer, std::string> sign_in(const SignInSetup& setup, const StillCurrent& current) {
  const Client google = client(setup.settings);
  if (google.id.empty()) return std::unexpected(not_set_up("Google"));
  // The listener closes when it goes out of scope, whatever the outcome.
  auto listener = listen_on_loopback();
  if (!listener) return std::unexpected(listener.error());
  // The same string goes into the authorize address and the code exchange, because Google rejects
  // an exchange whose redirect_uri differs.
  const std::string redirect = redirect_address(listener->port);
  auto pair = pkce();
  if (!pair) return std::unexpected(pair.error());
  auto state = random_state();
  if (!state) return std::unexpected(state.error());
  if (auto opened = setup.open(auth_url(setup.settings, google.id, redirect, pair->challenge, *state)); !opened)
    return std::unexpected(opened.error());
  auto code = wait_for_code(*listener, *state, setup.limit, current, "Google", setup.clock);
  if (!code) return std::unexpected(code.error());

  // The browser was given only the challenge. The verifier leaves the program here for the first
  // time, and Google matches the two before it honours the code.
  auto answer = post_to_token_endpoint(setup.settings, setup.agent,
                                       {{"client_id", google.id},
                                        {"client_secret", google.secret},
                                        {"code", *code},
                                        {"code_verifier", pair->verifier},
                                        {"redirect_uri", redirect},
                                        {"grant_type", "authorization_code"}});
  if (!answer) return std::unexpected(answer.error());
  if (answer->status != 200)
    return std::unexpected("Google answered " + std::to_string(answer->status) + " to the sign-in");
  auto token = read_token_answer(answer->body);
  if (!token) return std::unexpected(token.error());
  // Google lets the writer leave single permissions unticked, so a 200 answer may still lack Drive
  // access. An answer that names no scope is treated as not granted.
  if (!grants_drive_app_data(token->scope.value_or(""))) return std::unexpected(std::string(kScopeNotGranted));
  return token;
}

}  // namespace qb::google
