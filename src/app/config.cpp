// Builds the configuration and answers the page's permission and MIME questions.
#include "app/config.h"

#include "util/base64.h"

#include <array>
#include <utility>

namespace qb::app {

std::string content_policy(const Settings& settings) {
  // Script files are served only from the program's own embedded page files,
  // so 'self' admits exactly the program's scripts; no inline script runs.
  return "default-src 'self'; form-action 'self'; base-uri 'self'; "
         "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
         "connect-src 'self' ipc: " +
         settings.site_origin() + "; script-src 'self'";
}

std::expected<std::vector<std::uint8_t>, std::string> decode_update_key(std::string_view base64) {
  auto file = util::base64_decode(base64);
  if (!file) return std::unexpected("The update key is not base64: " + file.error());
  const std::string text(file->begin(), file->end());
  constexpr std::string_view kComment = "untrusted comment: minisign public key: ";
  const auto line_end = text.find('\n');
  if (!text.starts_with(kComment) || line_end == std::string::npos)
    return std::unexpected(std::string("The update key has no minisign comment line"));
  auto key_line = text.substr(line_end + 1);
  while (!key_line.empty() && (key_line.back() == '\n' || key_line.back() == '\r')) key_line.pop_back();
  if (key_line.size() != 56) return std::unexpected(std::string("The update key line is not 56 characters"));
  auto key = util::base64_decode(key_line);
  if (!key || key->size() != 42 || (*key)[0] != 'E' || (*key)[1] != 'd')
    return std::unexpected(std::string("The update key line is not an Ed25519 minisign key"));
  return std::move(*file);
}

std::expected<Config, std::string> build_config(const Settings& settings) {
  if (auto key = decode_update_key(settings.update_public_key); !key) return std::unexpected(key.error());
  return Config{
      .product = {.name = std::string(kProductName),
                  .version = std::string(kVersion),
                  .description = "Quillbrook desktop companion",
                  .package_name = "quillbrook-desktop",
                  .bundle_identifier = settings.bundle_identifier},
      .window = {.label = "main", .title = std::string(kProductName), .page = "ext/popup.html",
                 .width = 400, .height = 680},
      .content_policy = content_policy(settings),
      .updater = {.endpoints = {settings.release_feed_url},
                  .public_key = settings.update_public_key,
                  .require_signed_version = true},
  };
}

nlohmann::json page_settings(const Settings& settings) {
  return {{"siteUrl", settings.site_url + "/"},
          {"siteDataKey", settings.site_data_key},
          {"supportEmail", settings.support_email}};
}

bool page_may_call_shell(std::string_view name) { return name == "plugin:dialog|message"; }

std::string_view page_mime_type(std::string_view path) {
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
  for (const auto& [ext, type] : kTypes)
    if (path.ends_with(ext)) return type;
  return "application/octet-stream";
}

}  // namespace qb::app
