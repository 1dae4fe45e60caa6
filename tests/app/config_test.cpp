/*
 * Pins the built-in configuration and what is derived from it for the page, the window and the
 * updater. Most tests start from default_settings(), change a few fields and compare the result of
 * content_policy, page_settings or build_config. Two others compare against files found through
 * QB_SOURCE_DIR and QB_BINARY_DIR, so they need the source tree, and the bundle test also needs
 * the manifest the build generates.
 */
#include "app/config.h"

#include "util/base64.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace qb::app {
namespace {

TEST(Config, VersionMatchesThePageVersionFile) {
  std::ifstream file(std::string(QB_SOURCE_DIR) + "/web/ext/app-version.js");
  std::string text((std::istreambuf_iterator<char>(file)), {});
  std::smatch found;
  // The group captures what stands between the single quotes, so the script must keep this exact
  // spacing and quoting.
  ASSERT_TRUE(std::regex_search(text, found, std::regex("__quilmoAppVersion = '([^']*)'")));
  EXPECT_EQ(found[1].str(), kVersion);
  // The number is pinned here as well, so a version change has to touch the constant, the page
  // script and this test.
  EXPECT_EQ(kVersion, "6.6.0");
}

TEST(Config, ContentPolicyAllowsOnlyThePageAndTheMakersSite) {
  Settings settings = default_settings();
  // The port belongs to the origin and stays in the policy, while /some/path must not appear
  // there.
  settings.site_url = "https://example.invalid:8443/some/path";
  EXPECT_EQ(content_policy(settings),
            "default-src 'self'; form-action 'self'; base-uri 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob:; connect-src 'self' ipc: https://example.invalid:8443; script-src 'self'");
}

TEST(Config, WindowAndProduct) {
  const auto config = build_config(default_settings());
  ASSERT_TRUE(config.has_value()) << config.error();
  EXPECT_EQ(config->window.label, "main");
  EXPECT_EQ(config->window.title, "Quillbrook");
  EXPECT_EQ(config->window.page, "ext/popup.html");
  EXPECT_EQ(config->window.width, 400);
  EXPECT_EQ(config->window.height, 680);
  EXPECT_FALSE(config->window.always_on_top);
  EXPECT_EQ(config->product.package_name, "quillbrook-desktop");
  EXPECT_TRUE(config->updater.require_signed_version);
  // Stops the test here if the list is empty, since the next line reads its first element.
  ASSERT_EQ(config->updater.endpoints.size(), 1u);
  EXPECT_TRUE(config->updater.endpoints[0].ends_with("/latest.json"));
}

TEST(Config, DefaultAddressesStayUnderTheReservedInvalidDomain) {
  const Settings settings = default_settings();
  for (const auto& url : {settings.site_url, settings.release_feed_url})
    EXPECT_NE(url.find(".invalid"), std::string::npos) << url;
}

TEST(Config, BrokenUpdateKeysAreRefused) {
  const std::string good_line = "RWQUcDCZ1v2JrjEP8XUrwDpP/3Q6xfqkwtUsFiBoktI/L5i8QQWQCikq";
  const auto encode = [](const std::string& text) { return util::base64_encode(text); };
  // The cases fail in different ways: text that is not base64, a key line without the comment line
  // above it, a key line that is too short, and one of 56 characters, which shows that length
  // alone is not enough.
  for (const std::string& bad :
       {std::string("not base64!"), encode("no comment line\n" + good_line + "\n"),
        encode("untrusted comment: minisign public key: 00\nshort\n"),
        encode("untrusted comment: minisign public key: 00\n" + std::string(56, 'A') + "\n")}) {
    Settings settings = default_settings();
    settings.update_public_key = bad;
    EXPECT_FALSE(build_config(settings).has_value()) << bad;
  }
}

TEST(Config, ThePageGetsTheSiteItsReviewPageTheCloudsAddressesWhatItCanSeeAndTheSystem) {
  Settings settings = default_settings();
  settings.site_url = "https://example.invalid:8443/maker";
  settings.review_url = "https://example.invalid:8443/maker/review/";
  settings.site_name = "example.invalid:8443";
  settings.cloud.drive_api_origin = "https://drive.example.invalid";
  settings.cloud.relay_url = "https://example.invalid:8443/maker/oauth-return/";
  settings.cloud.dropbox_client_id = "dropbox-key";
  // Google's client stays on the native side: only the public ids reach the page.
  settings.cloud.google_client_id = "google-id";
  // Neither the pieces nor the joined secret may turn up in the expected text below.
  settings.cloud.google_client_secret_pieces = {"sec", "ret"};
  // Comparing the whole dump means an added field fails the test too, so a new setting cannot
  // reach the page unnoticed. The JSON library keeps object keys sorted, which makes the text
  // stable.
  EXPECT_EQ(
      page_settings(settings).dump(),
      R"({"cloud":{"driveApiOrigin":"https://drive.example.invalid","dropboxApiOrigin":"https://api.dropboxapi.com",)"
      R"("dropboxClientId":"dropbox-key","dropboxContentOrigin":"https://content.dropboxapi.com",)"
      R"("dropboxWebOrigin":"https://www.dropbox.com","graphOrigin":"https://graph.microsoft.com",)"
      R"("microsoftLoginOrigin":"https://login.microsoftonline.com","onedriveClientId":"",)"
      R"("relayUrl":"https://example.invalid:8443/maker/oauth-return/"},)"
      R"("controlsEditors":false,"platform":"linux","reviewUrl":"https://example.invalid:8443/maker/review/",)"
      R"("rulesLiveKeys":[],"rulesPasskeyKeys":[],"rulesTestKeys":[],"seesFrontDocument":false,)"
      R"("siteDataKey":")" +
          settings.site_data_key +
          R"(","siteName":"example.invalid:8443",)"
          R"("siteUrl":"https://example.invalid:8443/maker/","supportEmail":"support@quillbrook.invalid"})");
}

