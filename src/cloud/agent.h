#pragma once
// The HTTPS client every cloud request goes through: https only, one time
// limit over the whole exchange, every HTTP status an answer, redirects
// followed one hop at a time with each hop offered to the caller first, and a
// body read whole up to a cap. A body that cannot be read whole is an error,
// never an empty answer: the sync script would take an empty sync file for
// the shared one and write over it.

#include "app/settings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb::google {

// A Google Drive, Dropbox or OneDrive answer: its status and its body.
struct DriveAnswer {
  std::uint16_t status = 0;
  std::string body;
};

inline constexpr std::size_t kMaxAnswerBytes = 10'485'760;
inline constexpr int kMaxRedirects = 10;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;
  // A request carrying a code, a refresh token or the client secret follows
  // no redirect: its 3xx comes back as the answer.
  bool follow_redirects = true;
};

// Whether a redirect may go on to the address: nothing, or the refusal text.
using HopCheck = std::function<std::optional<std::string>(const std::string& url)>;

// The client's settings (`google::agent`).
struct Agent {
  std::chrono::milliseconds time_limit{std::chrono::seconds(30)};
  std::size_t max_bytes = kMaxAnswerBytes;
  // Trusted on top of the system's certificates, for loopback hosts alone.
  std::optional<std::filesystem::path> test_ca_file;
  // Asked before a redirect is followed; empty: any https address.
  HopCheck hop_allowed;
};

Agent agent(const app::CloudSettings& settings);

struct SendFailure {
  std::string why;
  // True when a redirect was refused (the text is the whole answer); false
  // when the exchange itself failed (the caller says whom it couldn't reach).
  bool refused = false;
};

std::expected<DriveAnswer, SendFailure> send(const HttpRequest& request, const Agent& agent);

}  // namespace qb::google
