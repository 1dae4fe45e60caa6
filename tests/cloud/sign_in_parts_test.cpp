// The sign-in's pure parts: PKCE, the authorization address, reading the
// browser's return and the page it is answered with.
#include "cloud/form.h"
#include "cloud/google_sign_in.h"
#include "cloud/loopback.h"
#include "cloud/oauth_random.h"
#include "util/base64.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::google {
namespace {

TEST(Pkce, ChallengeOfTheStandardsExampleVerifier) {
  // RFC 7636, appendix B.
  EXPECT_EQ(pkce_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

// The lengths follow from base64 without padding, six bits to a character: 43 characters hold 32
// bytes and 22 hold 16. The alphabet matters because both values travel in an address.
TEST(Pkce, FreshPairsAndStatesAreUnpaddedBase64UrlOfTheirLength) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::set<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    const auto pair = pkce();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->verifier.size(), 43u);
    EXPECT_EQ(pair->challenge, pkce_challenge(pair->verifier));
    EXPECT_EQ(pair->verifier.find_first_not_of(alphabet), std::string::npos) << pair->verifier;
    const auto state = random_state();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->size(), 22u);
    EXPECT_EQ(state->find_first_not_of(alphabet), std::string::npos) << *state;
    seen.insert(pair->verifier);
    seen.insert(*state);
  }
  // Four rounds with a verifier and a state each make eight strings; a repeated one would shrink
  // the set.
  EXPECT_EQ(seen.size(), 8u) << "every one is new";
}

// The comparison covers the order as well as the encoding. A space becomes a plus, and the colon,
// slash and tilde are escaped, while the hyphen and underscore of a base64url challenge pass
// through unchanged.
TEST(AuthUrl, ParametersInOrderFormEncoded) {
  app::CloudSettings settings{.google_authorize_url = "https://accounts.google.com/o/oauth2/v2/auth"};
  EXPECT_EQ(
      auth_url(settings, "id 1.apps", "http://127.0.0.1:5000", "ch-_allenge", "st~ate"),
      "https://accounts.google.com/o/oauth2/v2/auth?client_id=id+1.apps&redirect_uri=http%3A%2F%2F127.0.0.1%3A5000"
      "&response_type=code&scope=openid+email+https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fdrive.appdata"
      "&code_challenge=ch-_allenge&code_challenge_method=S256&state=st%7Eate&access_type=offline&prompt=consent");
  EXPECT_EQ(redirect_address(5000), "http://127.0.0.1:5000");
}

// A line counts as ours only if the path is exactly "/" and the state matches. Then an error wins
// over a code, wherever it stands, and a line with neither is not ours. Of a repeated state the
// first one counts: S1 before S2 is accepted, S2 before S1 isn't. Values are compared and returned
// decoded, so "x%2By+z" becomes "x+y z". Extra blanks around the target do no harm, but a full
// address or a second leading slash does.
TEST(ReadRedirect, WhatTheBrowsersReturnSays) {
  using enum Redirect::Kind;
  struct Case {
    const char* line;
    const char* state;
    Redirect::Kind kind;
    const char* value;
  };
  for (const auto& c : {
           Case{"GET /?state=S1&code=4%2Fabc HTTP/1.1", "S1", code, "4/abc"},
           Case{"GET /favicon.ico HTTP/1.1", "S1", not_ours, ""},
           Case{"GET /other?state=S1&code=c HTTP/1.1", "S1", not_ours, ""},
           Case{"GET /?code=c HTTP/1.1", "S1", not_ours, ""},
           Case{"GET /?state=S2&code=c HTTP/1.1", "S1", not_ours, ""},
           Case{"GET /?state=S1 HTTP/1.1", "S1", not_ours, ""},
           Case{"GET /?state=S1&error=access_denied HTTP/1.1", "S1", refused, "access_denied"},
           Case{"GET /?error=server_error&code=c&state=S1 HTTP/1.1", "S1", refused, "server_error"},
           Case{"GET /?state=S1&state=S2&code=c HTTP/1.1", "S1", code, "c"},
           Case{"GET /?state=S2&state=S1&code=c HTTP/1.1", "S1", not_ours, ""},
           Case{"GET /?state=a+b%2Fc&code=x%2By+z HTTP/1.1", "a b/c", code, "x+y z"},
           Case{"GET    /?state=S1&code=c \t  HTTP/1.1", "S1", code, "c"},
           Case{"", "S1", not_ours, ""},
           Case{"GET", "S1", not_ours, ""},
           Case{"GET http://127.0.0.1:5000/?state=S1&code=c HTTP/1.1", "S1", not_ours, ""},
           Case{"GET //evil.example/?state=S1&code=c HTTP/1.1", "S1", not_ours, ""},
       }) {
    const Redirect redirect = read_redirect(c.line, c.state);
    EXPECT_EQ(redirect.kind, c.kind) << c.line;
    EXPECT_EQ(redirect.value, c.value) << c.line;
  }
}

