// Google tokens: how long one in memory is given out, every outcome of a
// refresh, and the token commands against the fake cloud with the following
// browser as the default browser.
#include "cloud/google_account.h"
#include "cloud/google_state.h"

#include "support/fake_cloud.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <limits>
#include <sstream>

namespace qb::google {
namespace {

using namespace std::chrono_literals;

// Reads the bytes unchanged. A file that can't be opened gives an empty string, so a log that was
// never written simply has no lines.
std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A token is fresh only while more than 60 seconds remain. With 120 seconds of life, 59 seconds
// later 61 are left and it is given out; at 60 seconds exactly 60 are left and it isn't. A missing
// lifetime counts as 3600 seconds, so the edge lies at 3540. A huge one is capped at a day, 86400
// seconds, which puts the edge at 86340 and keeps the sum from overflowing.
TEST(GoogleAccess, GivenOutOnlyWhileGoodForMoreThanAMinute) {
  struct Case {
    std::optional<std::uint64_t> expires_in;
    std::chrono::seconds later;
    bool fresh;
  };
  for (const auto& c : {
           Case{120, 59s, true},
           Case{120, 60s, false},
           Case{120, 61s, false},
           Case{std::nullopt, 3539s, true},
           Case{std::nullopt, 3540s, false},
           Case{0, 0s, false},
           Case{std::numeric_limits<std::uint64_t>::max(), 0s, true},
           Case{std::numeric_limits<std::uint64_t>::max(), 86339s, true},
           Case{std::numeric_limits<std::uint64_t>::max(), 86340s, false},
       }) {
    Google google;
    const util::SteadyTime start = std::chrono::steady_clock::now();
    ASSERT_TRUE(google.keep({.access_token = "ya29.t", .expires_in = c.expires_in}, start, 0));
    // The moment of asking is passed in, so the test reaches a day ahead without waiting.
    EXPECT_EQ(google.fresh_access(start + c.later).has_value(), c.fresh)
        << c.expires_in.value_or(0) << " at " << c.later.count();
  }
}

// Forgetting and signing out differ in what they do to tokens still on their way. After
// forget_access, keep still accepts the number 0 it was given before; after sign_out the same 0 is
// stale, and keep returns false and stores nothing. Signing out also removes google.json.
TEST(GoogleAccess, ForgettingAndSigningOutEmptyMemory) {
  testing::TempDir dir;
  Google google;
  const auto now = std::chrono::steady_clock::now();
  ASSERT_TRUE(google.keep({.access_token = "ya29.a"}, now, 0));
  google.forget_access();
  EXPECT_FALSE(google.fresh_access(now));
  ASSERT_TRUE(google.keep({.access_token = "ya29.b"}, now, 0));
  ASSERT_TRUE(save(dir.path(), {"1//r", std::nullopt}));
  google.sign_out(dir.path());
  EXPECT_FALSE(google.fresh_access(now));
  EXPECT_FALSE(std::filesystem::exists(dir / "google.json"));
  // A token fetched before the sign-out is not kept after it.
  EXPECT_FALSE(google.keep({.access_token = "ya29.c"}, now, 0));
  EXPECT_FALSE(google.fresh_access(now));
  // Signing out with nothing stored is fine.
  google.sign_out(dir.path());
}

// Calls refresh directly, with no dispatcher, stored account or browser in between.
class GoogleRefresh : public testing::WithFakeCloud {
 protected:
  app::Settings settings_ = cloud_->settings();
};

// A refresh ends in one of three ways: new tokens, Refused, or an error text. Refused is a
// successful result of its own kind, because it tells the caller that the stored refresh token is
// of no more use, while an error says nothing about the token. Here invalid_grant under 400 and
// the 401 count as refused; the same invalid_grant body under 403 doesn't, nor does another error
// code under 400.
TEST_F(GoogleRefresh, EveryOutcome) {
  struct Case {
    nlohmann::json knob;  // null: the fake's own answer
    std::string outcome;  // "refused" or the error's beginning
  };
  for (const auto& c : {
           // The fake's own answer to a refresh token it never issued.
           Case{nullptr, "refused"},
           Case{{{"status", 200}, {"body", "not json"}}, "[json.exception.parse_error"},
           Case{{{"status", 200}, {"body", R"({"expires_in":3600})"}}, "the token answer has no access_token text"},
           Case{{{"status", 400}, {"body", R"({"error":"invalid_grant"})"}}, "refused"},
           Case{{{"status", 401}, {"body", "invalid_grant"}}, "refused"},
           Case{{{"status", 400}, {"body", R"({"error":"invalid_request"})"}}, "Google answered 400"},
           Case{{{"status", 403}, {"body", R"({"error":"invalid_grant"})"}}, "Google answered 403"},
           Case{{{"status", 500}}, "Google answered 500"},
           Case{{{"cut", true}}, "Couldn't reach Google: the answer was cut short"},
       }) {
    cloud_->reset();
    // A null knob leaves the fake to judge the refresh token itself.
    if (!c.knob.is_null()) cloud_->knob("googleOAuth", "/token", c.knob);
    auto outcome = refresh(settings_.cloud, agent(settings_.cloud), "1//r");
    // Refused has to be looked for inside a successful outcome, so these cases leave the loop body
    // before the error checks.
    if (c.outcome == "refused") {
      ASSERT_TRUE(outcome) << outcome.error();
      EXPECT_TRUE(std::holds_alternative<Refused>(*outcome)) << c.knob.dump();
      continue;
    }
    ASSERT_FALSE(outcome) << c.knob.dump();
    EXPECT_TRUE(outcome.error().starts_with(c.outcome)) << outcome.error();
  }
  app::Settings nowhere = settings_;
  // Nothing is expected to listen on port 1, so the connection itself fails. Only the start of the
  // text is compared, as the rest depends on the network layer.
  nowhere.cloud.google_token_url = "https://oauth2.googleapis.localhost:1/token";
  const auto unreachable = refresh(nowhere.cloud, agent(nowhere.cloud), "1//r");
  ASSERT_FALSE(unreachable);
  EXPECT_TRUE(unreachable.error().starts_with("Couldn't reach Google: ")) << unreachable.error();
  // The refresh's form, in order.
  cloud_->reset();
  (void)refresh(settings_.cloud, agent(settings_.cloud), "1//r t");
  const auto sent = cloud_->requests_to("googleOAuth", "/token");
  ASSERT_EQ(sent.size(), 1u);
  // The odd token shows the form encoding: in "1//r t" each slash becomes %2F and the space a
  // plus.
  EXPECT_EQ(sent[0]["body"],
            "client_id=fake-google-client.apps.googleusercontent.localhost&client_secret=fake-google-"
            "secret-4f1c&refresh_token=1%2F%2Fr+t&grant_type=refresh_token");
}

// The token commands through the real dispatcher, with the fake cloud's
// following browser as the writer's default browser.
class GoogleTokenCommands : public testing::WithFakeCloud {
 protected:
  // The app must have the fake's settings and browser before a test makes its first call. The base
  // goes first, as the rest builds on its cloud.
  void SetUp() override {
    WithFakeCloud::SetUp();
    test_.settings = cloud_->settings();
    test_.shell.browser = browser_.opener();
  }

