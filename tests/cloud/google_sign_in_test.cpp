// The Google sign-in against the fake cloud over real TLS: the following
// browser goes through the fake's sign-in page to the loopback listener, and
// the code exchange reaches the fake's token endpoint, which checks the PKCE
// verifier and the redirect address.
#include "cloud/google_sign_in.h"

#include "cloud/loopback_client.h"
#include "support/fake_cloud.h"
#include "util/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace qb::google {
namespace {

using testing::FakeCloud;
using testing::FollowBrowser;

// The text is compared as bytes. Each of its four curly marks takes three bytes in UTF-8, so its
// 194 characters make the size of 202 that a later test checks.
constexpr std::string_view kScopeNotGranted =
    "the Google Drive box wasn\u2019t ticked. Tick the box again and, on Google\u2019s page, tick \u201cSee, create "
    "and delete its own configuration data in your Google Drive\u201d: Quillbrook keeps its sync file there.";

// The base fixture supplies the fake cloud, and each test gets its own copy of the settings that
// name it. A test may change that copy before signing in, as the one without a client id does.
class GoogleSignIn : public testing::WithFakeCloud {
 protected:
  // Runs one sign-in on the calling thread and returns only when it has ended. By default nothing
  // supersedes it and time is real. A test that must act during the wait runs this, or its own
  // browser, on another thread.
  std::expected<TokenAnswer, std::string> sign_in_with(
      const Opener& open, const StillCurrent& current = [] { return true; }) {
    const SignInSetup setup{
        .settings = settings_.cloud, .agent = agent(settings_.cloud), .open = open, .clock = util::real_clock()};
    return sign_in(setup, current);
  }

  // An opener that hands the address to the test, which plays the browser itself.
  Opener handing_over(std::promise<std::string>& address) {
    // The opener reports success at once without visiting the address, so the sign-in goes on to
    // wait at its listener. It keeps a reference to the promise, which must therefore outlive the
    // sign-in, and it can serve one opening only, because a second set_value throws.
    return [&address](const std::string& url) -> std::expected<void, std::string> {
      address.set_value(url);
      return {};
    };
  }