// The message is escaped for HTML before it is measured, so Content-Length covers the page as
// sent. In the last check the text takes 8 bytes, four letters, three for the apostrophe and one
// more letter, and the closing tags take 11.
TEST(Reply, StatusHeadersAndByteCountedLength) {
  const std::string head =
      "<!doctype html><meta charset=utf-8><title>Quillbrook</title><body style=\"font:16px "
      "-apple-system,system-ui,sans-serif;margin:3em;text-align:center\"><p>";
  // Holds the message as given and as it must appear in the page, where markup characters are
  // replaced.
  struct Case {
    const char* status;
    std::string message;
    std::string shown;
  };
  for (const auto& c : {
           Case{"200 OK", "Quillbrook is signed in to Google. You can close this tab.",
                "Quillbrook is signed in to Google. You can close this tab."},
           Case{"200 OK", "Quillbrook wasn\u2019t signed in. You can close this tab.",
                "Quillbrook wasn\u2019t signed in. You can close this tab."},
           Case{"404 Not Found", "", ""},
           Case{"200 OK", "Quillbrook is signed in to <b>Drop&box</b>\". You can close this tab.",
                "Quillbrook is signed in to &lt;b&gt;Drop&amp;box&lt;/b&gt;&quot;. You can close this tab."},
       }) {
    const std::string body = head + c.shown + "</p></body>";
    EXPECT_EQ(reply_text(c.status, c.message),
              std::string("HTTP/1.1 ") + c.status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  }
  // The curly apostrophe is three bytes: the length counts bytes, not characters.
  EXPECT_NE(reply_text("200 OK", "wasn\u2019t").find("Content-Length: " + std::to_string(head.size() + 8 + 11)),
            std::string::npos);
}

// Encoding works on bytes, so the two bytes of an accented letter become two escapes. Reading
// takes the first of repeated fields, leaves a malformed escape such as %zz as it stands, and
// tells a field without a value, which is empty, from one that is absent.
TEST(FormEncoding, SpacesBecomePlusAndReservedBytesAreEscaped) {
  EXPECT_EQ(cloud::form_encoded("a b+c/d?e=f&g~h*i-j.k_l\xC3\xA9"), "a+b%2Bc%2Fd%3Fe%3Df%26g%7Eh*i-j.k_l%C3%A9");
  EXPECT_EQ(cloud::form_value("a=1&b=2&a=3", "a"), "1");
  EXPECT_EQ(cloud::form_value("a=%zz&b", "a"), "%zz");
  EXPECT_EQ(cloud::form_value("a=1&b", "b"), "");
  EXPECT_FALSE(cloud::form_value("a=1", "b"));
}

// Inputs of one, two and three bytes cover each length that padding would otherwise fill up. The
// bytes fb ff fe split into the six-bit values 62, 63, 63, 62, which gives "-__-" and so uses both
// characters in which this alphabet differs from plain base64.
TEST(Base64Url, RoundTripsWithoutPadding) {
  for (const std::string bytes : {"", "f", "fo", "foo", "\xfb\xff\xfe"}) {
    const std::string text = util::base64url_encode(bytes);
    EXPECT_EQ(text.find_first_of("+/="), std::string::npos) << text;
    const auto back = util::base64url_decode(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(std::string(back->begin(), back->end()), bytes);
  }
  EXPECT_EQ(util::base64url_encode("\xfb\xff\xfe"), "-__-");
  // The plus belongs to plain base64 and is refused. Five characters are refused too: the one left
  // over after a group of four carries six bits, too few for a byte.
  EXPECT_FALSE(util::base64url_decode("ab+c"));
  EXPECT_FALSE(util::base64url_decode("abcde"));
}

}  // namespace
}  // namespace qb::google