  app::Reply call(const std::string& name, nlohmann::json args = nlohmann::json::object()) {
    return test_.call(name, std::move(args));
  }
  std::string log() const { return read_all(test_.dir / "quillbrook.log"); }
  // Cuts each matching line at the marker, so whatever the log writes before it doesn't disturb
  // the comparison. The order of the log is kept.
  std::vector<std::string> sign_in_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(log());
    for (std::string line; std::getline(in, line);)
      if (line.find("Google sign-in: ") != std::string::npos)
        lines.push_back(line.substr(line.find("Google sign-in: ")));
    return lines;
  }
  int windows_shown() { return test_.shell.window.shown_and_focused.load(); }
  // Every token the fake issued, and whether any file but google.json holds one.
  std::vector<std::string> files_holding_tokens() {
    // Tokens come from two places. The recorded bodies give the refresh tokens and codes as sent,
    // in form encoding, where "1//" reads 1%2F%2F; the first 20 characters serve as the needle.
    // The plain forms are those the tests put into issued_.
    std::vector<std::string> tokens;
    for (const auto& request : cloud_->requests()) {
      const std::string body = request["body"];
      for (const char* field : {"refresh_token=", "code="}) {
        const auto at = body.find(field);
        if (at != std::string::npos) tokens.push_back(body.substr(at + std::strlen(field), 20));
      }
    }
    for (const auto& token : issued_) tokens.push_back(token);
    std::vector<std::string> holding;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test_.dir.path())) {
      // google.json is where the refresh token belongs, so it is passed over. Everything else
      // under the app's directory is searched, the log included.
      if (!entry.is_regular_file() || entry.path().filename() == "google.json") continue;
      const std::string text = read_all(entry.path());
      // The check for an empty token matters: an empty string is found in every text and would
      // report every file.
      for (const auto& token : tokens)
        if (!token.empty() && text.find(token) != std::string::npos) holding.push_back(entry.path().string());
    }
    return holding;
  }

  testing::TestApp test_;
  // Built from the base's cloud_, which exists before the members of this class are made.
  testing::FollowBrowser browser_{*cloud_};
  // Tests add the tokens they receive, so that files_holding_tokens can look for them.
  std::vector<std::string> issued_;
};

