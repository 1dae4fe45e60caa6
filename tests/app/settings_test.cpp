/*
 * Tests how environment variables override the built-in settings. Each test passes a small map
 * through with(), which hands settings_from a lookup function in place of the real environment,
 * and then reads the resulting fields and override_notes. A value that is taken leaves a note that
 * it replaces the built-in one; a refused value leaves a note with the reason and the built-in
 * stays. Values derived from the site address, such as the review page, the site name and the
 * relay, follow an override of it.
 */
#include "app/settings.h"

#include "app/config.h"

#include "support/minisign_keys.h"

#include <gtest/gtest.h>

#include <map>

namespace qb::app {
namespace {

// Builds settings as if just these variables were set. A null answer stands for an unset variable,
// as with getenv. The pointers handed out belong to the map, which outlives the call.
Settings with(const std::map<std::string, std::string>& variables) {
  return settings_from([&variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  });
}

TEST(SettingsOverrides, UpdateFeedAndKeyAreTakenWhenValidAndLogged) {
  const testing::MinisignKeys keys;
  // Plain http is accepted here because the host is the local machine; the next test shows it
  // refused for example.com.
  const auto s = with({{"QUILLBROOK_RELEASE_FEED_URL", "http://127.0.0.1:8123/latest.json"},
                       {"QUILLBROOK_UPDATE_PUBLIC_KEY", keys.public_key_setting()}});
  EXPECT_EQ(s.release_feed_url, "http://127.0.0.1:8123/latest.json");
  EXPECT_EQ(s.update_public_key, keys.public_key_setting());
  // Comparing the whole list also fixes the order of the notes and shows that variables left unset
  // add none.
  EXPECT_EQ(s.override_notes,
            (std::vector<std::string>{"settings: QUILLBROOK_RELEASE_FEED_URL replaces the built-in value",
                                      "settings: QUILLBROOK_UPDATE_PUBLIC_KEY replaces the built-in value"}));
  EXPECT_TRUE(with({}).override_notes.empty());
}

TEST(SettingsOverrides, BadUpdateFeedsAndKeysAreRefusedAndTheBuiltInKept) {
  const Settings built_in = default_settings();
  // In turn: plain http to a remote host, a space in the host, a scheme that is not the web's, a
  // line break that would also split the log entry, and an address without a scheme.
  for (const char* feed : {"http://example.com/latest.json", "https://x y/latest.json", "file:///tmp/latest.json",
                           "https://r.example/latest.json\nsecond line", "latest.json"}) {
    const auto s = with({{"QUILLBROOK_RELEASE_FEED_URL", feed}});
    EXPECT_EQ(s.release_feed_url, built_in.release_feed_url) << feed;
    ASSERT_EQ(s.override_notes.size(), 1u) << feed;
    EXPECT_TRUE(s.override_notes[0].starts_with("settings: QUILLBROOK_RELEASE_FEED_URL refused, built-in value kept: "))
        << s.override_notes[0];
  }
  // The second is made of base64 characters but does not hold a usable key, so passing the
  // encoding check is not enough.
  for (const char* key : {"not base64!", "dW50cnVzdGVk"}) {
    const auto s = with({{"QUILLBROOK_UPDATE_PUBLIC_KEY", key}});
    EXPECT_EQ(s.update_public_key, built_in.update_public_key) << key;
    ASSERT_EQ(s.override_notes.size(), 1u);
    EXPECT_TRUE(s.override_notes[0].starts_with("settings: QUILLBROOK_UPDATE_PUBLIC_KEY refused"));
  }
}

TEST(SettingsOverrides, TheReviewPageAndSiteNameFollowTheSiteUnlessSetThemselves) {
  const auto built_in = with({});
  EXPECT_EQ(built_in.review_url, "https://quillbrook.invalid/review/");
  EXPECT_EQ(built_in.site_name, "quillbrook.invalid");
  // The review page is the site address plus review/, keeping the /maker/ path, while the site
  // name is the host with its port and no path.
  const auto site = with({{"QUILLBROOK_SITE_URL", "http://127.0.0.1:8123/maker/"}});
  EXPECT_EQ(site.review_url, "http://127.0.0.1:8123/maker/review/");
  EXPECT_EQ(site.site_name, "127.0.0.1:8123");
  // Values set on their own win over those derived from the site.
  const auto own = with({{"QUILLBROOK_SITE_URL", "http://127.0.0.1:8123/"},
                         {"QUILLBROOK_REVIEW_URL", "https://reviews.example.invalid/quillbrook"},
                         {"QUILLBROOK_SITE_NAME", "Quillbrook.example"}});
  EXPECT_EQ(own.review_url, "https://reviews.example.invalid/quillbrook");
  EXPECT_EQ(own.site_name, "Quillbrook.example");
  // A refused review address falls back to the one derived from the site, not to an empty one.
  const auto refused = with({{"QUILLBROOK_REVIEW_URL", "javascript:alert(1)"}});
  EXPECT_EQ(refused.review_url, "https://quillbrook.invalid/review/");
  ASSERT_EQ(refused.override_notes.size(), 1u);
  EXPECT_TRUE(refused.override_notes[0].starts_with("settings: QUILLBROOK_REVIEW_URL refused"));
}

TEST(SettingsOverrides, ApplicationsFoldersMustBeAbsolute) {
  // The first folder starts at the root and is taken; the second is relative, so it would depend
  // on where the program was started.
  const auto s =
      with({{"QUILLBROOK_APPLICATIONS_FOLDER", "/tmp/opt"}, {"QUILLBROOK_USER_APPLICATIONS_FOLDER", "Applications"}});
  EXPECT_EQ(s.applications_folder, "/tmp/opt");
  EXPECT_EQ(s.user_applications_folder, "");  // the home folder's Applications
  // The refusal is expected as the last note and quotes the rejected value after the reason.
  EXPECT_EQ(s.override_notes.back(),
            "settings: QUILLBROOK_USER_APPLICATIONS_FOLDER refused, built-in value kept: not an absolute folder path: "
            "Applications");
  EXPECT_EQ(default_settings().applications_folder, "/opt");
}

// Every override is checked: a bad one is refused with one line naming the
// variable, and the built-in value stays.
TEST(SettingsOverrides, EachIsCheckedAndABadOneRefused) {
  const Settings defaults = default_settings();
  struct Case {
    const char* variable;
    const char* value;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"QUILLBROOK_SITE_URL", "https://site.example", true},
      {"QUILLBROOK_SITE_URL", "http://127.0.0.1:8443/maker", true},
      {"QUILLBROOK_SITE_URL", "http://localhost:9000", true},
      {"QUILLBROOK_SITE_URL", "http://site.example", false},
      {"QUILLBROOK_SITE_URL", "https://a.example; script-src 'unsafe-inline' *", false},
      {"QUILLBROOK_SITE_URL", "https://a.example;script-src", false},
      {"QUILLBROOK_SITE_URL", "https://user@site.example", false},
      {"QUILLBROOK_SITE_URL", "javascript:alert(1)", false},
      {"QUILLBROOK_SITE_URL", "https://", false},
      {"QUILLBROOK_BUNDLE_ID", "org.example.writer-app", true},
      {"QUILLBROOK_BUNDLE_ID", "../escaped", false},
      {"QUILLBROOK_BUNDLE_ID", "a/b", false},
      {"QUILLBROOK_BUNDLE_ID", "a..b", false},
      {"QUILLBROOK_SUPPORT_EMAIL", "help@example.invalid", true},
      {"QUILLBROOK_SUPPORT_EMAIL", "a@b.example, c@d.example", false},
      {"QUILLBROOK_SUPPORT_EMAIL", "Help <help@example.invalid>", false},
      {"QUILLBROOK_SUPPORT_EMAIL", "nobody", false},
  };
  // Joins five settings into one text, so a refused value can be shown to have changed none of
  // them with a single comparison.
  const auto all = [](const Settings& s) {
    return s.bundle_identifier + "|" + s.site_url + "|" + s.release_feed_url + "|" + s.update_public_key + "|" +
           s.support_email;
  };
  for (const auto& c : cases) {
    const auto s = with({{c.variable, c.value}});
    // One variable set means one note, whether it was taken or refused; the checks below index
    // that note.
    ASSERT_EQ(s.override_notes.size(), 1u) << c.variable << " " << c.value;
    if (c.taken) {
      EXPECT_NE(all(s).find(c.value), std::string::npos) << c.variable << " " << c.value;
    } else {
      EXPECT_TRUE(s.override_notes[0].starts_with(std::string("settings: ") + c.variable + " refused"))
          << s.override_notes[0];
      // Besides the note, the settings must equal the defaults, so a half-applied value would be
      // noticed.
      EXPECT_EQ(all(s), all(defaults)) << c.variable << " " << c.value;
    }
  }
}

// A rules key list replaces the built-in (empty) one only when every key in
// it is 124 base64 characters; a refused list is logged and leaves none.
TEST(SettingsOverrides, RulesKeyListsTakeOnlyWellFormedKeys) {
  // The pieces add up to the required length: 36 characters at the front, 86 repeated letters and
  // 2 of padding make 124.
  const std::string key = "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE" + std::string(86, 'A') + "==";
  ASSERT_EQ(key.size(), 124u);
  // Differs from key in the repeated letter, so the order of a two-key list can be checked.
  const std::string other = "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE" + std::string(86, 'B') + "==";
  EXPECT_TRUE(with({}).rules_live_keys.empty());
  EXPECT_TRUE(with({}).rules_test_keys.empty());
  EXPECT_TRUE(with({}).rules_passkey_keys.empty());
  struct Case {
    std::string value;
    std::vector<std::string> keys;  // empty: refused
  };
  // The cases ending in =A, === and ! are still 124 characters long, so they are refused for their
  // characters and not for their length.
  const std::vector<Case> cases = {
      {key, {key}},
      {other + "," + key, {other, key}},
      {key.substr(1), {}},                   // 123 characters
      {key + "A", {}},                       // 125
      {key.substr(0, 122) + "=A", {}},       // padding before the end
      {key.substr(0, 121) + "===", {}},      // too much padding
      {key.substr(0, 123) + "!", {}},        // not base64
      {key + ",", {}},                       // an empty key
      {key + "," + key.substr(0, 123), {}},  // one bad key refuses the list
  };
  for (const auto& c : cases) {
    // The three lists share the same rules, so each value is tried with each variable.
    for (const char* variable :
         {"QUILLBROOK_RULES_LIVE_KEYS", "QUILLBROOK_RULES_TEST_KEYS", "QUILLBROOK_RULES_PASSKEY_KEYS"}) {
      const auto s = with({{variable, c.value}});
      // Picks the list that belongs to the variable by a word in its name. The reference points
      // into s, which lives until the end of the loop body.
      const auto& keys = std::string_view(variable).find("LIVE") != std::string_view::npos   ? s.rules_live_keys
                         : std::string_view(variable).find("TEST") != std::string_view::npos ? s.rules_test_keys
                                                                                             : s.rules_passkey_keys;
      // For a refused list c.keys is empty, which is also the built-in value, so one comparison
      // covers both outcomes.
      EXPECT_EQ(keys, c.keys) << variable << " " << c.value;
      ASSERT_EQ(s.override_notes.size(), 1u);
      const std::string note = std::string("settings: ") + variable + (c.keys.empty() ? " refused" : " replaces");
      EXPECT_TRUE(s.override_notes[0].starts_with(note)) << s.override_notes[0];
    }
  }
  // Follows an accepted key through to the page's settings; the list that was not set arrives as
  // an empty array and not as null.
  const auto page = page_settings(with({{"QUILLBROOK_RULES_TEST_KEYS", key}}));
  EXPECT_EQ(page["rulesTestKeys"], nlohmann::json::array({key}));
  EXPECT_EQ(page["rulesLiveKeys"], nlohmann::json::array());
}

// The page's content policy names the maker's site by its origin alone.
TEST(SettingsOverrides, CloudAddressesMustBeHttpsAndABadOneKeepsTheBuiltIn) {
  const Settings built_in = default_settings();
  struct Case {
    const char* variable;
    const char* value;
    // Points at the member the variable should change, so one loop can check fields of different
    // names.
    std::string CloudSettings::*field;
    bool taken;
  };
  // Stricter than the site address: plain http is refused even for 127.0.0.1. An origin may carry
  // a port but no path or user name, while the token address, being a full URL, may have a path.
  for (const auto& c : {
           Case{"QUILLBROOK_DRIVE_API_ORIGIN", "https://www.googleapis.localhost:4443",
                &CloudSettings::drive_api_origin, true},
           Case{"QUILLBROOK_DRIVE_API_ORIGIN", "http://127.0.0.1:4443", &CloudSettings::drive_api_origin, false},
           Case{"QUILLBROOK_DRIVE_API_ORIGIN", "https://www.googleapis.localhost/drive/v3",
                &CloudSettings::drive_api_origin, false},
           Case{"QUILLBROOK_GRAPH_ORIGIN", "https://user@graph.localhost", &CloudSettings::graph_origin, false},
           Case{"QUILLBROOK_GOOGLE_TOKEN_URL", "https://oauth2.googleapis.localhost:4443/token",
                &CloudSettings::google_token_url, true},
           Case{"QUILLBROOK_GOOGLE_TOKEN_URL", "http://oauth2.googleapis.localhost/token",
                &CloudSettings::google_token_url, false},
           Case{"QUILLBROOK_CLOUD_RELAY_URL", "ftp://quillbrook.localhost/back/", &CloudSettings::relay_url, false},
       }) {
    const auto s = with({{c.variable, c.value}});
    // The member pointer is applied to s.cloud and built_in.cloud alike, so a refused value is
    // compared with the default of the very same field.
    EXPECT_EQ(s.cloud.*c.field, c.taken ? std::string(c.value) : built_in.cloud.*c.field) << c.value;
    ASSERT_EQ(s.override_notes.size(), 1u) << c.value;
    const std::string note = std::string("settings: ") + c.variable +
                             (c.taken ? " replaces the built-in value" : " refused, built-in value kept: ");
    EXPECT_TRUE(s.override_notes[0].starts_with(note)) << s.override_notes[0];
  }
  // The relay page follows the site unless set itself.
  EXPECT_EQ(with({{"QUILLBROOK_SITE_URL", "https://quillbrook.localhost:4443"}}).cloud.relay_url,
            "https://quillbrook.localhost:4443/oauth-return/");
}

TEST(SettingsOverrides, TheClientSecretIsNeverWrittenToTheLog) {
  // The secret is given in one part here and read back through google_client_secret(), the
  // accessor for the joined value.
  const auto s = with({{"QUILLBROOK_GOOGLE_CLIENT_SECRET", "GOCSPX-secret-value"}});
  EXPECT_EQ(s.cloud.google_client_secret(), "GOCSPX-secret-value");
  // The whole list is compared, so the note may hold the variable's name and nothing of the value.
  // Refusal notes for other variables do quote the value.
  EXPECT_EQ(s.override_notes,
            (std::vector<std::string>{"settings: QUILLBROOK_GOOGLE_CLIENT_SECRET replaces the built-in value"}));
}

TEST(SettingsOverrides, DownloadDomainsAndTheTestAuthorityAreChecked) {
  const Settings built_in = default_settings();
  // The list is split at commas and put in lower case, so .Files.Example becomes .files.example.
  EXPECT_EQ(with({{"QUILLBROOK_ONEDRIVE_DOWNLOAD_DOMAINS", ".1drv.localhost,.Files.Example"}})
                .cloud.onedrive_download_suffixes,
            (std::vector<std::string>{".1drv.localhost", ".files.example"}));
  // An entry needs exactly one leading dot and no spaces. The trailing comma in the second case
  // leaves an empty entry, which refuses the whole list even though .1drv.localhost is fine by
  // itself.
  for (const char* refused : {"1drv.localhost", ".1drv.localhost,", "..1drv.localhost", ".1drv localhost"}) {
    const auto s = with({{"QUILLBROOK_ONEDRIVE_DOWNLOAD_DOMAINS", refused}});
    EXPECT_EQ(s.cloud.onedrive_download_suffixes, built_in.cloud.onedrive_download_suffixes) << refused;
    ASSERT_EQ(s.override_notes.size(), 1u);
    EXPECT_TRUE(s.override_notes[0].find("refused") != std::string::npos) << refused;
  }
  // The certificate file is optional and unset by default. An absolute path is taken, while a
  // relative one leaves it unset.
  EXPECT_EQ(with({{"QUILLBROOK_TEST_CA_FILE", "/tmp/ca.pem"}}).cloud.test_ca_file,
            std::filesystem::path("/tmp/ca.pem"));
  EXPECT_FALSE(with({{"QUILLBROOK_TEST_CA_FILE", "ca.pem"}}).cloud.test_ca_file);
  EXPECT_FALSE(built_in.cloud.test_ca_file);
}

TEST(SettingsOverrides, ThePolicyTakesTheSitesOriginOnly) {
  const auto s = with({{"QUILLBROOK_SITE_URL", "https://site.example:8443/path;x?y=1"}});
  // The full address is kept as given; it is site_origin() that cuts it down.
  EXPECT_EQ(s.site_url, "https://site.example:8443/path;x?y=1");
  EXPECT_EQ(s.site_origin(), "https://site.example:8443");
  // The origin also ends at a question mark that directly follows the host, with no slash in
  // between.
  EXPECT_EQ(with({{"QUILLBROOK_SITE_URL", "https://site.example?x=1"}}).site_origin(), "https://site.example");
  // The semicolon and space in the searched text matter: they prove that nothing of the path
  // follows the port inside the directive.
  EXPECT_NE(content_policy(s).find("connect-src 'self' ipc: https://site.example:8443; "), std::string::npos)
      << content_policy(s);
}

}  // namespace
}  // namespace qb::app
