/*
 * Runs http_get_text against a local server and checks what it fetches and what it refuses. The
 * server tests register answers by path, fetch them through server.url, and in places read the
 * request counts to prove how far the client went. The address cases expect refusal for the
 * address itself, so they need no server.
 */
#include "update/http_get.h"

#include "support/http_server.h"

#include <gtest/gtest.h>

namespace qb::update {
namespace {

using testing::HttpTestServer;

// 4096 bytes is the edge that the size tests probe, and it appears as "4 KB" in the error text.
const HttpLimits kLimits{.max_bytes = 4096, .total_time = std::chrono::seconds(20)};

TEST(HttpGet, LoopbackHttpIsFetched) {
  HttpTestServer server;
  server.answer("/latest.json", {.body = R"({"version":"6.6.0"})"});
  const auto body = http_get_text(server.url("/latest.json"), kLimits, {});
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ(*body, R"({"version":"6.6.0"})");
  EXPECT_EQ(server.requests("/latest.json"), 1);
}

TEST(HttpGet, HttpsIsVerifiedAgainstTrustedCertificates) {
  HttpTestServer server(HttpTestServer::Scheme::https);
  server.answer("/latest.json", {.body = "signed and sealed"});
  // The server makes its CA when it starts, so the file has to come from this very server.
  const auto trusted = http_get_text(server.url("/latest.json"), kLimits, {.extra_ca_file = server.ca_file()});
  ASSERT_TRUE(trusted) << trusted.error();
  EXPECT_EQ(*trusted, "signed and sealed");
  // The same server with only the system's trust store: its certificate is nobody's.
  EXPECT_FALSE(http_get_text(server.url("/latest.json"), kLimits, {}));
}

TEST(HttpGet, AddressesTheUpdaterMayNotCall) {
  struct Case {
    const char* url;
    const char* error;
  };
  for (const auto& c :
       {Case{"http://example.com/latest.json", "not a secure (https) address"},
        Case{"ftp://127.0.0.1/latest.json", "not a secure (https) address"}, Case{"file:///etc/passwd", "not a"},
        Case{"https://releases.quillbrook.invalid/latest.json", "reserved name"},
        Case{"https://INVALID./x", "reserved name"}, Case{"http://x.invalid/x", "not a secure"},
        Case{"latest.json", "not a web address"}}) {
    const auto answer = http_get_text(c.url, kLimits, {});
    ASSERT_FALSE(answer) << c.url;
    EXPECT_NE(answer.error().find(c.error), std::string::npos) << c.url << ": " << answer.error();
  }
  for (const char* url : {"http://127.0.0.1:8/x", "http://127.9.9.9/x", "http://[::1]:8/x", "http://localhost/x",
                          "https://releases.example.com/latest.json"})
    EXPECT_TRUE(check_address(url)) << url;
  // The setting may name the reserved domain (the built-in default does); it just never reaches a server.
  EXPECT_TRUE(check_address_form("https://releases.quillbrook.invalid/latest.json"));
}

TEST(HttpGet, RedirectsAreFollowedAtMostThreeTimesEachChecked) {
  HttpTestServer server;
  // From /1 the chain is /2, /3, /end: three redirects, the most allowed. Starting at /0 adds a
  // fourth. The Location values mix bare paths with a full address, so both forms must be
  // resolved.
  server.answer("/1", {.status = 302, .headers = {{"Location", "/2"}}});
  server.answer("/2", {.status = 301, .headers = {{"Location", server.url("/3")}}});
  server.answer("/3", {.status = 307, .headers = {{"Location", "/end"}}});
  server.answer("/end", {.body = "arrived"});
  server.answer("/0", {.status = 302, .headers = {{"Location", "/1"}}});
  server.answer("/away", {.status = 302, .headers = {{"Location", "http://example.com/latest.json"}}});
  server.answer("/reserved", {.status = 302, .headers = {{"Location", "https://x.quillbrook.invalid/"}}});

  const auto three = http_get_text(server.url("/1"), kLimits, {});
  ASSERT_TRUE(three) << three.error();
  EXPECT_EQ(*three, "arrived");
  const auto four = http_get_text(server.url("/0"), kLimits, {});
  ASSERT_FALSE(four);
  EXPECT_EQ(four.error(), "too many redirects");
  // The one request came from the first chain; the second was stopped before its fourth hop was
  // sent.
  EXPECT_EQ(server.requests("/end"), 1);
  // The starting address is allowed here, so the refusal has to come from checking the redirect's
  // target.
  for (const char* path : {"/away", "/reserved"}) {
    const auto refused = http_get_text(server.url(path), kLimits, {});
    EXPECT_FALSE(refused) << path;
  }
}

TEST(HttpGet, SizeLimitAndServerErrors) {
  HttpTestServer server;
  server.answer("/big", {.body = std::string(5000, 'x')});
  // Exactly 4096 bytes still passes, so the limit is inclusive.
  server.answer("/exact", {.body = std::string(4096, 'x')});
  const auto big = http_get_text(server.url("/big"), kLimits, {});
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error(), "the download is larger than 4 KB");
  EXPECT_TRUE(http_get_text(server.url("/exact"), kLimits, {}));
  const auto missing = http_get_text(server.url("/missing"), kLimits, {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "the server answered 404");
}

// Servers that would hold an update for its whole time limit or fill the
// memory: each request ends with its own error instead of timing out. The low-speed floor is shortened for the test (a
// real floor of 1 KB a second over two seconds instead of thirty).
TEST(HttpGet, HostileServersAreCutOff) {
  HttpTestServer server;
  // /drip sends about 10 bytes a second, far below the floor of 1024, and its 600 bytes would take
  // about 60 seconds. The two-second window must end it long before the total time does.
  const HttpLimits limits{.max_bytes = 4096,
                          .total_time = std::chrono::seconds(60),
                          .low_speed_floor = 1024,
                          .low_speed_window = std::chrono::seconds(2)};
  using namespace std::chrono_literals;
  server.answer("/drip", {.body = std::string(600, 'x'), .byte_pause = 100ms});
  server.answer("/endless", {.body = "x", .endless = true});
  // The body of a redirect counts against the size limit too, so the client gives up before going
  // on to /end.
  server.answer("/redirect-endless", {.status = 302, .headers = {{"Location", "/end"}}, .endless = true});
  // The body of an error answer is limited as well, and the size is reported in place of the
  // status 500.
  server.answer("/error-endless", {.status = 500, .body = "oops", .endless = true});
  // Each body fits by itself, but 3000 + 2000 = 5000 bytes is over 4096: the limit covers the
  // whole chain, not each answer.
  server.answer("/redirect-big", {.status = 302, .body = std::string(3000, 'r'), .headers = {{"Location", "/half"}}});
  server.answer("/half", {.body = std::string(2000, 'h')});
  server.answer("/end", {.body = "arrived"});
  struct Case {
    const char* path;
    const char* error;
  };
  for (const auto& c :
       {Case{"/drip", "too slow"}, Case{"/endless", "larger than 4 KB"}, Case{"/redirect-endless", "larger than 4 KB"},
        Case{"/error-endless", "larger than 4 KB"}, Case{"/redirect-big", "larger than 4 KB"}}) {
    const auto answer = http_get_text(server.url(c.path), limits, {});
    ASSERT_FALSE(answer) << c.path;
    EXPECT_NE(answer.error().find(c.error), std::string::npos) << c.path << ": " << answer.error();
  }
  // /redirect-endless points here, so a zero count proves that its redirect was not followed.
  EXPECT_EQ(server.requests("/end"), 0);
}

}  // namespace
}  // namespace qb::update
