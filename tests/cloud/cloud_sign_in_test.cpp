// Dropbox and OneDrive sign-in: the relay state and the authorize address as
// tables, then whole rounds through the fake cloud's sign-in pages and the
// fake relay page back to the loopback listener.
#include "cloud/cloud_sign_in.h"

#include "cloud/loopback_client.h"
#include "support/fake_cloud.h"
#include "support/test_app.h"
#include "util/base64.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>

namespace qb::cloud {
namespace {

// Tests the relay state and the authorize address on their own, then runs the cloud_sign_in
// command from end to end. The fixture gives a test app the fake cloud's settings and a browser
// that goes from the sign-in page through the relay page to the loopback listener, where the
// waiting call gets its code. Dropbox and OneDrive share one turn, so a newer sign-in ends the one
// still waiting. Tests that keep one waiting run it on a second thread and take its address
// through a promise before the next step.
TEST(RelayState, CarriesTheReturnAddressInTheRelaysAlphabet) {
  for (std::uint16_t port : {1, 8080, 65535}) {
    const std::string back = return_address(port);
    const auto state = relay_state(back);
    ASSERT_TRUE(state);
    ASSERT_TRUE(state->starts_with("r."));
    EXPECT_EQ(state->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
              std::string::npos);
    // A state is "r.", the address in base64url, a dot and 22 more characters. The search starts
    // at 2 to pass the dot of "r.", and base64url has no dot of its own. For port 8080 the address
    // is 22 bytes, so 30 characters: the dot is at 32 and the state is 55 long.
    const auto dot = state->find('.', 2);
    ASSERT_NE(dot, std::string::npos);
    EXPECT_EQ(state->size() - dot - 1, 22u);
    const auto decoded = util::base64url_decode(state->substr(2, dot - 2));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), back);
    EXPECT_EQ(back, "http://127.0.0.1:" + std::to_string(port) + "/");
  }
}

TEST(SignInAddress, OnlyTheTwoAuthorizePagesWithOneStateMark) {
  const auto settings = app::default_settings().cloud;
  struct Case {
    std::string url;
    std::optional<std::string> filled;
  };
  // No mark and two separate marks are both refused, as is a page that differs in scheme, in the
  // case of its host or by one letter more in its path.
  for (const auto& c : {
           Case{"https://www.dropbox.com/oauth2/authorize?client_id=k&state=__STATE__",
                "https://www.dropbox.com/oauth2/authorize?client_id=k&state=S"},
           Case{"https://login.microsoftonline.com/common/oauth2/v2.0/authorize?state=__STATE__&x=1",
                "https://login.microsoftonline.com/common/oauth2/v2.0/authorize?state=S&x=1"},
           // Two marks overlapping in "__STATE__STATE__" count once: the first is filled.
           Case{"https://www.dropbox.com/oauth2/authorize?state=__STATE__STATE__",
                "https://www.dropbox.com/oauth2/authorize?state=SSTATE__"},
           Case{"https://www.dropbox.com/oauth2/authorize?state=__STATE__&again=__STATE__", std::nullopt},
           Case{"https://www.dropbox.com/oauth2/authorize?client_id=k", std::nullopt},
           Case{"http://www.dropbox.com/oauth2/authorize?state=__STATE__", std::nullopt},
           Case{"https://WWW.DROPBOX.COM/oauth2/authorize?state=__STATE__", std::nullopt},
           Case{"https://www.dropbox.com/oauth2/authorize#state=__STATE__", std::nullopt},
           Case{"https://www.dropbox.com/oauth2/authorizer?state=__STATE__", std::nullopt},
           Case{"https://www.dropbox.com.evil.example/oauth2/authorize?state=__STATE__", std::nullopt},
           Case{"https://login.microsoftonline.com/common/oauth2/v2.0/token?state=__STATE__", std::nullopt},
       }) {
    const auto filled = sign_in_address(settings, c.url, "S");
    // value_or() evaluates its argument even when there is a value, and error() may not be called
    // then, so the inner test supplies an empty text instead. One check thus compares the address
    // of a filled row and the error of a refused one.
    EXPECT_EQ(filled.value_or(filled ? "" : filled.error()), c.filled.value_or("Won't open that sign-in address"))
        << c.url;
  }
}

