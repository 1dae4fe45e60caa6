/*
 * Checks when a run gets a real updater and how that updater asks its feed. The first tests call
 * the factory directly with different executables. The fixture then gives an application an
 * updater whose feed is a local HTTP server, and counts the requests that arrive there. A manual
 * clock drives the scheduled check, so half a minute passes without waiting for it.
 */
#include "update/updater.h"

#include "app/config.h"
#include "support/eventually.h"
#include "support/http_server.h"
#include "support/minisign_keys.h"
#include "support/test_app.h"
#include "update/updates.h"

#include <gtest/gtest.h>

#include <future>

namespace qb::update {
namespace {

namespace fs = std::filesystem;
using testing::HttpTestServer;

constexpr const char* kIdentifier = "invalid.quillbrook.desktop";

void make_bundle(const fs::path& folder, const std::string& identifier = kIdentifier) {
  fs::create_directories(folder);
  testing::write_file(folder / "quillbrook", "program");
  testing::write_file(folder / "bundle.json", R"({"identifier":")" + identifier + R"(","version":"6.6.0"})");
}

// One endpoint, with the public key from the default settings.
app::UpdaterConfig config(const std::string& feed) {
  return {.endpoints = {feed}, .public_key = app::default_settings().update_public_key};
}

TEST(UpdaterPlugin, OnlyARunFromThisProgramsBundleGetsAnUpdater) {
  testing::TempDir dir;
  make_bundle(dir / "Quillbrook");
  make_bundle(dir / "Other", "com.example.other");
  fs::create_directories(dir / "build");
  testing::write_file(dir / "build" / "quillbrook", "program");
  // Stands beside the bundles, where an interrupted install would leave it. Refused runs must not
  // touch it; the accepted one clears it away.
  fs::create_directories(dir / ".quillbrook-update-x1");

  for (const auto& executable :
       {dir / "build" / "quillbrook", dir / "Other" / "quillbrook", dir / "Quillbrook" / "other-name", fs::path()}) {
    const auto service = plugin(config("https://r.quillbrook.invalid/latest.json"), kIdentifier, executable);
    ASSERT_FALSE(service) << executable;
    EXPECT_EQ(service.error(), kNotFromBundle);
  }
  EXPECT_TRUE(fs::exists(dir / ".quillbrook-update-x1"));
  EXPECT_TRUE(
      plugin(config("https://r.quillbrook.invalid/latest.json"), kIdentifier, dir / "Quillbrook" / "quillbrook"));
  EXPECT_FALSE(fs::exists(dir / ".quillbrook-update-x1"));  // what a broken install left is gone
}

// Making the updater succeeds, and the refusal comes from the check, with the host named in the
// text. The test therefore needs no network.
TEST(UpdaterPlugin, TheBuiltInFeedIsNeverLookedUp) {
  testing::TempDir dir;
  make_bundle(dir / "Quillbrook");
  auto updater =
      plugin(config(app::default_settings().release_feed_url), kIdentifier, dir / "Quillbrook" / "quillbrook");
  ASSERT_TRUE(updater);
  const auto found = (*updater)->check();
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error(), "releases.quillbrook.invalid is a reserved name that no server answers to");
}

class BundleUpdaterCheck : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the clock declared first outlives the application
  // that sleeps on it.
  util::ManualClock clock;
  testing::TestApp t;
  HttpTestServer server;
  fs::path bundle = t.dir / "Quillbrook";

  BundleUpdaterCheck() {
    make_bundle(bundle);
    // The feed offers the version that is already running and lists no platforms, so a check ends
    // without a download.
    server.answer("/latest.json", {.body = R"({"version":"6.6.0","platforms":{}})"});
    t.app.set_updater(plugin(config(server.url("/latest.json")), kIdentifier, bundle / "quillbrook"));
  }
};

TEST_F(BundleUpdaterCheck, TheFeedServingThisVersion) {
  EXPECT_EQ(*check(t.app), "Quillbrook 6.6.0 is the newest version.");
  EXPECT_EQ(server.requests("/latest.json"), 1);
}

TEST_F(BundleUpdaterCheck, TwoChecksAtOnceMakeOneFeedRequest) {
  // Holding has to begin before the first check starts, or its answer could arrive before the
  // second check is made. The request is counted while its answer is held, which tells the test
  // that the first check is under way.
  server.hold();
  auto first = std::async(std::launch::async, [this] { return check(t.app); });
  ASSERT_TRUE(testing::eventually([this] { return server.requests("/latest.json") == 1; }));
  EXPECT_EQ(*t.call("check_for_updates"), "Already checking for updates.");
  server.release();
  EXPECT_EQ(*first.get(), "Quillbrook 6.6.0 is the newest version.");
  EXPECT_EQ(server.requests("/latest.json"), 1);
}

TEST_F(BundleUpdaterCheck, NoFeedRequestBefore30Seconds) {
  start(t.app, clock);
  clock.advance(std::chrono::seconds(29));
  // The schedule runs on another thread, so a request sent too early needs a moment of real time
  // to show up. One more second on the manual clock then makes 30.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(server.requests("/latest.json"), 0);
  clock.advance(std::chrono::seconds(1));
  EXPECT_TRUE(testing::eventually([this] { return server.requests("/latest.json") == 1; }));
}

}  // namespace
}  // namespace qb::update
