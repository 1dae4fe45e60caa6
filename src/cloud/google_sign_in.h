#pragma once
// Google sign-in: the authorization-code flow with PKCE in the writer's
// default browser, the browser's return on the loopback listener, the code
// exchange and the check that the Drive app-data scope was granted.

#include "app/settings.h"
#include "cloud/agent.h"
#include "cloud/form.h"
#include "cloud/loopback.h"
#include "cloud/token_answer.h"
#include "util/clock.h"

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace qb::google {

inline constexpr std::string_view kDriveAppDataScope = "https://www.googleapis.com/auth/drive.appdata";

// Opens an address in the writer's default browser: nothing, or why not.
using Opener = std::function<std::expected<void, std::string>(const std::string& url)>;

// This build's Google client: identifier and secret, made afresh each time.
struct Client {
  std::string id;
  std::string secret;
};
Client client(const app::CloudSettings& settings);

// The answer when a service has no client in this build.
std::string not_set_up(std::string_view service);

// "http://127.0.0.1:<port>", nothing after the port.
std::string redirect_address(std::uint16_t port);

std::string auth_url(const app::CloudSettings& settings, std::string_view client_id, std::string_view redirect,
                     std::string_view challenge, std::string_view state);

// Everything a Google sign-in reaches out with.
struct SignInSetup {
  const app::CloudSettings& settings;
  Agent agent;
  Opener open;
  util::Clock& clock;
  std::chrono::seconds limit = kSignInTimeLimit;
};

std::expected<TokenAnswer, std::string> sign_in(const SignInSetup& setup, const StillCurrent& current);

// A POST of form fields to Google's token endpoint, never redirected.
std::expected<DriveAnswer, std::string> post_to_token_endpoint(const app::CloudSettings& settings, const Agent& agent,
                                                               const cloud::FormFields& fields);

}  // namespace qb::google
