// Built-in settings and their environment overrides.
#include "app/settings.h"

#include "update/http_get.h"
#include "update/minisign.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace qb::app {
namespace {

// Why an override's value is refused, or none when it is fine.
using OverrideCheck = std::optional<std::string> (*)(std::string_view value);

// Takes the variable's value unless its check refuses it; either way the
// settings remember a line for the log, which does not exist yet.
void override_from_env(const EnvLookup& env, Settings& settings, std::string& value, const char* name,
                       OverrideCheck check = nullptr) {
  const char* v = env(name);
  // An empty variable counts as unset, so the environment can replace a setting but not blank it.
  if (v == nullptr || *v == '\0') return;
  if (check != nullptr) {
    if (const auto refused = check(v)) {
      // A refusal is not fatal: value stays untouched, and the note carries the variable's name
      // and the check's reason.
      settings.override_notes.push_back(std::string("settings: ") + name +
                                        " refused, built-in value kept: " + *refused);
      return;
    }
  }
  value = v;
  // The note names the variable and leaves the new value out, which matters for the client secret
  // that also comes through here.
  settings.override_notes.push_back(std::string("settings: ") + name + " replaces the built-in value");
}

std::optional<std::string> refuse_update_key(std::string_view value) {
  // The same decoder that build_config uses, so an override accepted here does not make
  // build_config fail later. Only the error is of interest; the decoded key is dropped.
  if (auto key = update::decode_public_key(value); !key) return key.error();
  return std::nullopt;
}

std::optional<std::string> refuse_relative_folder(std::string_view value) {
  // Judges the text alone: it must begin with a slash and hold no line feed. Whether the path
  // exists is not looked at, and the check also serves a file path, QUILLBROOK_TEST_CA_FILE.
  if (!value.starts_with('/') || value.find('\n') != std::string_view::npos)
    return "not an absolute folder path: " + std::string(value);
  return std::nullopt;
}

// Compares plain ASCII ranges, so the answer does not depend on the locale and a negative char is
// harmless, unlike with std::isalnum.
bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Dot-separated labels of letters, digits and hyphens.
bool is_dotted_name(std::string_view text) {
  // Empty text and a dot at either end are ruled out here, which leaves the loop only doubled dots
  // and foreign characters to find.
  if (text.empty() || text.front() == '.' || text.back() == '.') return false;
  char previous = '.';
  for (char c : text) {
    // In "a..b" the second dot meets previous == '.' and fails. Hyphens have no such rule, so
    // "a-b.c" and even "-a" pass.
    if (c == '.' && previous == '.') return false;
    if (c != '.' && c != '-' && !is_alnum(c)) return false;
    previous = c;
  }
  return true;
}

// The bundle identifier names the data folder: nothing that could lead out of it.
std::optional<std::string> refuse_bundle_identifier(std::string_view value) {
  // A name that passes has no slash and cannot be "..", so it remains a single path component.
  if (is_dotted_name(value)) return std::nullopt;
  return "it must be dot-separated letters, digits and hyphens";
}

// The site's origin goes into the page's content policy: a web address whose
// host is a plain name (or [::1]) and that carries no user name.
std::optional<std::string> refuse_site_address(std::string_view value) {
  // The general form is checked first; the cut on the next line takes for granted that "://" is
  // present.
  if (auto refused = address_override_error(value)) return refused;
  std::string_view rest = value.substr(value.find("://") + 3);
  // The authority runs to the first slash, question mark or hash, or to the end of the text when
  // there is none.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  std::string_view host = authority;
  // Drops the port at the last colon: "host:8443" gives "host" and "[::1]:8443" gives "[::1]". A
  // bare "[::1]" ends in a bracket and is left whole, since its last colon belongs to the address.
  if (const auto colon = authority.rfind(':'); colon != std::string_view::npos && authority.back() != ']')
    host = authority.substr(0, colon);
  // The @ is sought in the whole authority, not in host. For "user:pw@site" the cut at the colon
  // leaves "user" as host, which alone would pass as a plain name.
  if (authority.find('@') == std::string_view::npos && (host == "[::1]" || is_dotted_name(host))) return std::nullopt;
  return "not a plain web address: " + std::string(value);
}

// One plain address, as a mail program takes it.
std::optional<std::string> refuse_email_address(std::string_view value) {
  const auto at = value.find('@');
  // True for exactly one @ that is not the first character.
  const bool one_at = at != std::string_view::npos && at != 0 && value.find('@', at + 1) == std::string_view::npos;
  // Without exactly one @ both parts are empty, and all_of over an empty text is true, so the
  // final condition has to test one_at itself.
  const std::string_view local = value.substr(0, one_at ? at : 0);
  const std::string_view domain = one_at ? value.substr(at + 1) : std::string_view();
  const bool local_ok = std::ranges::all_of(local, [](char c) {
    return is_alnum(c) || std::string_view(".!#$%&'*+/=?^_`{|}~-").find(c) != std::string_view::npos;
  });
  // The domain needs a dot besides being well formed, so a bare "localhost" is refused.
  if (one_at && local_ok && is_dotted_name(domain) && domain.find('.') != std::string_view::npos) return std::nullopt;
  return "it must be one e-mail address";
}

using ListReader = std::expected<std::vector<std::string>, std::string> (*)(std::string_view value);

// A list replaces the built-in one only when every item in it is well formed.
void list_from_env(const EnvLookup& env, Settings& settings, std::vector<std::string>& keys, const char* name,
                   ListReader read) {
  const char* v = env(name);
  if (v == nullptr || *v == '\0') return;
  auto list = read(v);
  // The reader stops at its first bad item and returns an error, so a partly read list does not
  // reach the settings.
  if (!list) {
    settings.override_notes.push_back(std::string("settings: ") + name +
                                      " refused, built-in value kept: " + list.error());
    return;
  }
  keys = std::move(*list);
  settings.override_notes.push_back(std::string("settings: ") + name + " replaces the built-in value");
}

// Cloud addresses are https alone, with a plain host: the tests' fake cloud
// answers under names ending in .localhost, so even it needs no exception.
std::optional<std::string> refuse_cloud_address(std::string_view value) {
  // Tested first so that another scheme gets this more precise message; the host rules then come
  // from refuse_site_address.
  if (!value.starts_with("https://")) return "not an https address: " + std::string(value);
  return refuse_site_address(value);
}

// An origin: scheme, host and port, nothing after them.
std::optional<std::string> refuse_cloud_origin(std::string_view value) {
  if (auto refused = refuse_cloud_address(value)) return refused;
  // The prefix is known to be there by now, so cutting its length leaves host and port. Even a
  // single trailing slash is refused.
  if (value.substr(std::string_view("https://").size()).find_first_of("/?#") != std::string_view::npos)
    return "not an origin (scheme and host alone): " + std::string(value);
  return std::nullopt;
}

// "host,host": each a domain written with its leading dot.
std::expected<std::vector<std::string>, std::string> domain_suffix_list(std::string_view value) {
  std::vector<std::string> suffixes;
  std::size_t from = 0;
  // The <= lets an empty item after a last comma be examined and refused; with < a trailing comma
  // would slip through. For ".a,.b", five characters long, from goes 0, 3, 6 and the loop ends.
  while (from <= value.size()) {
    // find gives npos for the last item; min turns that into the end of the text.
    const auto comma = std::min(value.find(',', from), value.size());
    const std::string_view suffix = value.substr(from, comma - from);
    if (!suffix.starts_with('.') || !is_dotted_name(suffix.substr(1)))
      return std::unexpected("not a domain written with its leading dot: " + std::string(suffix));
    std::string lower(suffix);
    // Suffixes are stored in lower case however they were typed. The parameter is unsigned char
    // because std::tolower is undefined for negative values.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    suffixes.push_back(std::move(lower));
    from = comma + 1;
  }
  return suffixes;
}

void cloud_from_env(const EnvLookup& env, Settings& s) {
  CloudSettings& c = s.cloud;
  // The two Google addresses may carry a path and get the address check; the entries named as
  // origins get the stricter origin check. Client ids are taken as they come.
  override_from_env(env, s, c.google_authorize_url, "QUILLBROOK_GOOGLE_AUTHORIZE_URL", refuse_cloud_address);
  override_from_env(env, s, c.google_token_url, "QUILLBROOK_GOOGLE_TOKEN_URL", refuse_cloud_address);
  override_from_env(env, s, c.drive_api_origin, "QUILLBROOK_DRIVE_API_ORIGIN", refuse_cloud_origin);
  override_from_env(env, s, c.dropbox_web_origin, "QUILLBROOK_DROPBOX_WEB_ORIGIN", refuse_cloud_origin);
  override_from_env(env, s, c.dropbox_api_origin, "QUILLBROOK_DROPBOX_API_ORIGIN", refuse_cloud_origin);
  override_from_env(env, s, c.dropbox_content_origin, "QUILLBROOK_DROPBOX_CONTENT_ORIGIN", refuse_cloud_origin);
  override_from_env(env, s, c.microsoft_login_origin, "QUILLBROOK_MICROSOFT_LOGIN_ORIGIN", refuse_cloud_origin);
  override_from_env(env, s, c.graph_origin, "QUILLBROOK_GRAPH_ORIGIN", refuse_cloud_origin);
  override_from_env(env, s, c.google_client_id, "QUILLBROOK_GOOGLE_CLIENT_ID");
  override_from_env(env, s, c.dropbox_client_id, "QUILLBROOK_DROPBOX_CLIENT_ID");
  override_from_env(env, s, c.onedrive_client_id, "QUILLBROOK_ONEDRIVE_CLIENT_ID");
  // The secret is read into a local because the settings hold it in pieces. An override becomes
  // the only piece, so nothing of the built-in one is joined to it.
  std::string secret;
  override_from_env(env, s, secret, "QUILLBROOK_GOOGLE_CLIENT_SECRET");
  if (!secret.empty()) c.google_client_secret_pieces = {secret};
  list_from_env(env, s, c.onedrive_download_suffixes, "QUILLBROOK_ONEDRIVE_DOWNLOAD_DOMAINS", domain_suffix_list);
  // Stays empty when the variable is unset or refused, and then test_ca_file keeps its value.
  std::string ca_file;
  override_from_env(env, s, ca_file, "QUILLBROOK_TEST_CA_FILE", refuse_relative_folder);
  if (!ca_file.empty()) c.test_ca_file = ca_file;
}

// Removes all trailing slashes, so "host//" becomes "host", but stops at one character so the text
// cannot become empty.
std::string without_trailing_slash(std::string url) {
  while (url.size() > 1 && url.back() == '/') url.pop_back();
  return url;
}

// "host[:port]" of an address, or the address itself when it has no scheme.
std::string host_of(const std::string& url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return url;
  const auto host = url.substr(scheme_end + 3);
  // The port stays: an address with "host:8443/a" after its scheme gives "host:8443".
  return host.substr(0, host.find('/'));
}

}  // namespace

