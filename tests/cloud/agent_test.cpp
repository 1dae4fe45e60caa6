// The cloud's HTTPS client against the fake cloud: redirects hop by hop, a
// token never carried to another host, bodies read whole or not at all, and
// the tests' certificate authority trusted for loopback hosts alone.
#include "cloud/agent.h"

#include "support/fake_cloud.h"
#include "util/web_address.h"

#include <gtest/gtest.h>

namespace qb::google {
namespace {

using testing::FakeCloud;

class CloudAgent : public testing::WithFakeCloud {
 protected:
  // Sends the same bearer token each time, so a test can look for it at every hop. The agent is
  // taken by value: tests pass a changed copy and leave agent_ as it was.
  std::expected<DriveAnswer, SendFailure> get(const std::string& path, Agent with) {
    return send(
        {.method = "GET", .url = cloud_->origin("drive") + path, .headers = {{"Authorization", "Bearer secret-token"}}},
        with);
  }

  // These initialisers run while the fixture is being constructed, before SetUp, so the base class
  // must have cloud_ ready by then. settings_ has to stay declared above agent_, which is built
  // from it.
  app::Settings settings_ = cloud_->settings();
  Agent agent_ = agent(settings_.cloud);
};

TEST_F(CloudAgent, EveryStatusIsAnAnswerWithItsBody) {
  // A 4xx or 5xx status is still an answer, not a SendFailure, so callers have to check the status
  // themselves. A 204 carries no body, hence the empty one.
  for (int status : {200, 204, 401, 404, 409, 500}) {
    cloud_->knob("drive", "/status",
                 {{"status", status}, {"body", status == 204 ? "" : "said " + std::to_string(status)}});
    const auto answer = get("/status", agent_);
    ASSERT_TRUE(answer) << answer.error().why;
    EXPECT_EQ(answer->status, status);
    EXPECT_EQ(answer->body, status == 204 ? "" : "said " + std::to_string(status));
  }
}

TEST_F(CloudAgent, ARedirectToHttpIsRefused) {
  cloud_->knob("drive", "/to-http", {{"redirect", "http://127.0.0.1:9/x"}});
  const auto answer = get("/to-http", agent_);
  ASSERT_FALSE(answer);
  // refused tells a redirect that was turned down from a connection that failed.
  EXPECT_TRUE(answer.error().refused);
  EXPECT_EQ(answer.error().why, "Won't follow \"http://127.0.0.1:9/x\": it isn't https");
}

TEST_F(CloudAgent, AHopTheCallerRefusesIsNeverRequested) {
  const std::string elsewhere = cloud_->origin("elsewhere") + "/landing";
  cloud_->knob("drive", "/away", {{"redirect", elsewhere}});
  Agent guarded = agent_;
  // A returned text refuses the hop and becomes the error. This one refuses whatever it is asked,
  // yet the error names the second address, so the URL first requested is not put to it.
  guarded.hop_allowed = [](const std::string& url) -> std::optional<std::string> {
    return "Won't follow " + url + ": not ours";
  };
  const auto answer = get("/away", guarded);
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().refused);
  EXPECT_EQ(answer.error().why, "Won't follow " + elsewhere + ": not ours");
  EXPECT_TRUE(cloud_->requests_to("elsewhere").empty());
}

TEST_F(CloudAgent, AuthorizationStaysWithItsHost) {
  for (const char* path : {"/away", "/here"}) {
    // Clears the first round's requests, or the count of two below would fail in the second round.
    cloud_->reset();
    cloud_->knob("drive", "/away", {{"redirect", cloud_->origin("elsewhere") + "/landing"}});
    cloud_->knob("drive", "/here", {{"redirect", "/landing"}});
    cloud_->knob("drive", "/landing", {{"status", 200}, {"body", "landed"}});
    const auto answer = get(path, agent_);
    ASSERT_TRUE(answer) << answer.error().why;
    const auto seen = cloud_->requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0]["headers"]["authorization"], "Bearer secret-token");
    EXPECT_EQ(seen[1]["path"], "/landing");
    // "/here" redirects to a relative address, which stays on the drive host and keeps the token;
    // "/away" changes host and must lose it.
    const bool same_host = std::string(path) == "/here";
    EXPECT_EQ(seen[1]["headers"].contains("authorization"), same_host) << path;
  }
}

TEST_F(CloudAgent, ATokenRequestsRedirectIsItsAnswer) {
  // A 307 repeats the method and body at the new address, so following it would hand the refresh
  // token to another host. With follow_redirects off, the redirect itself is the answer.
  cloud_->knob("googleOAuth", "/token", {{"status", 307}, {"redirect", cloud_->origin("elsewhere") + "/token"}});
  const auto answer = send({.method = "POST",
                            .url = cloud_->origin("googleOAuth") + "/token",
                            .body = "refresh_token=r",
                            .follow_redirects = false},
                           agent_);
  ASSERT_TRUE(answer) << answer.error().why;
  EXPECT_EQ(answer->status, 307);
  EXPECT_TRUE(cloud_->requests_to("elsewhere").empty());
}

TEST_F(CloudAgent, AnAnswerTooLargeCutShortOrTooSlowIsAnError) {
  struct Case {
    nlohmann::json knob;
    std::chrono::milliseconds limit;  // a short one only where the wait is the point
    const char* why;
  };
  // An incomplete body is an error rather than a shorter answer. Only the hanging case gets a
  // short limit, 700 ms, to be quick; "imed out" matches the message with either a capital or a
  // small t.
  for (const auto& c : {Case{{{"oversize", true}}, std::chrono::seconds(30), "the answer is larger than 10 MiB"},
                        Case{{{"cut", true}}, std::chrono::seconds(30), "the answer was cut short"},
                        Case{{{"hang", true}}, std::chrono::milliseconds(700), "imed out"}}) {
    cloud_->knob("drive", "/bad", c.knob);
    Agent limited = agent_;
    limited.time_limit = c.limit;
    const auto answer = get("/bad", limited);
    ASSERT_FALSE(answer) << c.knob.dump();
    EXPECT_FALSE(answer.error().refused);
    EXPECT_NE(answer.error().why.find(c.why), std::string::npos) << answer.error().why;
  }
}

TEST_F(CloudAgent, TheTestAuthorityIsTheOnlyWayToTrustTheFake) {
  Agent system_only = agent_;
  system_only.test_ca_file.reset();
  const auto refused = get("/drive/v3/files", system_only);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().why.find("certificate"), std::string::npos) << refused.error().why;
  const auto trusted = get("/drive/v3/files", agent_);
  ASSERT_TRUE(trusted) << trusted.error().why;
  // A 401 is enough here: the fake answered, so its certificate was accepted, and the same request
  // without the test authority failed on just that.
  EXPECT_EQ(trusted->status, 401);
}

TEST(LoopbackHost, OnlyThisComputersOwnNames) {
  for (const char* host :
       {"127.0.0.1", "127.9.9.9", "[::1]", "localhost", "LOCALHOST", "drive.localhost", "a.b.localhost"})
    EXPECT_TRUE(util::is_loopback_host(host)) << host;
  for (const char* host : {"10.0.0.1", "192.168.1.20", "[::2]", "[::ffff:10.0.0.1]", "example.com",
                           "localhost.example.com", "notlocalhost", "127.0.0.1.nip.io", "www.googleapis.com", ""})
    EXPECT_FALSE(util::is_loopback_host(host)) << host;
}

}  // namespace
}  // namespace qb::google
