// Dropbox's and OneDrive's request proxy: the allow-list, the header filter
// and the Origin rule as tables, then what reaches the fake cloud.
#include "cloud/cloud_request.h"

#include "app/quoted.h"
#include "support/fake_cloud.h"

#include <gtest/gtest.h>

namespace qb::cloud {
namespace {

// Checks the request proxy in two stages. The first three tests put tables of addresses and
// headers straight to its rules, using the app's default settings. The fixture's tests then send
// whole requests through ask() to the fake cloud, whose settings name its own origins in place of
// the public ones, and read back what arrived. There a knob is set before the call it answers, and
// the record of requests grows from call to call until reset() empties it.
app::CloudSettings published() { return app::default_settings().cloud; }

// The two kinds of host are matched differently. An API host needs its exact spelling, so
// CONTENT.dropboxapi.com is refused, while a download host is matched by its ending whatever the
// case, so PUBLIC.Files.1DRV.com passes.
TEST(CloudAllowList, OnlyTheSyncFilesEndpoints) {
  const auto settings = published();
  struct Case {
    const char* url;
    bool allowed;
  };
  // A download host needs a label of its own before the ending: evil1drv.com and the bare 1drv.com
  // both fail. Port 443 may be spelled out, 8443 may not. The path may end at approot or go on
  // with a slash or a colon, but approotx is another name. Dot segments are refused even
  // percent-encoded: approot/%2e%2e/%2E%2E/root, once decoded, climbs out of the app's folder to
  // /me/drive/root.
  for (const auto& c : {
           Case{"https://content.dropboxapi.com/2/files/download", true},
           Case{"https://content.dropboxapi.com/2/files/upload", true},
           Case{"https://api.dropboxapi.com/2/files/delete_v2", true},
           Case{"https://api.dropboxapi.com/oauth2/token", true},
           Case{"https://graph.microsoft.com/v1.0/me/drive/special/approot", true},
           Case{"https://graph.microsoft.com/v1.0/me/drive/special/approot:/quillbrook-sync.json", true},
           Case{"https://graph.microsoft.com/v1.0/me/drive/special/approot:/quillbrook-sync.json:/content", true},
           Case{"https://graph.microsoft.com/v1.0/me/drive/special/approot/children", true},
           Case{"https://login.microsoftonline.com/common/oauth2/v2.0/token", true},
           Case{"https://login.microsoftonline.com/common/oauth2/v2.0/token?x=1", true},
           Case{"https://public.bn.files.1drv.com/y4mabc", true},
           Case{"https://public.bn.files.1drv.com:443/y4mabc", true},
           Case{"https://PUBLIC.Files.1DRV.com/y4mabc", true},
           Case{"https://x.sharepoint.com/personal/f", true},
           Case{"https://my.microsoftpersonalcontent.com/f", true},
           Case{"https://abc.livefilestore.com/f", true},
           // Refused:
           Case{"https://public.bn.files.1drv.com:8443/y4mabc", false},
           Case{"https://1drv.com/y4mabc", false},
           Case{"https://public.files.1drv.com./y4mabc", false},
           Case{"https://user:pw@public.files.1drv.com/y4mabc", false},
           Case{"https://user@public.files.1drv.com/y4mabc", false},
           Case{"http://public.files.1drv.com/y4mabc", false},
           Case{"https://files.1drv.com.evil.example/y4mabc", false},
           Case{"https://evil1drv.com/y4mabc", false},
           Case{"https://graph.microsoft.com/v1.0/me/drive/special/approotx", false},
           Case{"https://graph.microsoft.com/v1.0/me/drive/special/approot/../../root/children", false},
           Case{"https://graph.microsoft.com/v1.0/me/drive/special/approot/%2e%2e/%2E%2E/root", false},
           Case{"https://graph.microsoft.com/v1.0/me/drive/special/approot/.%2E/x", false},
           Case{"https://graph.microsoft.com/v1.0/me/drive/special/approot/./x", false},
           Case{"https://graph.microsoft.com/v1.0/me/drive/root/children", false},
           Case{"https://content.dropboxapi.com/2/files/..\\x", false},
           Case{"https://content.dropboxapi.com/2/files/download#x", false},
           Case{"https://CONTENT.dropboxapi.com/2/files/download", false},
           Case{"https://content.dropboxapi.com/2/sharing/list", false},
           Case{"https://www.dropbox.com/oauth2/authorize", false},
           Case{"https://login.microsoftonline.com/common/oauth2/v2.0/authorize", false},
           Case{"https://www.googleapis.com/drive/v3/files", false},
       }) {
    EXPECT_EQ(allowed_address(settings, c.url), c.allowed) << c.url;
  }
}

// The given map tells names apart by case, so Authorization and authorization are two entries in
// it, though they are one header once sent. passed_headers() has to spot the repeat itself.
// Capitals sort first, so the error names the second spelling, the lower-case one.
TEST(CloudHeaders, OnlyThreeNamesPassEachAsWritten) {
  using Headers = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    std::map<std::string, std::string> given;
    std::expected<Headers, std::string> passed;
  };
  // The name is judged before the value: X-Evil with a line break is dropped without an error,
  // whereas a break in Authorization fails the whole call, since written out it would start a
  // header line of its own. What passes keeps the map's order.
  for (const auto& c : {
           Case{{{"AUTHORIZATION", "Bearer t"}, {"Dropbox-API-Arg", "{}"}, {"X-Other", "1"}, {"Cookie", "c"}},
                Headers{{"AUTHORIZATION", "Bearer t"}, {"Dropbox-API-Arg", "{}"}}},
           Case{{{"content-type", "application/octet-stream"}}, Headers{{"content-type", "application/octet-stream"}}},
           Case{{{"Authorization", "Bearer a"}, {"authorization", "Bearer b"}},
                std::unexpected(std::string("Won't send the authorization header twice"))},
           Case{{{"Authorization", "Bearer a\r\nX-Evil: 1"}},
                std::unexpected(
                    std::string("Won't send the Authorization header: it holds a line break or a control character"))},
           Case{{{"X-Evil", "a\r\nb"}}, Headers{}},
       }) {
    EXPECT_EQ(passed_headers(c.given), c.passed);
  }
}

// The whole address is compared, not a prefix. A query after /token is enough to turn the Origin
// off, although the allow-list above still lets that address through.
TEST(CloudOrigin, OnlyExactlyMicrosoftsTokenEndpoint) {
  const auto settings = published();
  EXPECT_TRUE(needs_origin(settings, "https://login.microsoftonline.com/common/oauth2/v2.0/token"));
  for (const char* url :
       {"https://login.microsoftonline.com/common/oauth2/v2.0/token?x=1",
        "https://login.microsoftonline.com/common/oauth2/v2.0/token/", "https://api.dropboxapi.com/oauth2/token"})
    EXPECT_FALSE(needs_origin(settings, url)) << url;
}

class CloudRequest : public testing::WithFakeCloud {
 protected:
  std::expected<google::DriveAnswer, std::string> ask(const std::string& method, const std::string& url,
                                                      const std::map<std::string, std::string>& headers = {},
                                                      const std::optional<std::string>& body = std::nullopt) {
    return request(settings_, google::agent(settings_.cloud), method, url, headers, body);
  }
  // Filled while the fixture is constructed, before SetUp() runs. This works because the base
  // class is built before the members declared here.
  app::Settings settings_ = cloud_->settings();
};

TEST_F(CloudRequest, WhatGoesOutToDropboxAndMicrosoft) {
  cloud_->knob("dropboxContent", "/2/files/upload", {{"status", 200}, {"body", "{}"}});
  const auto uploaded = ask("post", cloud_->origin("dropboxContent") + "/2/files/upload",
                            {{"Authorization", "Bearer d"},
                             {"Dropbox-API-Arg", R"({"path":"/quillbrook-sync.json"})"},
                             {"Content-Type", "application/octet-stream"},
                             {"X-Dropped", "1"}},
                            "file text");
  ASSERT_TRUE(uploaded) << uploaded.error();
  cloud_->knob("microsoftLogin", "/common/oauth2/v2.0/token", {{"status", 200}, {"body", "{}"}});
  const std::string token = cloud_->origin("microsoftLogin") + "/common/oauth2/v2.0/token";
  ASSERT_TRUE(ask("POST", token, {}, "grant_type=refresh_token"));
  // The same endpoint with a query added. The two calls differ in nothing else, so seen[1] and
  // seen[2] below isolate the Origin rule.
  ASSERT_TRUE(ask("POST", token + "?x=1", {}, "grant_type=refresh_token"));
  cloud_->knob("dropboxApi", "/oauth2/token", {{"status", 400}, {"body", "{\"error\":\"invalid_grant\"}"}});
  const auto dropbox_token =
      ask("POST", cloud_->origin("dropboxApi") + "/oauth2/token", {}, "grant_type=refresh_token");
  ASSERT_TRUE(dropbox_token);
  // A 400 from the service is an answer with a status, not an error, so the caller can still read
  // its body.
  EXPECT_EQ(dropbox_token->status, 400);

  // Requests come back in the order sent: the upload, the two Microsoft token calls, then
  // Dropbox's. Header names are recorded in lower case, whatever spelling ask() was given.
  const auto seen = cloud_->requests();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0]["method"], "POST");
  EXPECT_EQ(seen[0]["headers"]["authorization"], "Bearer d");
  EXPECT_EQ(seen[0]["headers"]["dropbox-api-arg"], R"({"path":"/quillbrook-sync.json"})");
  EXPECT_EQ(seen[0]["headers"]["content-type"], "application/octet-stream");
  EXPECT_FALSE(seen[0]["headers"].contains("x-dropped"));
  EXPECT_EQ(seen[0]["body"], "file text");
  EXPECT_EQ(seen[1]["headers"]["origin"], cloud_->origin("relay"));
  EXPECT_FALSE(seen[2]["headers"].contains("origin"));
  EXPECT_FALSE(seen[3]["headers"].contains("origin"));
}

