/*
 * Sends the notify command through a test app whose notifier only records, then checks the title
 * and body handed over, the command's answer and the end of the log. NotifyApp gives the recorder
 * to the app and keeps a raw pointer to it, through which a test sets a failure before the call
 * and reads what was shown after it.
 */
#include "notify/notify.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <mutex>

namespace qb::notify {
namespace {

using testing::read_file;
using testing::TestApp;

struct RecordingNotifier final : platform::Notifier {
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> shown;
  std::optional<std::string> fail_with;

  std::expected<void, std::string> show(const std::string& title, const std::string& body) override {
    std::lock_guard guard(lock);
    shown.emplace_back(title, body);
    // The call is recorded before the failure is answered, so a refused notification still counts
    // in shown.
    if (fail_with) return std::unexpected(*fail_with);
    return {};
  }
};

struct NotifyApp : TestApp {
  RecordingNotifier* notifier = nullptr;
  NotifyApp() {
    auto owned = std::make_unique<RecordingNotifier>();
    // Taken before the move, which leaves owned null. The app owns the recorder from then on.
    notifier = owned.get();
    app.set_notifier(std::move(owned));
  }
  std::string log() { return read_file(dir / "quillbrook.log"); }
};

TEST(Notify, ShowsTheBodyUnderTheProductNameAndLogsItQuoted) {
  NotifyApp t;
  const std::string body = "750 words left \"today\" \\ soon\nnow";
  EXPECT_EQ(t.call("notify", {{"body", body}}).value(), nullptr);
  ASSERT_EQ(t.notifier->shown.size(), 1u);
  EXPECT_EQ(t.notifier->shown[0], std::make_pair(std::string("Quillbrook"), body));
  // Only the end of the log is compared, from the bracket that closes the line's prefix. The
  // body's quotes and backslash gain a backslash and its line break becomes \n, so the entry stays
  // on one line.
  EXPECT_TRUE(
      t.log().ends_with("] notify (notification center) \"750 words left \\\"today\\\" \\\\ soon\\nnow\": ok\n"))
      << t.log();
}

TEST(Notify, AFailureIsTheAnswerAndIsLoggedQuoted) {
  NotifyApp t;
  t.notifier->fail_with = "No notification service is running on this desktop.";
  const auto answer = t.call("notify", {{"body", "hi"}});
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error(), "No notification service is running on this desktop.");
  EXPECT_TRUE(t.log().ends_with(
      "] notify (notification center) \"hi\": error \"No notification service is running on this desktop.\"\n"))
      << t.log();
}

TEST(Notify, ABodyThatIsNotTextIsRefusedWithoutANotification) {
  NotifyApp t;
  EXPECT_FALSE(t.call("notify", {{"body", 5}}).has_value());
  EXPECT_TRUE(t.notifier->shown.empty());
}

}  // namespace
}  // namespace qb::notify