// The values before the environment is read. settings_from works out review_url, site_name and
// relay_url again from site_url even when no variable is set, so changing those three here alone
// does not alter its result.
Settings default_settings() {
  return Settings{
      .bundle_identifier = QB_BUNDLE_ID,
      .site_url = "https://quillbrook.invalid",
      .release_feed_url = "https://releases.quillbrook.invalid/desktop/latest.json",
      .update_public_key =
          "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXk6IEFFODlGREQ2OTkzMDcwMTQKUldRVWNEQ1oxdjJKcmpFUDhYVXJ3RHBQLzNRNnhmcWt3dFVzRmlCb2t0SS9MNWk4UVFXUUNpa3EK",
      .support_email = "support@quillbrook.invalid",
      .site_data_key = "Tq3wLm8xRv2nJp6hZc4sKb9d",
      .review_url = "https://quillbrook.invalid/review/",
      .site_name = "quillbrook.invalid",
      .applications_folder = "/opt",
      .cloud =
          CloudSettings{
              .google_authorize_url = "https://accounts.google.com/o/oauth2/v2/auth",
              .google_token_url = "https://oauth2.googleapis.com/token",
              .drive_api_origin = "https://www.googleapis.com",
              .dropbox_web_origin = "https://www.dropbox.com",
              .dropbox_api_origin = "https://api.dropboxapi.com",
              .dropbox_content_origin = "https://content.dropboxapi.com",
              .microsoft_login_origin = "https://login.microsoftonline.com",
              .graph_origin = "https://graph.microsoft.com",
              .onedrive_download_suffixes = {".1drv.com", ".livefilestore.com", ".sharepoint.com",
                                             ".microsoftpersonalcontent.com"},
              .relay_url = "https://quillbrook.invalid/oauth-return/",
              .google_client_id = QB_GOOGLE_CLIENT_ID,
              .dropbox_client_id = QB_DROPBOX_CLIENT_ID,
              .onedrive_client_id = QB_ONEDRIVE_CLIENT_ID,
              .google_client_secret_pieces = {QB_GOOGLE_CLIENT_SECRET_HEAD, QB_GOOGLE_CLIENT_SECRET_TAIL},
          },
  };
}

