#pragma once
// The updater service: asks the release feed for a newer version, and
// downloads, verifies and installs one in place of the running bundle. The
// program holds one, made at start by `plugin`, or the reason it has none.

#include "update/feed.h"
#include "update/http_get.h"
#include "update/minisign.h"
#include "update/version.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qb::app {
struct UpdaterConfig;
}

namespace qb::update {

class Updater {
 public:
  virtual ~Updater() = default;
  // A newer version on the feed, or none.
  virtual std::expected<std::optional<Release>, std::string> check() = 0;
  // Downloads the release, verifies its signature and puts it in place of the
  // installed bundle; one error text for whatever went wrong.
  virtual std::expected<void, std::string> download_and_install(const Release& release) = 0;
};

using UpdaterService = std::expected<std::shared_ptr<Updater>, std::string>;

struct BundleUpdaterSetup {
  std::string feed_url;
  PublicKey key;
  std::filesystem::path bundle;  // the installed release folder
  std::string identifier;        // the bundle identifier its manifest must name
  Version current;
  HttpTrust trust;
};

std::shared_ptr<Updater> make_bundle_updater(BundleUpdaterSetup setup);

// What an updater answers when the program does not run from a release folder.
inline constexpr std::string_view kNotFromBundle =
    "Quillbrook can update itself only when it runs from its release folder.";

// The service for this run: an updater over the release folder the program
// runs from (tidying what a broken install left beside it), or the reason
// there is none. Makes no network request.
UpdaterService plugin(const app::UpdaterConfig& config, const std::string& identifier,
                      const std::filesystem::path& executable);

}  // namespace qb::update
