#pragma once
// Build settings: the addresses the program calls, the bundle identifier and
// the update key. Each has a built-in default and may be overridden through
// the environment (tests point the addresses at fakes on 127.0.0.1).

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::app {

// The cloud services' endpoints and this build's sign-in clients. Every
// address is https; the origins carry no path.
struct CloudSettings {
  std::string google_authorize_url;  // Google's authorization page, /o/oauth2/v2/auth
  std::string google_token_url;      // Google's token endpoint, /token
  std::string drive_api_origin;
  std::string dropbox_web_origin;
  std::string dropbox_api_origin;
  std::string dropbox_content_origin;
  std::string microsoft_login_origin;  // the Microsoft identity platform
  std::string graph_origin;
  // Hosts that serve OneDrive's download addresses: subdomains of these
  // domains, each written with its leading dot.
  std::vector<std::string> onedrive_download_suffixes;
  // The maker's page that sends the browser on from Dropbox's and
  // Microsoft's sign-in page to this computer's loopback listener.
  std::string relay_url;
  std::string google_client_id;
  std::string dropbox_client_id;
  std::string onedrive_client_id;
  // Google's client secret, kept in pieces and joined only when a request
  // needs it.
  std::vector<std::string> google_client_secret_pieces;
  // A certificate authority (PEM) trusted in addition to the system's, and
  // only for loopback hosts: the tests' fake cloud.
  std::optional<std::filesystem::path> test_ca_file;

  std::string google_client_secret() const;
};

struct Settings {
  std::string bundle_identifier;  // names the data folder
  std::string site_url;           // the maker's site, no trailing "/"
  std::string release_feed_url;   // latest.json on the release hosting
  std::string update_public_key;  // minisign public-key file, base64
  std::string support_email;
  std::string site_data_key;             // the access word every request for the site's data files carries
  std::string review_url;                // the maker's review page
  std::string site_name;                 // the maker's site as the page names it ("Write a review on <name>")
  std::string applications_folder;       // where the program is moved to when it may write there
  std::string user_applications_folder;  // else here; empty: ~/Applications
  // The keys that seal the checks' rules files (ECDSA P-256 public keys, each
  // a base64 SubjectPublicKeyInfo of 124 characters): the live key, the test
  // key and the owner's passkey. Empty by default: a build without keys
  // never asks the site for rules.
  std::vector<std::string> rules_live_keys;
  std::vector<std::string> rules_test_keys;
  std::vector<std::string> rules_passkey_keys;
  CloudSettings cloud;
  // For tests only: LibreOffice counts as OpenOffice, so the on-screen way of
  // reading an editor runs against a real window (QUILLBROOK_LIBREOFFICE_AS_OPENOFFICE=1).
  bool libreoffice_as_openoffice = false;
  // Lines for the log on which environment overrides were taken or refused.
  std::vector<std::string> override_notes;

  // The origin ("scheme://host[:port]") of the maker's site.
  std::string site_origin() const;
  std::string start_page_url() const;
};

// The built-in defaults with any QUILLBROOK_* overrides from the environment
// applied. Read once; the result never changes while the program runs.
const Settings& settings();

// The same from any source of variables (a variable's value, or null).
using EnvLookup = std::function<const char*(const char* name)>;
Settings settings_from(const EnvLookup& env);

// The defaults alone, ignoring the environment.
Settings default_settings();

// A key list from the environment ("key,key"): the keys, or why it is
// refused (unless every key is 124 base64 characters).
std::expected<std::vector<std::string>, std::string> rules_key_list(std::string_view value);

// Why an address from the environment is refused, or none: it must be made of
// a URL's characters and be https, or http on a loopback host.
std::optional<std::string> address_override_error(std::string_view value);

}  // namespace qb::app
