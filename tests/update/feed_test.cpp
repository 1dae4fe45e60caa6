/*
 * Checks the outcomes of newer_release: a release, an empty result when the feed offers nothing
 * newer, or an error text. The cases share 6.6.0 as the running version and linux-x86_64 as the
 * platform.
 */
#include "update/feed.h"

#include <gtest/gtest.h>

namespace qb::update {
namespace {

const Version kCurrent = *parse_version("6.6.0");

// `platforms` goes in as raw JSON, so a case can pass a faulty entry.
std::string feed(const std::string& version, const std::string& platforms) {
  return R"({"version":")" + version + R"(","notes":"Faster counts.","pub_date":"2025-01-31T12:00:00Z","platforms":)" +
         platforms + "}";
}

const std::string kLinux = R"({"linux-x86_64":{"url":"https://r.example/q.tar.gz","signature":"sig"}})";

TEST(Feed, ANewerVersionForThisPlatform) {
  const auto release = newer_release(feed("6.7.0", kLinux), kCurrent, "linux-x86_64");
  ASSERT_TRUE(release) << release.error();
  // The outer result says the feed was readable, the inner one that it offers something; both must
  // hold before the fields are read.
  ASSERT_TRUE(*release);
  EXPECT_EQ((*release)->version, "6.7.0");
  EXPECT_EQ((*release)->url, "https://r.example/q.tar.gz");
  EXPECT_EQ((*release)->signature, "sig");
  EXPECT_EQ((*release)->notes, "Faster counts.");
  EXPECT_EQ((*release)->date, "2025-01-31T12:00:00Z");
}

TEST(Feed, NothingNewer) {
  // 6.5.99 is lower despite its large last number, build data does not make 6.6.0 newer, and a
  // release candidate comes before its release.
  for (const char* version : {"6.6.0", "6.5.99", "6.6.0+build.7", "6.6.0-rc.2"}) {
    const auto release = newer_release(feed(version, kLinux), kCurrent, "linux-x86_64");
    ASSERT_TRUE(release) << version << ": " << release.error();
    EXPECT_FALSE(*release) << version;
  }
  // An older feed need not carry this platform at all.
  EXPECT_TRUE(newer_release(R"({"version":"6.0.0"})", kCurrent, "linux-x86_64"));
}

TEST(Feed, BrokenFeedsAreErrors) {
  struct Case {
    std::string text;
    const char* error;
  };
  // The platform cases name 6.7.0 because an older version would end as "nothing newer" before a
  // missing download counted as an error.
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"platforms":{}})", "names no version"},
      {R"({"version":6})", "names no version"},
      {feed("v6.7.0", kLinux), "\"v6.7.0\" is not a version"},
      {feed("6.7.0", R"({"darwin-aarch64":{"url":"https://x","signature":"s"}})"), "no download of 6.7.0 for linux"},
      {feed("6.7.0", R"({"linux-x86_64":{"url":"https://x"}})"), "needs a url and a signature"},
      {feed("6.7.0", R"({"linux-x86_64":{"url":5,"signature":"s"}})"), "needs a url and a signature"},
      {R"({"version":"6.7.0","notes":5,"platforms":)" + kLinux + "}", "notes is not text"},
  };
  for (const auto& c : cases) {
    const auto release = newer_release(c.text, kCurrent, "linux-x86_64");
    ASSERT_FALSE(release) << c.text;
    EXPECT_NE(release.error().find(c.error), std::string::npos) << c.text << ": " << release.error();
  }
}

}  // namespace
}  // namespace qb::update
