// Reading the release feed.
#include "update/feed.h"

#include <nlohmann/json.hpp>

namespace qb::update {
namespace {

// A missing key and a null both give empty text; only a value of another type is an error.
std::expected<std::string, std::string> optional_text(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::string();
  if (!found->is_string()) return std::unexpected("the release feed's " + std::string(key) + " is not text");
  return found->get<std::string>();
}

}  // namespace

// Chosen when the program is built, not by asking the machine. On other processors the key is
// "linux-unknown", and newer_release reports a missing download unless the feed lists that very
// key.
std::string_view platform_key() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-unknown";
#endif
}

std::expected<std::optional<Release>, std::string> newer_release(std::string_view feed_text, const Version& current,
                                                                 std::string_view platform) {
  // Parsing doesn't throw: text that isn't JSON gives a discarded value and ends in the same error
  // as a JSON array would.
  const auto feed = nlohmann::json::parse(feed_text, nullptr, false);
  if (!feed.is_object()) return std::unexpected(std::string("the release feed is not a JSON object"));
  const auto version_field = feed.find("version");
  if (version_field == feed.end() || !version_field->is_string())
    return std::unexpected(std::string("the release feed names no version"));
  const auto version_text = version_field->get<std::string>();
  const auto version = parse_version(version_text);
  if (!version) return std::unexpected("the release feed's version \"" + version_text + "\" is not a version");
  // Returns before the notes, date and platforms are looked at, so a feed offering the running
  // version is no error even if those are missing or malformed.
  if (!is_newer(*version, current)) return std::nullopt;

  // Keeps the version as the feed spells it; the parsed form serves only for the comparison.
  Release release{.version = version_text};
  auto notes = optional_text(feed, "notes");
  if (!notes) return std::unexpected(notes.error());
  auto date = optional_text(feed, "pub_date");
  if (!date) return std::unexpected(date.error());
  release.notes = std::move(*notes);
  release.date = std::move(*date);

  const auto platforms = feed.find("platforms");
  const std::string key(platform);
  if (platforms == feed.end() || !platforms->is_object() || !platforms->contains(key))
    return std::unexpected("the release feed has no download of " + version_text + " for " + key);
  // The lookup relies on the contains test above, as [] on a const object needs an existing key.
  // Both fields must be present as text, and they are handed on as they stand.
  const auto& entry = (*platforms)[key];
  if (!entry.is_object() || !entry.contains("url") || !entry["url"].is_string() || !entry.contains("signature") ||
      !entry["signature"].is_string())
    return std::unexpected("the release feed's download for " + key + " needs a url and a signature");
  release.url = entry["url"].get<std::string>();
  release.signature = entry["signature"].get<std::string>();
  return release;
}

}  // namespace qb::update
