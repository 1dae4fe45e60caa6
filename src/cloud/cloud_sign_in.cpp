// The Dropbox and OneDrive sign-in, step by step.
#include "cloud/cloud_sign_in.h"

#include "app/quoted.h"
#include "cloud/oauth_random.h"
#include "util/base64.h"

namespace qb::cloud {
namespace {

// Stands in the page's address where the state belongs. sign_in_address replaces it, since the
// state depends on a port not known until the listener is up.
constexpr std::string_view kStateMark = "__STATE__";
constexpr std::string_view kRefusedAddress = "Won't open that sign-in address";

std::size_t occurrences(std::string_view text, std::string_view mark) {
  std::size_t count = 0;
  // Each search starts after the whole mark just found, so overlapping marks are not counted
  // twice.
  for (auto at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + mark.size())) ++count;
  return count;
}

bool has_authorize_start(const app::CloudSettings& settings, std::string_view url) {
  // The question mark is part of the comparison, so a longer path that merely begins the same way
  // is refused.
  return url.starts_with(settings.dropbox_web_origin + "/oauth2/authorize?") ||
         url.starts_with(settings.microsoft_login_origin + "/common/oauth2/v2.0/authorize?");
}

const std::string& client_of(const app::CloudSettings& settings, std::string_view service) {
  // Any name but Dropbox gets the OneDrive id, so known_service has to come first.
  return service == "Dropbox" ? settings.dropbox_client_id : settings.onedrive_client_id;
}

}  // namespace

// One counter for the whole process. The sign-in holding its latest value is the current one.
std::atomic<std::uint64_t>& sign_in_turn() {
  static std::atomic<std::uint64_t> turn{0};
  return turn;
}

std::string return_address(std::uint16_t port) { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

std::expected<std::string, std::string> relay_state(std::string_view return_address) {
  auto random = google::random_state();
  if (!random) return std::unexpected(random.error());
  // Base64url text contains no dot, so the encoded return address ends at the second dot of the
  // state.
  return "r." + util::base64url_encode(return_address) + "." + *random;
}

std::expected<std::string, std::string> sign_in_address(const app::CloudSettings& settings, std::string_view url,
                                                        std::string_view state) {
  // Exactly one mark is required. With none the state would not be sent, and with two the second
  // would stay in the address, as only the first is replaced.
  if (!has_authorize_start(settings, url) || occurrences(url, kStateMark) != 1)
    return std::unexpected(std::string(kRefusedAddress));
  std::string address(url);
  address.replace(address.find(kStateMark), kStateMark.size(), state);
  return address;
}

std::expected<void, std::string> known_service(std::string_view service) {
  if (service == "Dropbox" || service == "OneDrive") return {};
  return std::unexpected("Won't sign in to " + app::quoted_literal(service) + ": only Dropbox and OneDrive");
}

std::expected<std::string, std::string> sign_in(const SignInSetup& setup, const std::string& url,
                                                const std::string& service) {
  if (auto known = known_service(service); !known) return std::unexpected(known.error());
  if (client_of(setup.settings, service).empty()) return std::unexpected(google::not_set_up(service));
  // A refused address opens nothing and ends no other sign-in.
  if (!sign_in_address(setup.settings, url, "state")) return std::unexpected(std::string(kRefusedAddress));
  // Raising the counter ends an older sign-in that is still waiting: if it held turn 4, the
  // counter now reads 5 and its check below turns false.
  const std::uint64_t my_turn = ++sign_in_turn();
  // The listener comes first because its port goes into the state, and because it has to be ready
  // before the browser is sent off and comes back.
  auto listener = google::listen_on_loopback();
  if (!listener) return std::unexpected(listener.error());
  auto state = relay_state(return_address(listener->port));
  if (!state) return std::unexpected(state.error());
  auto address = sign_in_address(setup.settings, url, *state);
  if (!address) return std::unexpected(address.error());
  if (auto opened = setup.open(*address); !opened) return std::unexpected(opened.error());
  // Waits with the same state that went into the address. The listener belongs to this call, so it
  // has to stay here until the wait is over.
  return google::wait_for_code(
      *listener, *state, setup.limit, [my_turn] { return sign_in_turn().load() == my_turn; }, service, setup.clock);
}

}  // namespace qb::cloud