TEST(Config, ThePageMayCallOnlyTheMessageDialog) {
  EXPECT_TRUE(page_may_call_shell("plugin:dialog|message"));
  // The match is exact and case-sensitive, so plugin:Dialog|message is refused along with the
  // other dialog commands.
  for (const char* name : {"plugin:dialog|open", "plugin:dialog|save", "plugin:dialog|ask", "plugin:fs|read",
                           "plugin:opener|open_url", "plugin:updater|check", "plugin:Dialog|message"})
    EXPECT_FALSE(page_may_call_shell(name)) << name;
}

TEST(Config, EveryPageFileHasItsType) {
  struct Case {
    const char* path;
    const char* type;
  };
  // The type follows from the extension, and an unknown one such as .bin falls back to plain
  // bytes.
  for (const auto& c :
       {Case{"/ext/popup.html", "text/html; charset=utf-8"}, Case{"/chrome-shim.js", "text/javascript; charset=utf-8"},
        Case{"/ext/popup.css", "text/css; charset=utf-8"}, Case{"/ext/thesaurus.json", "application/json"},
        Case{"/ext/grammar/dictionary-en.txt", "text/plain; charset=utf-8"}, Case{"/ext/icon.png", "image/png"},
        Case{"/ext/unknown.bin", "application/octet-stream"}})
    EXPECT_EQ(page_mime_type(c.path), c.type) << c.path;
}

// Every file under web/ is embedded, and the build lists it in the bundle's
// manifest; a folder with a join-order.txt is embedded as the one script it joins into.
TEST(Config, TheBundleEmbedsEveryPageFile) {
  std::ifstream manifest(std::string(QB_BINARY_DIR) + "/generated/quillbrook_page.gresource.xml");
  std::string text((std::istreambuf_iterator<char>(manifest)), {});
  const auto root = std::filesystem::path(QB_SOURCE_DIR) / "web";
  // Looks for the full element text, so a file listed without the compressed attribute counts as
  // missing.
  const auto listed = [&](const std::string& relative) {
    return text.find("<file compressed=\"true\">" + relative + "</file>") != std::string::npos;
  };
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const auto folder = entry.path().parent_path();
    // For a folder ext/parts holding a join-order.txt, ext/parts.js must be listed while the files
    // directly in ext/parts, the order file included, must not be.
    if (std::filesystem::exists(folder / "join-order.txt")) {
      const auto joined = std::filesystem::relative(folder, root).string() + ".js";
      EXPECT_TRUE(listed(joined)) << joined;
      EXPECT_FALSE(listed(std::filesystem::relative(entry.path(), root).string())) << entry.path();
      continue;
    }
    const auto relative = std::filesystem::relative(entry.path(), root).string();
    EXPECT_TRUE(listed(relative)) << relative;
  }
  // An empty web folder would otherwise pass without a single check.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace qb::app
