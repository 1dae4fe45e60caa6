// Getting a Google token: memory, refresh, then the browser.
#include "cloud/google_state.h"

#include "cloud/google_account.h"

#include <algorithm>

namespace qb::google {
namespace {

// Answers a token request from memory if it can, then by a refresh with the stored token, then
// through the browser. Slow network steps run without access_lock_, so two counters tell them what
// happened meanwhile: turn_ moves on with each new interactive attempt and each sign-out,
// sign_outs_ with sign-outs alone. A step notes the counter beforehand and compares it before its
// result is kept.
constexpr std::chrono::seconds kFreshMargin{60};

}  // namespace

std::expected<Refreshed, std::string> refresh(const app::CloudSettings& settings, const Agent& agent,
                                              const std::string& refresh_token) {
  const Client google = client(settings);
  auto answer = post_to_token_endpoint(settings, agent,
                                       {{"client_id", google.id},
                                        {"client_secret", google.secret},
                                        {"refresh_token", refresh_token},
                                        {"grant_type", "refresh_token"}});
  if (!answer) return std::unexpected(answer.error());
  if (answer->status == 200) {
    auto token = read_token_answer(answer->body);
    if (!token) return std::unexpected(token.error());
    return Refreshed{std::move(*token)};
  }
  // OAuth servers answer invalid_grant for a refresh token that has expired or been revoked. Only
  // this becomes Refused, which makes token() delete the account; a 500, for example, stays an
  // error and leaves the file alone.
  if ((answer->status == 400 || answer->status == 401) && answer->body.find("invalid_grant") != std::string::npos)
    return Refreshed{Refused{}};
  return std::unexpected("Google answered " + std::to_string(answer->status));
}

std::optional<std::string> Google::fresh_access(util::SteadyTime now) {
  std::lock_guard hold(access_lock_);
  // A token with exactly 60 seconds left is already passed over, which leaves the caller time to
  // use the one it gets.
  if (access_ && access_->second > now + kFreshMargin) return access_->first;
  return std::nullopt;
}

void Google::forget_access() {
  std::lock_guard hold(access_lock_);
  access_.reset();
}

bool Google::keep(const TokenAnswer& answer, util::SteadyTime received, std::uint64_t sign_outs_seen) {
  // An expires_in of 3599 is used as it is, a missing one becomes 3600, and 999999 is cut to
  // 86400.
  const std::uint64_t life = std::min(answer.expires_in.value_or(kTokenLifeWhenUnsaid), kLongestTokenLife);
  std::lock_guard hold(access_lock_);
  // Compared under the lock, because sign_out raises the counter before it takes the same lock to
  // clear the token. Either the change is seen here, or the token stored here is cleared
  // afterwards.
  if (sign_outs_.load() != sign_outs_seen) return false;
  access_ = {answer.access_token, received + std::chrono::seconds(life)};
  return true;
}

void Google::sign_out(const std::filesystem::path& dir) {
  // Raised before anything is erased, so that a refresh or sign-in that saves its file after the
  // deletion sees the new count and removes it again.
  ++sign_outs_;
  // A sign-in still waiting for the browser ends now and saves nothing.
  ++turn_;
  forget_access();
  remove_account(dir);
}

std::expected<std::string, std::string> Google::token(const TokenSetup& setup, bool interactive) {
  if (auto fresh = fresh_access(setup.clock.now())) return *fresh;
  if (const auto stored = load(setup.dir)) {
    const std::uint64_t seen = sign_outs_.load();
    auto refreshed = refresh(setup.settings, setup.agent, stored->refresh_token);
    // A failed refresh ends even an interactive request here: the account stays on disk and no
    // browser opens.
    if (!refreshed) return std::unexpected(refreshed.error());
    if (auto* answer = std::get_if<TokenAnswer>(&*refreshed)) {
      // Google may stop honouring the old refresh token once it sends a new one.
      if (answer->refresh_token && *answer->refresh_token != stored->refresh_token && sign_outs_.load() == seen) {
        (void)save(setup.dir, {*answer->refresh_token, stored->email});
        // A sign-out may fall between the check above and the save, which would then bring the
        // deleted account back.
        if (sign_outs_.load() != seen) remove_account(setup.dir);
      }
      if (!keep(*answer, setup.clock.now(), seen)) return std::unexpected(std::string("Sign-in needed"));
      return answer->access_token;
    }
    // Reached only when Google refused the refresh token. An interactive request goes on to the
    // browser.
    remove_account(setup.dir);
  }
  if (!interactive) return std::unexpected(std::string("Sign-in needed"));

  // The turn is taken before waiting for the lock, so a sign-in that holds the lock finds itself
  // overtaken, stops and releases it.
  const std::uint64_t my_turn = ++turn_;
  std::lock_guard signing_in(sign_in_lock_);
  // Another sign-in may have finished during the wait, and its token spares a second trip to the
  // browser.
  if (auto fresh = fresh_access(setup.clock.now())) return *fresh;
  if (turn_.load() != my_turn) return std::unexpected(std::string(kNewerSignIn));
  return sign_in_and_save(setup, my_turn);
}

std::expected<std::string, std::string> Google::sign_in_and_save(const TokenSetup& setup, std::uint64_t my_turn) {
  const std::uint64_t seen = sign_outs_.load();
  const SignInSetup sign_in_setup{.settings = setup.settings,
                                  .agent = setup.agent,
                                  .open = setup.open,
                                  .clock = setup.clock,
                                  .limit = setup.sign_in_limit};
  auto answer = sign_in(sign_in_setup, [this, my_turn] { return turn_.load() == my_turn; });
  if (!answer) return std::unexpected(answer.error());
  if (!answer->refresh_token) return std::unexpected(std::string("Google gave no refresh token; sign in again."));
  // Signed out, or overtaken, while the code was being exchanged: keep nothing.
  if (turn_.load() != my_turn || sign_outs_.load() != seen) return std::unexpected(std::string(kNewerSignIn));
  const auto email = answer->id_token ? email_from_id_token(*answer->id_token) : std::nullopt;
  if (auto saved = save(setup.dir, {*answer->refresh_token, email}); !saved) return std::unexpected(saved.error());
  if (sign_outs_.load() != seen) {
    remove_account(setup.dir);
    return std::unexpected(std::string(kNewerSignIn));
  }
  if (!keep(*answer, setup.clock.now(), seen)) return std::unexpected(std::string(kNewerSignIn));
  return answer->access_token;
}

}  // namespace qb::google