// Follows one account through its life: a browser sign-in, answers from memory, a refresh after
// forgetting, a replaced refresh token and the sign-out. The steps build on each other, and the
// counts of log lines, windows and exchanges run on from step to step.
TEST_F(GoogleTokenCommands, SignInSavesTheAccountAndLaterCallsUseMemoryThenTheRefreshToken) {
  auto token = call("google_token", {{"interactive", true}});
  ASSERT_TRUE(token) << token.error();
  issued_.push_back(*token);
  EXPECT_EQ(sign_in_lines(), std::vector<std::string>{"Google sign-in: signed in"});
  EXPECT_EQ(windows_shown(), 1);
  const auto stored = load(test_.dir.path());
  ASSERT_TRUE(stored);
  issued_.push_back(stored->refresh_token);
  EXPECT_EQ(stored->email, "writer@example.com");
  EXPECT_EQ(call("google_account"), app::Reply("writer@example.com"));

  // From memory: nothing more reaches Google, and an interactive call still logs and shows.
  const auto exchanges = cloud_->requests_to("googleOAuth", "/token").size();
  EXPECT_EQ(call("google_token", {{"interactive", false}}), token);
  EXPECT_EQ(call("google_token", {{"interactive", true}}), token);
  EXPECT_EQ(cloud_->requests_to("googleOAuth", "/token").size(), exchanges);
  // One line from the sign-in and one from the interactive call make two; the quiet call adds
  // none. The windows count the same way.
  EXPECT_EQ(sign_in_lines().size(), 2u);
  EXPECT_EQ(windows_shown(), 2);

  // Forgotten: the next call refreshes, without a window.
  EXPECT_EQ(call("google_forget_token"), app::Reply(nullptr));
  const auto refreshed = call("google_token", {{"interactive", false}});
  ASSERT_TRUE(refreshed) << refreshed.error();
  issued_.push_back(*refreshed);
  // A different token shows that the answer came from a new exchange and not from memory. One
  // opened address in all shows that the browser wasn't needed for it.
  EXPECT_NE(*refreshed, *token);
  EXPECT_EQ(browser_.opened().size(), 1u);
  EXPECT_EQ(sign_in_lines().size(), 2u);

  // A refresh answer with a new refresh token replaces the stored one and keeps the address.
  cloud_->knob("googleOAuth", "/token", {{"newRefresh", true}});
  // Without forgetting first, the token in memory would answer the next call and the knob would
  // never come into play.
  EXPECT_EQ(call("google_forget_token"), app::Reply(nullptr));
  ASSERT_TRUE(call("google_token", {{"interactive", false}}));
  const auto renewed = load(test_.dir.path());
  ASSERT_TRUE(renewed);
  issued_.push_back(renewed->refresh_token);
  EXPECT_NE(renewed->refresh_token, stored->refresh_token);
  EXPECT_EQ(renewed->email, "writer@example.com");

  // Signing out forgets both.
  EXPECT_EQ(call("google_sign_out"), app::Reply(nullptr));
  EXPECT_EQ(call("google_account"), app::Reply(nullptr));
  // With neither a token in memory nor a stored account, a call that may not open a window can
  // only report this.
  EXPECT_EQ(call("google_token", {{"interactive", false}}), app::Reply(std::unexpected(std::string("Sign-in needed"))));
  EXPECT_EQ(call("google_sign_out"), app::Reply(nullptr));
  EXPECT_EQ(files_holding_tokens(), std::vector<std::string>{});
}