Settings settings_from(const EnvLookup& env) {
  Settings s = default_settings();
  override_from_env(env, s, s.bundle_identifier, "QUILLBROOK_BUNDLE_ID", refuse_bundle_identifier);
  override_from_env(env, s, s.site_url, "QUILLBROOK_SITE_URL", refuse_site_address);
  // The feed gets only the general address check, without the plain-host rule; unlike the site
  // address it does not enter the content policy.
  override_from_env(env, s, s.release_feed_url, "QUILLBROOK_RELEASE_FEED_URL", address_override_error);
  override_from_env(env, s, s.update_public_key, "QUILLBROOK_UPDATE_PUBLIC_KEY", refuse_update_key);
  override_from_env(env, s, s.support_email, "QUILLBROOK_SUPPORT_EMAIL", refuse_email_address);
  override_from_env(env, s, s.site_data_key, "QUILLBROOK_SITE_DATA_KEY");
  override_from_env(env, s, s.applications_folder, "QUILLBROOK_APPLICATIONS_FOLDER", refuse_relative_folder);
  override_from_env(env, s, s.user_applications_folder, "QUILLBROOK_USER_APPLICATIONS_FOLDER", refuse_relative_folder);
  // The three rules lists share one reader, and each is replaced or kept on its own, so a bad key
  // in one leaves the other two alone.
  list_from_env(env, s, s.rules_live_keys, "QUILLBROOK_RULES_LIVE_KEYS", rules_key_list);
  list_from_env(env, s, s.rules_test_keys, "QUILLBROOK_RULES_TEST_KEYS", rules_key_list);
  list_from_env(env, s, s.rules_passkey_keys, "QUILLBROOK_RULES_PASSKEY_KEYS", rules_key_list);
  // Stripping has to come before the lines below, which append paths that begin with a slash and
  // would otherwise double it.
  s.site_url = without_trailing_slash(s.site_url);
  // The review page and the site's name follow the site unless set themselves.
  s.review_url = s.site_url + "/review/";
  s.site_name = host_of(s.site_url);
  s.cloud.relay_url = s.site_url + "/oauth-return/";
  // These three overrides must follow the derived values above; read any earlier, they would be
  // overwritten.
  override_from_env(env, s, s.review_url, "QUILLBROOK_REVIEW_URL", address_override_error);
  override_from_env(env, s, s.site_name, "QUILLBROOK_SITE_NAME");
  override_from_env(env, s, s.cloud.relay_url, "QUILLBROOK_CLOUD_RELAY_URL", refuse_cloud_address);
  cloud_from_env(env, s);
  // Only the exact value "1" switches this on; "true" or "yes" leaves it off and adds no note.
  if (const char* as = env("QUILLBROOK_LIBREOFFICE_AS_OPENOFFICE"); as && std::string_view(as) == "1") {
    s.libreoffice_as_openoffice = true;
    s.override_notes.emplace_back("settings: LibreOffice counts as OpenOffice");
  }
  return s;
}

