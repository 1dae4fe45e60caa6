// The Drive request proxy against the fake cloud: what it sends, and what it
// refuses before anything leaves the computer.
#include "cloud/drive_request.h"

#include "app/quoted.h"

#include "support/fake_cloud.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace qb::google {
namespace {

// Sends Drive calls through drive_request() to the fake cloud and checks both sides: the answer or
// error the caller gets, and what the fake recorded. ask() supplies the fake's settings and a
// default token, and drive() puts a path on the fake's Drive origin. The tests of refused
// addresses, methods and tokens end by counting recorded requests, so a call that failed yet still
// went out would be caught. The last test goes through the app's command, which gives the same
// answer as JSON.
class DriveRequest : public testing::WithFakeCloud {
 protected:
  std::expected<DriveAnswer, std::string> ask(const std::string& method, const std::string& url,
                                              const std::string& token = "ya29.t",
                                              const std::optional<std::string>& body = std::nullopt) {
    return drive_request(settings_.cloud, agent(settings_.cloud), method, url, token, body);
  }
  std::string drive(const std::string& path) const { return cloud_->origin("drive") + path; }

  app::Settings settings_ = cloud_->settings();
};

TEST_F(DriveRequest, WhatGoesOutAndComesBack) {
  cloud_->knob("drive", "/drive/v3/files/gone", {{"status", 204}});
  const auto removed = ask("DELETE", drive("/drive/v3/files/gone"));
  ASSERT_TRUE(removed) << removed.error();
  EXPECT_EQ(removed->status, 204);
  EXPECT_EQ(removed->body, "");

  cloud_->knob("drive", "/upload/drive/v3/files/f1", {{"status", 200}, {"body", "{\"id\":\"f1\"}"}});
  // The knob was set for the path alone, and its body coming back shows that ?uploadType=media
  // plays no part in the match.
  const auto patched = ask("PATCH", drive("/upload/drive/v3/files/f1?uploadType=media"), "ya29.t", R"({"x":1})");
  ASSERT_TRUE(patched) << patched.error();
  EXPECT_EQ(patched->body, R"({"id":"f1"})");

  // Without a token the fake's Drive answers 401: an answer, not an error.
  const auto listed = ask("get", drive("/drive/v3/files?spaces=appDataFolder"), "");
  ASSERT_TRUE(listed) << listed.error();
  EXPECT_EQ(listed->status, 401);

  const auto seen = cloud_->requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0]["method"], "DELETE");
  EXPECT_EQ(seen[0]["headers"]["authorization"], "Bearer ya29.t");
  EXPECT_EQ(seen[1]["method"], "PATCH");
  // The content type goes with a body: this call gave one, while the GET at seen[2] gave none and
  // carries no such header.
  EXPECT_EQ(seen[1]["headers"]["content-type"], "application/json; charset=UTF-8");
  EXPECT_EQ(seen[1]["body"], R"({"x":1})");
  EXPECT_EQ(seen[2]["method"], "GET");
  EXPECT_FALSE(seen[2]["headers"].contains("content-type"));
  // The empty token goes out as "Bearer " (the server trims the space away).
  EXPECT_EQ(seen[2]["headers"]["authorization"], "Bearer");
}

TEST_F(DriveRequest, AddressesOutsideTheDriveApiAreRefusedBeforeAnythingIsSent) {
  const std::string origin = cloud_->origin("drive");
  const std::string upper = "https://WWW.GOOGLEAPIS.LOCALHOST:" + std::to_string(cloud_->port());
  for (const std::string& url : {
           origin + "/drive/v2/files",
           "http" + origin.substr(5) + "/drive/v3/files",
           cloud_->origin("elsewhere") + "/drive/v3/files",
           upper + "/drive/v3/files",
           origin + "/drive/v3/../../oauth2/v3/userinfo",
           origin + "/drive/v3/%2e%2e/%2E%2E/gmail/v1/users",
           origin + "/drive/v3/.%2E/x",
           origin + "/drive/v3/%2e./x",
           origin + "/drive/v3/./files",
           origin + "/upload/drive/v3/files/..",
           origin + "/drive/v3/files\\..\\x",
           origin + "/drive/v3/files%5C..%5Cx",
           origin + "/drive/v3/files#fragment",
           "https://user@" + origin.substr(8) + "/drive/v3/files",
           origin + "/drive/v3",
       }) {
    const auto answer = ask("GET", url);
    ASSERT_FALSE(answer) << url;
    EXPECT_EQ(answer.error(), "Won't send " + app::quoted_literal(url) + ": only the Google Drive API");
  }
  EXPECT_EQ(cloud_->requests().size(), 0u);
}

