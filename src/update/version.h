#pragma once
// Release versions as the release feed names them: semantic versions
// (MAJOR.MINOR.PATCH, an optional pre-release after "-", optional build
// metadata after "+"), ordered by semantic-version precedence.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::update {

struct Version {
  unsigned long long major = 0;
  unsigned long long minor = 0;
  unsigned long long patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers; empty for a release
};

// None for anything that is not a semantic version ("v6.7.0", "6.7", "06.7.0").
std::optional<Version> parse_version(std::string_view text);

// Negative, zero or positive as `a` has lower, equal or higher precedence than
// `b`; build metadata never counts.
int compare(const Version& a, const Version& b);

// Whether `candidate` is strictly newer than `current`.
bool is_newer(const Version& candidate, const Version& current);

}  // namespace qb::update