// Only a refusal costs the writer the stored account. A 503 or another kind of 400 leaves
// google.json alone, so a later call can try the same refresh token again. Even an interactive
// call reports such an error and doesn't fall back on a new sign-in.
TEST_F(GoogleTokenCommands, WhatARefreshThatFailsLeavesBehind) {
  ASSERT_TRUE(save(test_.dir.path(), {"1//not-known-to-google", "writer@example.com"}));
  struct Case {
    nlohmann::json knob;
    bool interactive;
    std::string answer;
    bool file_stays;
  };
  // The order matters: the account is saved once, before the loop, and the refusal deletes it, so
  // that case has to be last.
  for (const auto& c : {
           Case{{{"status", 503}}, true, "Google answered 503", true},
           Case{{{"status", 400}, {"body", "{\"error\":\"invalid_request\"}"}}, false, "Google answered 400", true},
           Case{{{"status", 400}, {"body", "{\"error\":\"invalid_grant\"}"}}, false, "Sign-in needed", false},
       }) {
    cloud_->reset();
    cloud_->knob("googleOAuth", "/token", c.knob);
    EXPECT_EQ(call("google_token", {{"interactive", c.interactive}}), app::Reply(std::unexpected(c.answer)))
        << c.knob.dump();
    EXPECT_EQ(std::filesystem::exists(test_.dir / "google.json"), c.file_stays) << c.knob.dump();
    EXPECT_TRUE(browser_.opened().empty()) << "no sign-in is tried after a failed refresh";
  }
  // The refusal has removed the account, so the same answer now comes from having nothing stored.
  EXPECT_EQ(call("google_token", {{"interactive", false}}), app::Reply(std::unexpected(std::string("Sign-in needed"))));
}

// The fake never issued this refresh token and refuses it. Since the call is interactive, a whole
// sign-in follows, and its refresh token and address replace both old values.
TEST_F(GoogleTokenCommands, ARefusedRefreshSignsInAgainWhenAWindowMayOpen) {
  ASSERT_TRUE(save(test_.dir.path(), {"1//not-known-to-google", "old@example.com"}));
  const auto token = call("google_token", {{"interactive", true}});
  ASSERT_TRUE(token) << token.error();
  const auto stored = load(test_.dir.path());
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->refresh_token, "1//not-known-to-google");
  EXPECT_EQ(stored->email, "writer@example.com");
}

// The address is optional: the sign-in still succeeds and the refresh token is saved. The account
// command then answers null, just as it does when nobody is signed in.
TEST_F(GoogleTokenCommands, AnIdTokenWithoutAnAddressSavesNone) {
  cloud_->knob("googleOAuth", "/token", {{"noEmail", true}});
  ASSERT_TRUE(call("google_token", {{"interactive", true}}));
  const auto stored = load(test_.dir.path());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->email, std::nullopt);
  EXPECT_EQ(call("google_account"), app::Reply(nullptr));
}

