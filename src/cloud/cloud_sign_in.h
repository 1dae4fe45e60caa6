#pragma once
// Dropbox and OneDrive sign-in: the service's authorize page in the default
// browser with a state that names this sign-in's loopback return address;
// the maker's relay page sends the browser back there with the code, which
// goes to the panel (the panel runs the rest of the flow itself).

#include "app/settings.h"
#include "cloud/google_sign_in.h"
#include "cloud/loopback.h"
#include "util/clock.h"

#include <atomic>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace qb::cloud {

// The turn shared by Dropbox's and OneDrive's sign-ins (apart from Google's):
// a newer sign-in for either ends an older one.
std::atomic<std::uint64_t>& sign_in_turn();

// "http://127.0.0.1:<port>/", with the slash.
std::string return_address(std::uint16_t port);

// "r.<base64url of the return address>.<random state>".
std::expected<std::string, std::string> relay_state(std::string_view return_address);

// The authorize address with its one "__STATE__" replaced by the state, or
// "Won't open that sign-in address".
std::expected<std::string, std::string> sign_in_address(const app::CloudSettings& settings, std::string_view url,
                                                        std::string_view state);

// Whether the panel named a service this sign-in serves: Dropbox or OneDrive.
std::expected<void, std::string> known_service(std::string_view service);

struct SignInSetup {
  const app::CloudSettings& settings;
  google::Opener open;
  util::Clock& clock;
  std::chrono::seconds limit = google::kSignInTimeLimit;
};

// The authorization code, or the error text.
std::expected<std::string, std::string> sign_in(const SignInSetup& setup, const std::string& url,
                                                const std::string& service);

}  // namespace qb::cloud