  app::Settings settings_ = cloud_->settings();
};

TEST_F(GoogleSignIn, TheWholeRoundSignsInWithAVerifierThatMatchesTheChallenge) {
  FollowBrowser browser(*cloud_);
  const auto answer = sign_in_with(browser.opener());
  browser.finish();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_TRUE(answer->access_token.starts_with("ya29.fake-access"));
  EXPECT_TRUE(answer->refresh_token.has_value());
  EXPECT_TRUE(answer->id_token.has_value());
  EXPECT_NE(browser.last_page().find("<p>Quillbrook is signed in to Google. You can close this tab.</p>"),
            std::string::npos);

  const auto authorize = cloud_->requests_to("googleAccounts", "/o/oauth2/v2/auth");
  const auto exchange = cloud_->requests_to("googleOAuth", "/token");
  ASSERT_EQ(authorize.size(), 1u);
  ASSERT_EQ(exchange.size(), 1u);
  // The fake records the query and the body without a leading question mark, while query_field
  // reads only what follows one. Without the added "?" both values would come out empty, and the
  // comparison below would pass for nothing.
  const std::string redirect = testing::query_field("?" + authorize[0]["query"].get<std::string>(), "redirect_uri");
  EXPECT_EQ(testing::query_field("?" + exchange[0]["body"].get<std::string>(), "redirect_uri"), redirect);
  EXPECT_TRUE(redirect.starts_with("http://127.0.0.1:")) << redirect;
  EXPECT_EQ(redirect.find('/', 7), std::string::npos) << "nothing after the port";
  EXPECT_EQ(exchange[0]["headers"]["content-type"], "application/x-www-form-urlencoded");

  // The listener is gone once the sign-in ends.
  EXPECT_EQ(testing::connect_loopback(testing::port_in(redirect)), -1);
}

// A refusal comes back to the listener as an error field instead of a code. Only access_denied has
// wording of its own here; the other value is quoted after "Google said: ". In both cases the
// browser still gets a closing page and the token endpoint is never asked.
TEST_F(GoogleSignIn, RefusalsOnGooglesPage) {
  struct Case {
    const char* error;
    const char* answer;
  };
  for (const auto& c : {Case{"access_denied", "Sign-in was cancelled."},
                        Case{"temporarily_unavailable", "Google said: temporarily_unavailable"}}) {
    cloud_->knob("googleAccounts", "/o/oauth2/v2/auth", {{"error", c.error}});
    FollowBrowser browser(*cloud_);
    const auto answer = sign_in_with(browser.opener());
    browser.finish();
    ASSERT_FALSE(answer) << c.error;
    EXPECT_EQ(answer.error(), c.answer);
    EXPECT_NE(browser.last_page().find("Quillbrook wasn\u2019t signed in. You can close this tab."), std::string::npos);
    EXPECT_TRUE(cloud_->requests_to("googleOAuth", "/token").empty()) << "no code, no exchange";
  }
}

TEST_F(GoogleSignIn, OtherRequestsAreAnswered404AndTheWaitGoesOn) {
  std::promise<std::string> address;
  std::vector<std::string> answers;
  // The sign-in blocks the test's thread until the real return arrives, so the hand-played browser
  // needs a thread of its own.
  auto browser = std::async(std::launch::async, [&] {
    const std::string url = address.get_future().get();
    const int port = testing::port_in(testing::query_field(url, "redirect_uri"));
    answers.push_back(testing::ask_loopback(port, {"GET /favicon.ico HTTP/1.1\r\nHost: x\r\n\r\n"}));
    // This one has the right path and a code, but not the state this sign-in sent out. It must not
    // end the wait, or a code from some other round would be exchanged.
    answers.push_back(testing::ask_loopback(port, {"GET /?state=someone-elses&code=c HTTP/1.1\r\n\r\n"}));
    // A nothing-at-all line, and finally the real return, its first line in two pieces.
    answers.push_back(testing::ask_loopback(port, {"\r\n"}));
    const std::string back = cloud_->redirect_of(url);
    // The fake gives the full return address. A request line wants only the part after the host,
    // so the query is cut out and put behind "/".
    const std::string target = back.substr(back.find('?'));
    // The first piece ends twelve characters into the query and the rest follows after a pause.
    // The listener has to gather input until the line is complete instead of judging what one read
    // brings.
    answers.push_back(
        testing::ask_loopback(port, {"GET /" + target.substr(0, 12), target.substr(12) + " HTTP/1.1\r\n\r\n"}));
  });
  const auto answer = sign_in_with(handing_over(address));
  // Joining the browser's thread comes before any look at answers, which that thread fills without
  // a lock. It also brings out an exception thrown there.
  browser.get();
  ASSERT_TRUE(answer) << answer.error();
  ASSERT_EQ(answers.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(answers[i].starts_with("HTTP/1.1 404 Not Found\r\n")) << answers[i];
  EXPECT_NE(answers[0].find("<p></p>"), std::string::npos);
  EXPECT_TRUE(answers[3].starts_with("HTTP/1.1 200 OK\r\n")) << answers[3];
}

TEST_F(GoogleSignIn, ANewerSignInEndsTheOlderOneQuickly) {
  // Written here and read by the sign-in's thread through the current callback, hence atomic.
  std::atomic<int> turn = 1;
  std::promise<std::string> address;
  auto waiting = std::async(std::launch::async,
                            [&] { return sign_in_with(handing_over(address), [&turn] { return turn.load() == 1; }); });
  // Returns once the opener has been called, so the sign-in is under way before the turn changes.
  // The short sleep after it gives the sign-in time to settle into its wait.
  address.get_future().get();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto taken = std::chrono::steady_clock::now();
  turn = 2;
  // No browser ever connects, so only the current callback can end the wait. The sign-in has to
  // ask it again within these 400 milliseconds.
  ASSERT_EQ(waiting.wait_for(std::chrono::milliseconds(400)), std::future_status::ready);
  const auto answer = waiting.get();
  EXPECT_LT(std::chrono::steady_clock::now() - taken, std::chrono::milliseconds(400));
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "A newer sign-in took over.");
}

TEST_F(GoogleSignIn, NoReturnWithinThe300SecondsOnTheManualClock) {
  util::ManualClock clock;
  std::promise<std::string> address;
  const SignInSetup setup{
      .settings = settings_.cloud, .agent = agent(settings_.cloud), .open = handing_over(address), .clock = clock};
  auto waiting = std::async(std::launch::async, [&] { return sign_in(setup, [] { return true; }); });
  address.get_future().get();
  // 300 seconds is not yet too long; a moment more is.
  for (int i = 0; i < 30; ++i) {
    // Thirty steps of ten seconds make exactly 300. The short real sleep lets the waiting thread
    // look at the clock between steps.
    clock.advance(std::chrono::seconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  // Steps on until the sign-in ends, since the waiting thread needs some real time to notice that
  // the manual clock has passed the limit.
  while (waiting.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
    clock.advance(std::chrono::seconds(1));
  const auto answer = waiting.get();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Sign-in took too long; try again.");
}

TEST_F(GoogleSignIn, WhatTheTokenEndpointAnswersBadly) {
  struct Case {
    nlohmann::json knob;
    std::string answer;  // the beginning of the error
  };
  // In the first case the exchange itself works, but the granted scope lacks the Drive one, so the
  // tokens are turned down. The others fail at the HTTP level: a bad status, a redirect that is
  // reported instead of followed, and an answer that breaks off.
  for (const auto& c : {
           Case{{{"scope", "openid email"}}, std::string(kScopeNotGranted)},
           Case{{{"status", 500}, {"body", "{}"}}, "Google answered 500 to the sign-in"},
           Case{{{"status", 302}, {"redirect", cloud_->origin("elsewhere") + "/token"}},
                "Google answered 302 to the sign-in"},
           Case{{{"cut", true}}, "Couldn't reach Google: the answer was cut short"},
       }) {
    // The reset comes before the knob, and the requests recorded for earlier cases go with it.
    cloud_->reset();
    cloud_->knob("googleOAuth", "/token", c.knob);
    FollowBrowser browser(*cloud_);
    const auto answer = sign_in_with(browser.opener());
    browser.finish();
    ASSERT_FALSE(answer) << c.knob.dump();
    EXPECT_TRUE(answer.error().starts_with(c.answer)) << answer.error();
    // The browser was told it was signed in as soon as the code came.
    EXPECT_NE(browser.last_page().find("signed in to Google"), std::string::npos);
    EXPECT_TRUE(cloud_->requests_to("elsewhere").empty()) << "a token request follows no redirect";
  }
  EXPECT_EQ(kScopeNotGranted.size(), 202u);
}

TEST_F(GoogleSignIn, ABuildWithoutAClientOpensNothing) {
  // With an empty client id the sign-in must fail before it calls the opener; the flag below shows
  // whether it did.
  settings_.cloud.google_client_id.clear();
  bool opened = false;
  const auto answer = sign_in_with([&opened](const std::string&) -> std::expected<void, std::string> {
    opened = true;
    return {};
  });
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Google sync isn't set up in this build of Quillbrook.");
  EXPECT_FALSE(opened);
}

TEST_F(GoogleSignIn, AnOpenerThatFailsEndsTheSignInWithItsText) {
  // The opener's error is handed on word for word, and no wait for a return begins.
  const auto answer = sign_in_with(
      [](const std::string&) -> std::expected<void, std::string> { return std::unexpected("no browser here"); });
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "no browser here");
}

}  // namespace
}  // namespace qb::google
