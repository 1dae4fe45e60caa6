#include "app/settings.h"

#include "support/minisign_keys.h"

#include <gtest/gtest.h>

#include <map>

namespace qb::app {
namespace {

Settings with(const std::map<std::string, std::string>& variables) {
  return settings_from([&variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  });
}

TEST(SettingsOverrides, UpdateFeedAndKeyAreTakenWhenValidAndLogged) {
  const testing::MinisignKeys keys;
  const auto s = with({{"QUILLBROOK_RELEASE_FEED_URL", "http://127.0.0.1:8123/latest.json"},
                       {"QUILLBROOK_UPDATE_PUBLIC_KEY", keys.public_key_setting()}});
  EXPECT_EQ(s.release_feed_url, "http://127.0.0.1:8123/latest.json");
  EXPECT_EQ(s.update_public_key, keys.public_key_setting());
  EXPECT_EQ(s.override_notes,
            (std::vector<std::string>{"settings: QUILLBROOK_RELEASE_FEED_URL replaces the built-in value",
                                      "settings: QUILLBROOK_UPDATE_PUBLIC_KEY replaces the built-in value"}));
  EXPECT_TRUE(with({}).override_notes.empty());
}

TEST(SettingsOverrides, BadUpdateFeedsAndKeysAreRefusedAndTheBuiltInKept) {
  const Settings built_in = default_settings();
  for (const char* feed : {"http://example.com/latest.json", "https://x y/latest.json", "file:///tmp/latest.json",
                           "https://r.example/latest.json\nsecond line", "latest.json"}) {
    const auto s = with({{"QUILLBROOK_RELEASE_FEED_URL", feed}});
    EXPECT_EQ(s.release_feed_url, built_in.release_feed_url) << feed;
    ASSERT_EQ(s.override_notes.size(), 1u) << feed;
    EXPECT_TRUE(s.override_notes[0].starts_with("settings: QUILLBROOK_RELEASE_FEED_URL refused, built-in value kept: "))
        << s.override_notes[0];
  }
  for (const char* key : {"not base64!", "dW50cnVzdGVk"}) {
    const auto s = with({{"QUILLBROOK_UPDATE_PUBLIC_KEY", key}});
    EXPECT_EQ(s.update_public_key, built_in.update_public_key) << key;
    ASSERT_EQ(s.override_notes.size(), 1u);
    EXPECT_TRUE(s.override_notes[0].starts_with("settings: QUILLBROOK_UPDATE_PUBLIC_KEY refused"));
  }
}

}  // namespace
}  // namespace qb::app