TEST_F(CloudRequest, GraphsContentRedirectGoesToTheDownloadHostWithoutTheToken) {
  const std::string content = "/v1.0/me/drive/special/approot:/quillbrook-sync.json:/content";
  cloud_->knob("graph", content, {{"redirect", cloud_->origin("onedriveDownload") + "/download/x"}});
  cloud_->knob("onedriveDownload", "/download/x", {{"status", 200}, {"body", "the sync file"}});
  const auto answer = ask("GET", cloud_->origin("graph") + content, {{"Authorization", "Bearer o"}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->body, "the sync file");
  // The bearer token was meant for Graph. The download host gets a request of its own without it,
  // although both belong to one ask().
  const auto download = cloud_->requests_to("onedriveDownload");
  ASSERT_EQ(download.size(), 1u);
  EXPECT_FALSE(download[0]["headers"].contains("authorization"));

  cloud_->reset();
  const std::string away = cloud_->origin("elsewhere") + "/download/x";
  cloud_->knob("graph", content, {{"redirect", away}});
  // The redirect's target is put to the allow-list before it is asked, so the whole call fails and
  // the other host sees nothing. The error says "Won't follow" here, against "Won't send" for an
  // address the caller gave.
  const auto refused = ask("GET", cloud_->origin("graph") + content, {{"Authorization", "Bearer o"}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Won't follow " + app::quoted_literal(away) + ": only Dropbox's and OneDrive's sync file");
  EXPECT_TRUE(cloud_->requests_to("elsewhere").empty());
}

TEST_F(CloudRequest, ARefusedAddressHeaderOrMethodSendsNothing) {
  const std::string upload = cloud_->origin("dropboxContent") + "/2/files/upload";
  struct Case {
    std::string method;
    std::string url;
    std::map<std::string, std::string> headers;
    std::string error;
  };
  // Each row breaks one rule and keeps the rest valid, so the error shows which check refused it:
  // HEAD, for one, is tried on an allowed address.
  for (const auto& c : {
           Case{"GET",
                cloud_->origin("elsewhere") + "/2/files/upload",
                {},
                "Won't send " + app::quoted_literal(cloud_->origin("elsewhere") + "/2/files/upload") +
                    ": only Dropbox's and OneDrive's sync file"},
           Case{"HEAD", upload, {}, "Won't send a HEAD request"},
           Case{"POST",
                upload,
                {{"Authorization", "a"}, {"authorization", "b"}},
                "Won't send the authorization header twice"},
           Case{"POST",
                upload,
                {{"Dropbox-API-Arg", "{}\nX: 1"}},
                "Won't send the Dropbox-API-Arg header: it holds a line break or a control character"},
       }) {
    const auto answer = ask(c.method, c.url, c.headers);
    ASSERT_FALSE(answer) << c.error;
    EXPECT_EQ(answer.error(), c.error);
  }
  cloud_->knob("dropboxContent", "/2/files/download", {{"oversize", true}});
  const auto big = ask("POST", cloud_->origin("dropboxContent") + "/2/files/download");
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error(), "Couldn't reach it: the answer is larger than 10 MiB");
  // Nothing is reset after the table, so this one count covers it too: the four refused rows add
  // nothing and the download adds one.
  EXPECT_EQ(cloud_->requests().size(), 1u) << "only the oversize download";
}

}  // namespace
}  // namespace qb::cloud