// Declare it after the future of a waiting sign-in. Locals are destroyed in reverse order, so the
// turn moves on first and the sign-in gives up; then the future's destructor, which for std::async
// waits for the thread, can return. The other way round, that destructor would wait on a sign-in
// still in progress.
struct EndsWaitingSignIns {
  ~EndsWaitingSignIns() { ++sign_in_turn(); }
};

class CloudSignIn : public testing::WithFakeCloud {
 protected:
  void SetUp() override {
    WithFakeCloud::SetUp();
    test_.settings = cloud_->settings();
    test_.shell.browser = browser_.opener();
  }

  // Leaves __STATE__ in place for the command to fill. The relay address is form-encoded because
  // it stands inside a query value. A name other than Dropbox gets Microsoft's page.
  std::string authorize(const std::string& service) const {
    const std::string relay = cloud::form_encoded(test_.settings.cloud.relay_url);
    if (service == "Dropbox")
      return cloud_->origin("dropboxWeb") + "/oauth2/authorize?client_id=fake-dropbox-app-key&response_type=code" +
             "&code_challenge=c&code_challenge_method=S256&redirect_uri=" + relay + "&state=__STATE__";
    return cloud_->origin("microsoftLogin") + "/common/oauth2/v2.0/authorize?client_id=x&response_type=code" +
           "&redirect_uri=" + relay + "&code_challenge=c&code_challenge_method=S256&state=__STATE__";
  }
  // The error text, or what was answered in its place.
  std::string error_of(const app::Reply& reply) const { return reply ? "answered " + reply->dump() : reply.error(); }
  app::Reply sign_in_call(const std::string& service, const std::string& url = "") {
    return test_.call("cloud_sign_in", {{"url", url.empty() ? authorize(service) : url}, {"service", service}});
  }
  // Keeps each sign-in line from the service's name on. In "T Dropbox sign-in: signed in" the
  // match is at 9 and the space before the name at 1, so the text kept starts at 2. With no
  // earlier space rfind() gives npos, which plus one is 0, and the whole line stays.
  std::vector<std::string> sign_in_lines() const {
    std::ifstream in(test_.dir / "quillbrook.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (const auto at = line.find(" sign-in: "); at != std::string::npos)
        lines.push_back(line.substr(line.rfind(' ', at - 1) + 1));
    return lines;
  }
  // An opener that hands the address to the test and goes nowhere.
  void hand_over(std::promise<std::string>& address) {
    // The promise is held by reference, so it must outlive the sign-in, and it can be set once: a
    // second opening would throw.
    test_.shell.browser = [&address](const std::string& url) -> platform::Status {
      address.set_value(url);
      return {};
    };
  }

  testing::TestApp test_;
  testing::FollowBrowser browser_{*cloud_};
};

TEST_F(CloudSignIn, DropboxAndOneDriveThroughTheRelayPage) {
  for (const std::string service : {"Dropbox", "OneDrive"}) {
    const auto code = sign_in_call(service);
    browser_.finish();
    ASSERT_TRUE(code) << service << ": " << code.error();
    EXPECT_TRUE(code->get<std::string>().starts_with("fake-code")) << *code;
    EXPECT_NE(browser_.last_page().find("<p>Quillbrook is signed in to " + service + ". You can close this tab.</p>"),
              std::string::npos);
    // The record spans both passes of the loop, so the newest entry is the one for this service.
    const auto relayed = cloud_->requests_to("relay", "/oauth-return/");
    ASSERT_FALSE(relayed.empty());
    EXPECT_TRUE(testing::query_field("?" + relayed.back()["query"].get<std::string>(), "state").starts_with("r."));
  }
  EXPECT_EQ(sign_in_lines(), (std::vector<std::string>{"Dropbox sign-in: signed in", "OneDrive sign-in: signed in"}));
  EXPECT_EQ(test_.shell.window.shown_and_focused.load(), 2);
}

TEST_F(CloudSignIn, ADropboxSignInEndsAWaitingOneDriveOne) {
  std::promise<std::string> address;
  hand_over(address);
  auto onedrive = std::async(std::launch::async, [&] { return sign_in_call("OneDrive"); });
  const EndsWaitingSignIns ending;
  // Waits until OneDrive's sign-in has got as far as opening its address. Without this the two
  // could start in either order, and Dropbox's might be the older one that is ended.
  address.get_future().get();
  test_.shell.browser = browser_.opener();
  const auto dropbox = sign_in_call("Dropbox");
  ASSERT_TRUE(dropbox) << dropbox.error();
  EXPECT_EQ(onedrive.get(), app::Reply(std::unexpected(std::string("A newer sign-in took over."))));
  // The overtaken sign-in gives its caller an error but writes no sign-in line and brings no
  // window forward.
  EXPECT_EQ(sign_in_lines(), std::vector<std::string>{"Dropbox sign-in: signed in"});
  EXPECT_EQ(test_.shell.window.shown_and_focused.load(), 1);
}

TEST_F(CloudSignIn, AGoogleSignInEndsNeitherAndStrayReturnsAreRefused) {
  std::promise<std::string> address;
  hand_over(address);
  auto onedrive = std::async(std::launch::async, [&] { return sign_in_call("OneDrive"); });
  // Should a check below fail, the waiting sign-in is ended rather than waited for.
  const EndsWaitingSignIns ending;
  const std::string url = address.get_future().get();

  // A Google sign-in runs from start to end meanwhile.
  const google::SignInSetup google_setup{.settings = test_.settings.cloud,
                                         .agent = google::agent(test_.settings.cloud),
                                         .open = browser_.opener(),
                                         .clock = util::real_clock()};
  ASSERT_TRUE(google::sign_in(google_setup, [] { return true; }));

  // A return to another path, and a relay state that names another host.
  const std::string state = testing::query_field(url, "state");
  const auto decoded = util::base64url_decode(state.substr(2, state.find('.', 2) - 2));
  ASSERT_TRUE(decoded);
  const std::string back(decoded->begin(), decoded->end());
  // The trailing slash is cut off so that the address ends in its port. The state is the genuine
  // one, so the 404 comes from the path alone.
  EXPECT_TRUE(testing::ask_loopback(testing::port_in(back.substr(0, back.size() - 1)),
                                    {"GET /other?state=" + state + "&code=c HTTP/1.1\r\n\r\n"})
                  .starts_with("HTTP/1.1 404 Not Found\r\n"));
  // Swaps the address and keeps the rest of the genuine state, second dot included, so what the
  // relay page turns down is the address it is asked to return to.
  const std::string forged =
      "r." + util::base64url_encode("http://evil.example:80/") + state.substr(state.find('.', 2));
  EXPECT_EQ(cloud_->redirect_of(test_.settings.cloud.relay_url + "?state=" + forged + "&code=c"), "");

  // The OneDrive sign-in still waits, and the browser's real return ends it.
  browser_.opener()(url);
  const auto code = onedrive.get();
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(sign_in_lines(), std::vector<std::string>{"OneDrive sign-in: signed in"});
}

TEST_F(CloudSignIn, RefusedBeforeAnythingOpens) {
  struct Case {
    std::string service;
    std::string url;
    std::string error;
  };
  // The service's name is checked apart from the address: Box is refused although it comes with a
  // valid Dropbox page.
  for (const auto& c : {
           Case{"Box", authorize("Dropbox"), "Won't sign in to \"Box\": only Dropbox and OneDrive"},
           Case{"Dropbox<script>", authorize("Dropbox"),
                "Won't sign in to \"Dropbox<script>\": only Dropbox and OneDrive"},
           Case{"Dropbox", authorize("Dropbox") + "&again=__STATE__", "Won't open that sign-in address"},
           Case{"OneDrive", cloud_->origin("elsewhere") + "/authorize?state=__STATE__",
                "Won't open that sign-in address"},
       }) {
    EXPECT_EQ(error_of(sign_in_call(c.service, c.url)), c.error) << c.service;
  }
  // authorize() writes a fixed client id into the address, so clearing the setting changes nothing
  // there; the refusal comes from the empty setting itself.
  test_.settings.cloud.dropbox_client_id.clear();
  EXPECT_EQ(error_of(sign_in_call("Dropbox")), "Dropbox sync isn't set up in this build of Quillbrook.");
  EXPECT_TRUE(test_.shell.opened.empty());
}

}  // namespace
}  // namespace qb::cloud
