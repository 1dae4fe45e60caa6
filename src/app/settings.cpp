// Built-in settings and their environment overrides.
#include "app/settings.h"

#include <cstdlib>

namespace qb::app {
namespace {

void override_from_env(std::string& value, const char* name) {
  if (const char* v = std::getenv(name); v != nullptr && *v != '\0') value = v;
}

std::string without_trailing_slash(std::string url) {
  while (url.size() > 1 && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

Settings default_settings() {
  return Settings{
      .bundle_identifier = "invalid.quillbrook.desktop",
      .site_url = "https://quillbrook.invalid",
      .release_feed_url = "https://releases.quillbrook.invalid/desktop/latest.json",
      .update_public_key =
          "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXk6IEFFODlGREQ2OTkzMDcwMTQKUldRVWNEQ1oxdjJKcmpFUDhYVXJ3RHBQLzNRNnhmcWt3dFVzRmlCb2t0SS9MNWk4UVFXUUNpa3EK",
      .support_email = "support@quillbrook.invalid",
      .site_data_key = "Tq3wLm8xRv2nJp6hZc4sKb9d",
  };
}

const Settings& settings() {
  static const Settings loaded = [] {
    Settings s = default_settings();
    override_from_env(s.bundle_identifier, "QUILLBROOK_BUNDLE_ID");
    override_from_env(s.site_url, "QUILLBROOK_SITE_URL");
    override_from_env(s.release_feed_url, "QUILLBROOK_RELEASE_FEED_URL");
    override_from_env(s.update_public_key, "QUILLBROOK_UPDATE_PUBLIC_KEY");
    override_from_env(s.support_email, "QUILLBROOK_SUPPORT_EMAIL");
    override_from_env(s.site_data_key, "QUILLBROOK_SITE_DATA_KEY");
    s.site_url = without_trailing_slash(s.site_url);
    return s;
  }();
  return loaded;
}

std::string Settings::site_origin() const {
  const auto scheme_end = site_url.find("://");
  if (scheme_end == std::string::npos) return site_url;
  const auto path_start = site_url.find('/', scheme_end + 3);
  return path_start == std::string::npos ? site_url : site_url.substr(0, path_start);
}

std::string Settings::start_page_url() const {
  return site_url + "/start/?from=app-install&app=desktop";
}

}  // namespace qb::app