TEST_F(DriveRequest, MethodsAndTokensThatCannotGoOut) {
  cloud_->knob("drive", "/drive/v3/files", {{"status", 200}});
  // Methods are matched whatever their case, and the upper-case form is what goes out.
  for (const char* method : {"get", "Post", "PUT", "patch", "DeLeTe"}) {
    const auto answer = ask(method, drive("/drive/v3/files"));
    ASSERT_TRUE(answer) << method << ": " << answer.error();
  }
  std::vector<std::string> sent;
  for (const auto& request : cloud_->requests()) sent.push_back(request["method"]);
  EXPECT_EQ(sent, (std::vector<std::string>{"GET", "POST", "PUT", "PATCH", "DELETE"}));

  // Empties the five requests recorded so far, so the count of 0 at the end speaks for the refused
  // rows alone.
  cloud_->reset();
  struct Case {
    std::string method;
    std::string token;
    std::string error;
  };
  // A line break in a method is shown escaped, so the error stays on one line. The token with a
  // NUL is built with its length, 6, because without it the string would stop at the NUL and hold
  // just "ya29".
  for (const auto& c : {
           Case{"HEAD", "t", "Won't send a HEAD request"},
           Case{"OPTIONS", "t", "Won't send a OPTIONS request"},
           Case{"GET\r\nX-Evil: 1", "t", "Won't send a GET\\r\\nX-Evil: 1 request"},
           Case{"", "t", "Won't send a  request"},
           Case{"GET", "ya29.t\r\nX-Evil: 1", "Won't send that token: it holds a control character"},
           Case{"GET", std::string("ya29\0t", 6), "Won't send that token: it holds a control character"},
       }) {
    const auto answer = ask(c.method, drive("/drive/v3/files"), c.token);
    ASSERT_FALSE(answer) << c.method;
    EXPECT_EQ(answer.error(), c.error);
  }
  EXPECT_EQ(cloud_->requests().size(), 0u);
}

TEST_F(DriveRequest, AnAnswerTooLargeOrCutShortIsAnError) {
  // A body cut short must not pass for a complete file just because its status arrived. Only the
  // beginning the two errors share is compared.
  for (const char* knob : {"oversize", "cut"}) {
    cloud_->knob("drive", "/drive/v3/files/big", {{knob, true}});
    const auto answer = ask("GET", drive("/drive/v3/files/big?alt=media"));
    ASSERT_FALSE(answer) << knob;
    EXPECT_TRUE(answer.error().starts_with("Couldn't reach Google Drive: the answer ")) << answer.error();
  }
}

TEST_F(DriveRequest, TheCommandAnswersStatusThenBody) {
  testing::TestApp test;
  test.settings = cloud_->settings();
  cloud_->knob("drive", "/drive/v3/files/gone", {{"status", 204}});
  // A JSON null is accepted for the body, and the second call leaves the key out and still gets as
  // far as the address check. dump() keeps the order of the keys, so status has to stay before
  // body.
  const auto answer =
      test.call("drive_request",
                {{"method", "DELETE"}, {"url", drive("/drive/v3/files/gone")}, {"token", "ya29.t"}, {"body", nullptr}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->dump(), R"({"status":204,"body":""})");
  const auto refused =
      test.call("drive_request", {{"method", "GET"}, {"url", "https://example.com/drive/v3/"}, {"token", "ya29.t"}});
  EXPECT_EQ(refused, app::Reply(std::unexpected(
                         std::string(R"(Won't send "https://example.com/drive/v3/": only the Google Drive API)"))));
}

}  // namespace
}  // namespace qb::google
