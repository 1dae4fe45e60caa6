#pragma once
// The release feed: one JSON document naming the newest version, its notes
// and date, and per platform the archive's address and minisign signature:
//   {"version": "6.7.0", "notes": "...", "pub_date": "2025-01-31T12:00:00Z",
//    "platforms": {"linux-x86_64": {"url": "https://...", "signature": "<.minisig text>"}}}

#include "update/version.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace qb::update {

// An update on offer: a version newer than the running one, for this platform.
struct Release {
  std::string version;
  std::string notes;
  std::string date;
  std::string url;
  std::string signature;
};

// This program's platform key in the feed, as "linux-x86_64".
std::string_view platform_key();

// Reads the feed and compares its version with `current`: none when it offers
// nothing newer; an error for a feed that is not as above, including a
// version that is not a semantic version, or a newer version without an
// archive for `platform`.
std::expected<std::optional<Release>, std::string> newer_release(std::string_view feed_text, const Version& current,
                                                                 std::string_view platform);

}  // namespace qb::update
