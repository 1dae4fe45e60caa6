/*
 * Runs update checks against an updater with scripted answers and looks at the places a result
 * shows: the returned text, the log, shell events, the tray label and the waiting version. Checks
 * start directly, through a called command, from the tray item or from the schedule. The last two
 * work in the background, so those tests poll until the effect appears. Once an update is
 * installed the state changes for good: later checks repeat the answer, and the tray item restarts
 * the program.
 */
#include "update/updates.h"

#include "app/tray.h"
#include "support/eventually.h"
#include "support/test_app.h"
#include "update/updater.h"

#include <gtest/gtest.h>

#include <future>
#include <regex>

namespace qb::update {
namespace {

using testing::read_file;

// An updater whose answers the test sets; a check can be held until released.
class FakeUpdater final : public Updater {
 public:
  // Has three outcomes: an error when the feed fails, an empty optional when nothing is newer, and
  // a release to install. It starts out as nothing newer. It is a plain field, so a test changes
  // it only while no check is running.
  std::expected<std::optional<Release>, std::string> offer = std::optional<Release>();
  std::expected<void, std::string> install_result;
  std::atomic<int> checks = 0;
  std::atomic<int> installs = 0;
  std::promise<void> release_check;
  // Shared so that several checks can wait on it, while the promise can be fulfilled only once.
  // After that every wait returns at once, even with hold still set. The promise must be declared
  // first, as this is initialized from it.
  std::shared_future<void> check_released;
  std::atomic<bool> hold = false;

  FakeUpdater() : check_released(release_check.get_future()) {}

  std::expected<std::optional<Release>, std::string> check() override {
    // Counted before waiting, so a test can see that a held check has begun.
    ++checks;
    if (hold) check_released.wait();
    return offer;
  }
  std::expected<void, std::string> download_and_install(const Release&) override {
    ++installs;
    return install_result;
  }
};

// The address is never fetched, as the fake updater ignores the release it is given.
Release release(const std::string& version) { return {.version = version, .url = "https://r/q.tar.gz"}; }

class UpdateCheck : public ::testing::Test {
 protected:
  util::ManualClock clock;  // outlives the application whose schedule sleeps on it
  testing::TestApp t;
  std::shared_ptr<FakeUpdater> updater = std::make_shared<FakeUpdater>();

  UpdateCheck() {
    t.app.set_updater(updater);
    // The tray has to exist before its label can be read. EXPECT is used because ASSERT returns
    // from the function, which a constructor doesn't allow.
    EXPECT_TRUE(app::build_tray(t.app, true));
  }

  // Drops the bracketed number at the start of each line, so "[42] update: none" becomes "update:
  // none" and can be compared exactly.
  std::vector<std::string> log_texts() {
    std::vector<std::string> lines;
    std::stringstream in(read_file(t.dir / "quillbrook.log"));
    for (std::string line; std::getline(in, line);)
      lines.push_back(std::regex_replace(line, std::regex(R"(^\[\d+\] )"), ""));
    return lines;
  }
  // Finds the update item by its position, the third in the tray; at() throws if there are fewer.
  std::string tray_update_label() { return t.shell.tray_items.at(2)->setup.title; }
};

TEST_F(UpdateCheck, NoNewerVersionNamesTheRunningOne) {
  const auto answer = check(t.app);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "Quillbrook 6.6.0 is the newest version.");
  EXPECT_EQ(log_texts(), std::vector<std::string>{"update: none"});
}

TEST_F(UpdateCheck, AFeedThatCannotBeReached) {
  updater->offer = std::unexpected(std::string("Could not connect to server"));
  const auto answer = check(t.app);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Couldn\u2019t check for updates: Could not connect to server");
  EXPECT_EQ(log_texts(), std::vector<std::string>{"update: couldn't check: Could not connect to server"});
}

TEST_F(UpdateCheck, WithoutAnUpdaterItsTextIsTheAnswerAndNothingIsLogged) {
  t.app.set_updater(std::unexpected(std::string(kNotFromBundle)));
  const auto answer = check(t.app);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), kNotFromBundle);
  // Not even an empty log may be created.
  EXPECT_FALSE(std::filesystem::exists(t.dir / "quillbrook.log"));
}

TEST_F(UpdateCheck, AnInstalledUpdateWaitsForARestart) {
  updater->offer = std::optional(release("6.7.0"));
  EXPECT_EQ(t.call("update_ready"), nlohmann::ordered_json(nullptr));

  const auto answer = t.call("check_for_updates");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, "Quillbrook 6.7.0 is ready: restart to update.");
  EXPECT_EQ(log_texts(), (std::vector<std::string>{"update: downloading 6.7.0", "update: 6.7.0 ready"}));
  const auto events = t.shell.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "update-ready");
  EXPECT_EQ(events[0].payload, "6.7.0");
  EXPECT_EQ(tray_update_label(), "Restart to Update (6.7.0)");
  EXPECT_EQ(t.call("update_ready"), nlohmann::ordered_json("6.7.0"));

  // Later checks answer at once and leave the feed alone.
  EXPECT_EQ(*check(t.app), "Quillbrook 6.7.0 is ready: restart to update.");
  // Still one: the second answer came from the waiting version, not from the updater.
  EXPECT_EQ(updater->checks, 1);
}

