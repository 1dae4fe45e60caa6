#pragma once
// The one-off listener on the IPv4 loopback address where the browser comes
// back from a sign-in page, and the small page it is answered with.

#include "util/clock.h"
#include "util/unique_fd.h"

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace qb::google {

struct Listener {
  util::unique_fd fd;  // non-blocking, close-on-exec
  std::uint16_t port = 0;
};

// Binds 127.0.0.1 on a port the system picks.
std::expected<Listener, std::string> listen_on_loopback();

// What the browser's return says.
struct Redirect {
  enum class Kind { not_ours, refused, code };
  Kind kind = Kind::not_ours;
  std::string value;  // the error value, or the code
};

// Reads the request line of the browser's return for this sign-in's state.
Redirect read_redirect(std::string_view request_line, std::string_view expected_state);

// The whole answer for the browser: status line, headers and page, the
// message HTML-escaped.
std::string reply_text(std::string_view status, std::string_view message);

// Writes reply_text to the connection; failures are ignored.
void reply(int connection, std::string_view status, std::string_view message);

// Whether this sign-in is still the newest.
using StillCurrent = std::function<bool()>;

inline constexpr std::chrono::seconds kSignInTimeLimit{300};

// Waits for the browser's return to the listener and answers it: the code,
// or the error text. Checks the time limit and the currency test between
// connections, sleeping 200 ms on `clock` when none is waiting.
std::expected<std::string, std::string> wait_for_code(const Listener& listener, std::string_view expected_state,
                                                      std::chrono::seconds limit, const StillCurrent& current,
                                                      std::string_view service, util::Clock& clock);

inline constexpr std::string_view kNewerSignIn = "A newer sign-in took over.";

}  // namespace qb::google
