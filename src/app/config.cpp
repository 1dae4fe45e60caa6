// Builds the configuration and answers the page's permission and MIME questions.
#include "app/config.h"

#include "editor_marks/front_document.h"
#include "platform/editor_control.h"
#include "platform/platform_name.h"
#include "update/minisign.h"

#include <array>
#include <utility>

namespace qb::app {

// Turns the loaded Settings into what the shell and the page receive: a checked Config, a JSON
// object for the page, and answers about shell calls and file types. build_config tests the update
// key first and then takes in the text of content_policy, which uses only the origin of the site
// address. page_settings is a separate route from Settings to the page and nests
// page_cloud_settings under "cloud". No function here keeps state between calls.
std::string content_policy(const Settings& settings) {
  // Script files are served only from the program's own embedded page files,
  // so 'self' admits exactly the program's scripts; no inline script runs.
  return "default-src 'self'; form-action 'self'; base-uri 'self'; "
         "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
         "connect-src 'self' ipc: " +
         settings.site_origin() + "; script-src 'self'";
}

std::expected<Config, std::string> build_config(const Settings& settings) {
  // The key is decoded only to learn whether it can be; the decoded form is dropped and the Config
  // carries the original text. A bad key ends the build with the decoder's own error.
  if (auto key = update::decode_public_key(settings.update_public_key); !key) return std::unexpected(key.error());
  return Config{
      .product = {.name = std::string(kProductName),
                  .version = std::string(kVersion),
                  .description = "Quillbrook desktop companion",
                  .package_name = "quillbrook-desktop",
                  .bundle_identifier = settings.bundle_identifier},
      .window =
          {.label = "main", .title = std::string(kProductName), .page = "ext/popup.html", .width = 400, .height = 680},
      .content_policy = content_policy(settings),
      .updater = {.endpoints = {settings.release_feed_url},
                  .public_key = settings.update_public_key,
                  .require_signed_version = true},
  };
}

namespace {

// What the panel's sync script needs to build Dropbox's and OneDrive's
// requests itself; Google's client stays on this side.
nlohmann::json page_cloud_settings(const CloudSettings& cloud) {
  // Whatever is added here becomes readable by page script. Google's client id, secret and two
  // sign-in addresses, the OneDrive download suffixes and the test CA file are left out.
  return {{"driveApiOrigin", cloud.drive_api_origin},
          {"dropboxWebOrigin", cloud.dropbox_web_origin},
          {"dropboxApiOrigin", cloud.dropbox_api_origin},
          {"dropboxContentOrigin", cloud.dropbox_content_origin},
          {"microsoftLoginOrigin", cloud.microsoft_login_origin},
          {"graphOrigin", cloud.graph_origin},
          {"relayUrl", cloud.relay_url},
          {"dropboxClientId", cloud.dropbox_client_id},
          {"onedriveClientId", cloud.onedrive_client_id}};
}

}  // namespace

nlohmann::json page_settings(const Settings& settings) {
  // settings_from strips trailing slashes from the site address, so adding one here gives the page
  // exactly one.
  return {{"siteUrl", settings.site_url + "/"},
          {"siteDataKey", settings.site_data_key},
          {"supportEmail", settings.support_email},
          {"reviewUrl", settings.review_url},
          {"siteName", settings.site_name},
          {"rulesLiveKeys", settings.rules_live_keys},
          {"rulesTestKeys", settings.rules_test_keys},
          {"rulesPasskeyKeys", settings.rules_passkey_keys},
          {"seesFrontDocument", editor_marks::sees_front_document()},
          {"controlsEditors", platform::controls_editors()},
          {"platform", std::string(platform::platform_name())},
          {"cloud", page_cloud_settings(settings.cloud)}};
}

// An exact match, asked by handle_page_request before it serves a "plugin:" name. That function
// sends each allowed name to the message dialog, so a second name here also needs a branch there.
bool page_may_call_shell(std::string_view name) { return name == "plugin:dialog|message"; }

std::string_view page_mime_type(std::string_view path) {
  // The count must equal the number of rows. With a larger one the spare pairs would hold an empty
  // extension, which ends_with matches for any path, and unknown files would get an empty type.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".xml", "application/xml"},
      {".jpg", "image/jpeg"},
      {".map", "application/json"},
  }};
  // The comparison is case-sensitive and looks at the end alone: "app.js.map" matches ".map" and
  // gets application/json, while "A.PNG" falls through to application/octet-stream.
  for (const auto& [ext, type] : kTypes)
    if (path.ends_with(ext)) return type;
  return "application/octet-stream";
}

}  // namespace qb::app