TEST_F(UpdateCheck, AFailedInstallChangesNothing) {
  updater->offer = std::optional(release("6.7.0"));
  updater->install_result = std::unexpected(std::string("the signature was made with another key"));
  const auto answer = t.call("check_for_updates");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Couldn\u2019t update to 6.7.0: the signature was made with another key");
  EXPECT_EQ(log_texts(), (std::vector<std::string>{"update: downloading 6.7.0",
                                                   "update: 6.7.0 failed: the signature was made with another key"}));
  EXPECT_TRUE(t.shell.events().empty());
  EXPECT_EQ(tray_update_label(), "Check for Updates\u2026");
  EXPECT_EQ(t.call("update_ready"), nlohmann::ordered_json(nullptr));
  // The next check tries again.
  updater->install_result = {};
  // The offer is unchanged, so the same version is installed again. The count of two is the failed
  // attempt and this one.
  EXPECT_TRUE(check(t.app));
  EXPECT_EQ(updater->installs, 2);
}

TEST_F(UpdateCheck, ASecondCheckWhileOneRunsAnswersAtOnce) {
  updater->hold = true;
  auto first = std::async(std::launch::async, [this] { return check(t.app); });
  // Without this wait the second check could run first and become the one that is held, and the
  // test would hang.
  ASSERT_TRUE(testing::eventually([this] { return updater->checks == 1; }));
  const auto second = t.call("check_for_updates");
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, "Already checking for updates.");
  updater->release_check.set_value();
  EXPECT_EQ(*first.get(), "Quillbrook 6.6.0 is the newest version.");
  // The second call was turned away before it reached the updater.
  EXPECT_EQ(updater->checks, 1);
  EXPECT_EQ(*check(t.app), "Quillbrook 6.6.0 is the newest version.");  // the flag is down again
}

TEST_F(UpdateCheck, RestartOnlyWithAVersionWaiting) {
  // Both calls answer null whether or not anything happens, so the restart count is what tells
  // them apart.
  EXPECT_EQ(t.call("restart_to_update"), nlohmann::ordered_json(nullptr));
  EXPECT_EQ(t.shell.restarts, 0);
  updater->offer = std::optional(release("6.7.0"));
  ASSERT_TRUE(check(t.app));
  EXPECT_EQ(t.call("restart_to_update"), nlohmann::ordered_json(nullptr));
  EXPECT_EQ(t.shell.restarts, 1);
}

TEST_F(UpdateCheck, TheTrayItemChecksThenRestarts) {
  t.shell.window.visible = false;
  app::handle_tray_item(t.app, "update");
  // The item's check runs in the background and its result arrives as an event. Waiting for it
  // also means the updater has answered, so the offer can be changed below.
  ASSERT_TRUE(testing::eventually([this] { return !t.shell.events().empty(); }));
  EXPECT_TRUE(t.shell.window.visible);
  EXPECT_EQ(t.shell.events()[0].name, "update-status");
  EXPECT_EQ(t.shell.events()[0].payload, "Quillbrook 6.6.0 is the newest version.");

  updater->offer = std::unexpected(std::string("timed out"));
  app::handle_tray_item(t.app, "update");
  ASSERT_TRUE(testing::eventually([this] { return t.shell.events().size() == 2; }));
  EXPECT_EQ(t.shell.events()[1].payload, "Couldn\u2019t check for updates: timed out");

  updater->offer = std::optional(release("6.7.0"));
  ASSERT_TRUE(check(t.app));
  // With a version waiting, the same item restarts without another check, so there is nothing to
  // poll for.
  app::handle_tray_item(t.app, "update");
  EXPECT_EQ(t.shell.restarts, 1);
}

TEST_F(UpdateCheck, TheScheduleChecksAfter30SecondsThenEverySixHours) {
  start(t.app, clock);
  clock.advance(std::chrono::seconds(29));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(updater->checks, 0);
  clock.advance(std::chrono::seconds(1));
  ASSERT_TRUE(testing::eventually([this] { return updater->checks == 1; }));
  // The count rises when a check begins, not when it ends. The schedule can't go back to sleep
  // until the check is over.
  ASSERT_TRUE(testing::eventually([this] { return !t.app.updates().checking; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // back asleep before the clock moves
  // The interval counts from the first check at 30 seconds. This stops one second short of it, and
  // the last advance completes it.
  clock.advance(kCheckInterval - std::chrono::seconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(updater->checks, 1);
  clock.advance(std::chrono::seconds(1));
  ASSERT_TRUE(testing::eventually([this] { return updater->checks == 2; }));
}

}  // namespace
}  // namespace qb::update
