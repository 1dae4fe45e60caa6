/*
 * Checks version parsing and ordering: which offers count as newer than the running version, how
 * pre-releases rank, and which texts are refused.
 */
#include "update/version.h"

#include <gtest/gtest.h>

namespace qb::update {
namespace {

TEST(Version, NewerThanTheRunningVersion) {
  const auto current = *parse_version("6.6.0");
  struct Case {
    const char* offered;
    bool newer;
  };
  // Parts compare as numbers: 6.10.0 is newer than 6.6.0, though as text "1" sorts before "6".
  // Build metadata doesn't count, and a pre-release ranks below its own release but above earlier
  // ones.
  for (const auto& c :
       {Case{"6.6.1", true}, Case{"6.10.0", true}, Case{"7.0.0", true}, Case{"6.6.0", false}, Case{"6.5.99", false},
        Case{"6.6.0+build.7", false}, Case{"6.6.1-rc.1", true}, Case{"6.6.0-rc.1", false}, Case{"5.99.99", false}}) {
    const auto offered = parse_version(c.offered);
    ASSERT_TRUE(offered) << c.offered;
    EXPECT_EQ(is_newer(*offered, current), c.newer) << c.offered;
  }
}

TEST(Version, PreReleasesInTheirOrder) {
  // Each is lower than the next, as semantic versioning orders them.
  const char* ordered[] = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.2", "1.0.0-alpha.10", "1.0.0-alpha.beta",
                           "1.0.0-beta",  "1.0.0-beta.2",  "1.0.0-beta.11", "1.0.0-rc.1",     "1.0.0"};
  // Ten versions make nine neighbouring pairs. Each is compared both ways, so a comparison that
  // always gives the same sign fails.
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_LT(compare(*parse_version(ordered[i]), *parse_version(ordered[i + 1])), 0)
        << ordered[i] << " < " << ordered[i + 1];
    EXPECT_GT(compare(*parse_version(ordered[i + 1]), *parse_version(ordered[i])), 0);
  }
  EXPECT_EQ(compare(*parse_version("1.0.0+a"), *parse_version("1.0.0+b")), 0);
}

TEST(Version, AnythingElseIsRefused) {
  // Leading zeros, empty identifiers and surrounding spaces are all refused. The last number
  // doesn't fit in 64 bits and must fail instead of wrapping round.
  for (const char* text : {"v6.7.0", "6.7", "6.7.0.1", "06.7.0", "6.07.0", "6.7.0-", "6.7.0+", "6.7.0-01", "6.7.0-a..b",
                           "6.7.0-a_b", "", " 6.7.0", "6.7.0 ", "six.7.0", "-1.0.0", "99999999999999999999.0.0"})
    EXPECT_FALSE(parse_version(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace qb::update
