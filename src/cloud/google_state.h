#pragma once
// The writer's Google sign-in while the program runs: the access token in
// memory, the sign-in lock held through a browser sign-in, and the turn
// counter by which the newest interactive request ends older ones.
//
// Locks: `access_lock` is held only to read or replace the token;
// `sign_in_lock` is held for a whole interactive sign-in and never together
// with `access_lock` being waited for elsewhere.

#include "app/settings.h"
#include "cloud/agent.h"
#include "cloud/google_sign_in.h"
#include "cloud/token_answer.h"
#include "util/clock.h"

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace qb::google {

// Google no longer accepts the refresh token.
struct Refused {};
using Refreshed = std::variant<TokenAnswer, Refused>;

std::expected<Refreshed, std::string> refresh(const app::CloudSettings& settings, const Agent& agent,
                                              const std::string& refresh_token);

// An access token's life is clamped to a day, so a huge `expires_in` cannot
// wrap the clock.
inline constexpr std::uint64_t kLongestTokenLife = 24 * 60 * 60;
inline constexpr std::uint64_t kTokenLifeWhenUnsaid = 3600;

// Everything a token request reaches out with.
struct TokenSetup {
  const app::CloudSettings& settings;
  Agent agent;
  Opener open;
  util::Clock& clock;
  std::filesystem::path dir;
  std::chrono::seconds sign_in_limit = kSignInTimeLimit;
};

class Google {
 public:
  // An access token for Drive: from memory, by a refresh, or (when
  // `interactive`) by a browser sign-in.
  std::expected<std::string, std::string> token(const TokenSetup& setup, bool interactive);

  // The token in memory while it is good for more than 60 seconds.
  std::optional<std::string> fresh_access(util::SteadyTime now);
  void forget_access();
  // Stores the answer's token in memory unless a sign-out came after
  // `sign_outs_seen`; answers whether it was kept.
  bool keep(const TokenAnswer& answer, util::SteadyTime received, std::uint64_t sign_outs_seen);
  // Forgets everything and ends a sign-in that is waiting for the browser.
  void sign_out(const std::filesystem::path& dir);

 private:
  std::expected<std::string, std::string> sign_in_and_save(const TokenSetup& setup, std::uint64_t my_turn);

  std::mutex access_lock_;
  std::optional<std::pair<std::string, util::SteadyTime>> access_;
  std::mutex sign_in_lock_;
  std::atomic<std::uint64_t> turn_{0};
  // Advanced by every sign-out: a token fetched before it is not kept after it.
  std::atomic<std::uint64_t> sign_outs_{0};
};

}  // namespace qb::google