const Settings& settings() {
  // Read once, at the first call; C++ makes this initialisation thread-safe. Later changes to the
  // environment have no effect, and the returned reference stays valid until static objects are
  // destroyed.
  static const Settings loaded = settings_from([](const char* name) { return std::getenv(name); });
  return loaded;
}

std::expected<std::vector<std::string>, std::string> rules_key_list(std::string_view value) {
  // 124 characters are 31 groups of four, which decode to 93 bytes less one for each "=" at the
  // end.
  constexpr std::size_t kKeyLength = 124;
  constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::string> keys;
  std::size_t from = 0;
  // As in domain_suffix_list, <= makes an empty item after a trailing comma count, and its length
  // then refuses it.
  while (from <= value.size()) {
    const auto comma = std::min(value.find(',', from), value.size());
    const std::string_view key = value.substr(from, comma - from);
    // Cuts the padding off the end. For a key of nothing but "=" the search gives npos, npos + 1
    // wraps to 0, the body is empty and the padding limit refuses it.
    const std::string_view body = key.substr(0, key.find_last_not_of('=') + 1);
    const bool padding_ok = key.size() - body.size() <= 2;
    // An "=" in the middle stays in the body and fails the alphabet test. The number in the
    // message counts from 1: with two good keys read, the bad one is key 3.
    if (key.size() != kKeyLength || !padding_ok || body.find_first_not_of(kBase64) != std::string_view::npos)
      return std::unexpected("key " + std::to_string(keys.size() + 1) + " is not 124 base64 characters");
    keys.emplace_back(key);
    from = comma + 1;
  }
  return keys;
}

std::optional<std::string> address_override_error(std::string_view value) {
  constexpr std::string_view kUrlCharacters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
  // Spaces, double quotes, backslashes, control characters and bytes outside ASCII stop here,
  // before check_address_form sees the text.
  if (value.find_first_not_of(kUrlCharacters) != std::string_view::npos)
    return "not a web address: " + std::string(value);
  if (auto allowed = update::check_address_form(value); !allowed) return allowed.error();
  return std::nullopt;
}

std::string Settings::site_origin() const {
  const auto scheme_end = site_url.find("://");
  if (scheme_end == std::string::npos) return site_url;
  // The search starts after "://" so that the scheme's own slashes do not end the origin. A port
  // is kept and the path is dropped; an address without a path comes back whole.
  const auto path_start = site_url.find_first_of("/?#", scheme_end + 3);
  return path_start == std::string::npos ? site_url : site_url.substr(0, path_start);
}

std::string CloudSettings::google_client_secret() const {
  std::string secret;
  // The pieces are joined in list order at each call: two when built in, one when the environment
  // supplied it.
  for (const auto& piece : google_client_secret_pieces) secret += piece;
  return secret;
}

// Counts on site_url having no trailing slash, as settings_from leaves it.
std::string Settings::start_page_url() const { return site_url + "/start/?from=app-install&app=desktop"; }

}  // namespace qb::app
