// The release-folder updater: the feed over HTTPS, the archive checked
// against the built-in key before anything is replaced.
#include "update/updater.h"

#include "app/config.h"
#include "update/bundle.h"
#include "update/install.h"

namespace qb::update {
namespace {

// Builds an updater for the release folder the program runs from, then lets it query the feed and
// install what it finds. The plugin function settles the folder, the key and the feed address
// before it makes the updater, and the first one missing becomes the error. The updater keeps no
// release between calls: the caller hands the one from check back to download_and_install.
constexpr std::size_t kFeedLimit = 256 * 1024;

class BundleUpdater final : public Updater {
 public:
  explicit BundleUpdater(BundleUpdaterSetup setup) : setup_(std::move(setup)) {}

  std::expected<std::optional<Release>, std::string> check() override {
    auto feed =
        http_get_text(setup_.feed_url, {.max_bytes = kFeedLimit, .total_time = std::chrono::seconds(60)}, setup_.trust);
    if (!feed) return std::unexpected(feed.error());
    // An error means the feed gave no usable answer; an empty optional inside a success means it
    // offers nothing newer.
    return newer_release(*feed, setup_.current, platform_key());
  }

  std::expected<void, std::string> download_and_install(const Release& release) override {
    return install_release(
        release, {.bundle = setup_.bundle, .identifier = setup_.identifier, .key = setup_.key, .trust = setup_.trust});
  }

 private:
  BundleUpdaterSetup setup_;
};

}  // namespace

std::shared_ptr<Updater> make_bundle_updater(BundleUpdaterSetup setup) {
  return std::make_shared<BundleUpdater>(std::move(setup));
}

UpdaterService plugin(const app::UpdaterConfig& config, const std::string& identifier,
                      const std::filesystem::path& executable) {
  const auto bundle = bundle_of(executable, identifier);
  if (!bundle) return std::unexpected(std::string(kNotFromBundle));
  auto key = decode_public_key(config.public_key);
  if (!key) return std::unexpected(key.error());
  if (config.endpoints.empty()) return std::unexpected(std::string("no release feed is set"));
  // Runs after the folder, key and endpoint tests, so a refusal above returns before this cleanup.
  remove_leftover_staging(*bundle);
  // Just the first endpoint is used; further ones in the configuration are ignored.
  return make_bundle_updater({.feed_url = config.endpoints.front(),
                              .key = *key,
                              .bundle = *bundle,
                              .identifier = identifier,
                              .current = *parse_version(app::kVersion),
                              .trust = {}});
}

}  // namespace qb::update
