#pragma once
// The updater's HTTP client: GET over TLS with the system's trust store,
// plain HTTP only to this computer's own loopback address, a few redirects
// each checked like the first address, a size limit and timeouts. An address
// under the reserved .invalid domain fails before any name lookup.

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qb::update {

struct HttpLimits {
  // Every body the server sends counts, a redirect's or an error's too.
  std::size_t max_bytes = 0;
  std::chrono::seconds total_time{60};
  // A transfer slower than the floor for the whole window is given up.
  std::size_t low_speed_floor = 1024;  // bytes a second
  std::chrono::seconds low_speed_window{30};
};

struct HttpTrust {
  // Certificates trusted in addition to the system's (tests' throwaway CA).
  std::optional<std::filesystem::path> extra_ca_file;
};

inline constexpr int kMaxRedirects = 3;

// Whether the address has the updater's form: https anywhere, http only on a
// loopback host. The error says why not.
std::expected<void, std::string> check_address_form(std::string_view url);

// The form above, and a host that is not under .invalid: whether the updater
// may call the address now.
std::expected<void, std::string> check_address(std::string_view url);

// GETs the address and hands the body to `sink` piece by piece; a sink that
// answers false stops the transfer with its own error, set by the caller.
std::expected<void, std::string> http_get(std::string_view url, const HttpLimits& limits, const HttpTrust& trust,
                                          const std::function<bool(std::string_view)>& sink);

// The whole body as text.
std::expected<std::string, std::string> http_get_text(std::string_view url, const HttpLimits& limits,
                                                      const HttpTrust& trust);

}  // namespace qb::update