TEST_F(GoogleTokenCommands, ASaveThatFailsKeepsNoToken) {
  // A directory under the temporary name blocks the save, which writes there before google.json
  // takes its place.
  std::filesystem::create_directory(test_.dir / "google.json.tmp");
  const auto answer = call("google_token", {{"interactive", true}});
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().starts_with("Couldn't save " + (test_.dir / "google.json").string() + ": "))
      << answer.error();
  // The sign-in did fetch a token, but it must not stay in memory when its account couldn't be
  // saved. Otherwise this call would succeed.
  EXPECT_FALSE(call("google_token", {{"interactive", false}}));
}

TEST_F(GoogleTokenCommands, TheNewerOfTwoInteractiveCallsWins) {
  // The first call's browser never comes back; the second's does.
  std::promise<void> first_opened;
  // A plain int is enough: the second opening happens only after the promise set by the first has
  // been waited for.
  int opens = 0;
  test_.shell.browser = [&](const std::string& url) -> platform::Status {
    if (++opens == 1) {
      first_opened.set_value();
      // Reporting success without visiting the address leaves the first call waiting at its
      // listener.
      return {};
    }
    return browser_.opener()(url);
  };
  auto first = std::async(std::launch::async, [&] { return call("google_token", {{"interactive", true}}); });
  // The second call may start only once the first has opened its address; otherwise it wouldn't be
  // certain which of them is the newer.
  first_opened.get_future().get();
  const auto second = call("google_token", {{"interactive", true}});
  const auto older = first.get();
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(older, app::Reply(std::unexpected(std::string("A newer sign-in took over."))));
  EXPECT_EQ(test_.shell.opened.size(), 2u);
  // Both calls opened an address, but only the winner writes a log line and shows the window.
  EXPECT_EQ(sign_in_lines(), std::vector<std::string>{"Google sign-in: signed in"});
  EXPECT_EQ(windows_shown(), 1);
}

// Signing out ends a waiting sign-in in the same way as a newer sign-in does, hence the same error
// text. The command itself answers normally and doesn't wait for a browser.
TEST_F(GoogleTokenCommands, SigningOutDuringASignInSavesNothing) {
  std::promise<void> opened;
  test_.shell.browser = [&](const std::string&) -> platform::Status {
    opened.set_value();
    return {};
  };
  auto signing_in = std::async(std::launch::async, [&] { return call("google_token", {{"interactive", true}}); });
  // The sign-out has to fall in the middle of the sign-in, so the test waits until the address has
  // been opened.
  opened.get_future().get();
  EXPECT_EQ(call("google_sign_out"), app::Reply(nullptr));
  EXPECT_EQ(signing_in.get(), app::Reply(std::unexpected(std::string("A newer sign-in took over."))));
  EXPECT_FALSE(std::filesystem::exists(test_.dir / "google.json"));
  EXPECT_TRUE(sign_in_lines().empty());
}

TEST_F(GoogleTokenCommands, TwoRefreshesAtOnceEachAnswerTheirOwnAndOneStays) {
  ASSERT_TRUE(call("google_token", {{"interactive", true}}));
  // With memory empty but the account still stored, both calls below have to go to the token
  // endpoint.
  EXPECT_EQ(call("google_forget_token"), app::Reply(nullptr));
  auto one = std::async(std::launch::async, [&] { return call("google_token", {{"interactive", false}}); });
  auto two = std::async(std::launch::async, [&] { return call("google_token", {{"interactive", false}}); });
  const auto a = one.get();
  const auto b = two.get();
  ASSERT_TRUE(a && b);
  const auto kept = call("google_token", {{"interactive", false}});
  // Which refresh puts its token into memory last isn't fixed, so either answer is right, but it
  // must be one of the two.
  EXPECT_TRUE(kept == a || kept == b);
  EXPECT_EQ(cloud_->requests_to("googleOAuth", "/token").size(), 3u) << "one exchange, two refreshes, then memory";
}

}  // namespace
}  // namespace qb::google
