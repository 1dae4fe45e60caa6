#pragma once
// Installing a release in place of the running bundle: the archive is
// downloaded into a private staging folder beside the bundle, its signature
// verified on the very file that is then unpacked, the unpacked bundle
// checked, and the two folders swapped in one step.

#include "update/feed.h"
#include "update/http_get.h"
#include "update/minisign.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qb::update {

inline constexpr std::string_view kStagingPrefix = ".quillbrook-update-";

struct ExtractLimits {
  std::size_t max_entries = 10'000;
  std::size_t max_depth = 64;  // folders along one entry's path
  std::uint64_t max_bytes = 1024ull * 1024 * 1024;
};

struct InstallSetup {
  std::filesystem::path bundle;
  std::string identifier;
  PublicKey key;
  HttpTrust trust;
  std::size_t max_download = 512 * 1024 * 1024;
  ExtractLimits extract;
};

std::expected<void, std::string> install_release(const Release& release, const InstallSetup& setup);

// Unpacks a gzip-compressed tar read from `archive_fd` into the folder open
// as `into_fd`. Only folders and regular files, each under the folder (no
// absolute paths, no "..", no deeper than the limit), modes within 0755;
// anything else refuses the whole archive. Written by this code alone, relative to `into_fd`.
std::expected<void, std::string> extract_archive(int archive_fd, int into_fd, const ExtractLimits& limits);

// Removes staging folders an interrupted install left beside the bundle
// (this user's folders whose names start with the staging prefix), however
// deep they go.
void remove_leftover_staging(const std::filesystem::path& bundle);

}  // namespace qb::update
