// The desktop notifier against the fake notification service on a private bus.
#include "platform/notifications.h"
#include "support/fake_notification_service.h"

#include <gtest/gtest.h>

namespace qb::platform {
namespace {

using namespace std::chrono_literals;
using testing::FakeNotificationService;
using testing::PrivateBus;

// Discards what work returns, so callers assign their result to a variable outside the lambda. The
// cast rounds down: 299.9 ms counts as 299 and would miss a lower bound of 300.
template <typename Work>
std::chrono::milliseconds timed(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST(DesktopNotifier, TheTextArrivesUnchanged) {
  PrivateBus bus;
  FakeNotificationService service(bus);
  // Curly and straight quotes, markup characters, a backslash and a line break must all reach a
  // service started without --markup exactly as written.
  const std::string body = "Write “Chapter \"One\"” & <more> \\ today\nsecond line";
  ASSERT_TRUE(make_desktop_notifier(bus.address())->show("Quillbrook", body).has_value());
  const auto received = service.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]["app_name"], "Quillbrook");
  EXPECT_EQ(received[0]["summary"], "Quillbrook");
  EXPECT_EQ(received[0]["body"], body);
  EXPECT_EQ(received[0]["replaces_id"], 0);
}

TEST(DesktopNotifier, AServiceThatReadsMarkupGetsAmpersandAndLessThanEscaped) {
  PrivateBus bus;
  FakeNotificationService service(bus, {"--markup"});
  ASSERT_TRUE(make_desktop_notifier(bus.address())->show("Quillbrook", "“Tom & Jerry” <draft> \"2\"").has_value());
  ASSERT_EQ(service.received().size(), 1u);
  // Only & and < are replaced; > and the quotes stay as they are.
  EXPECT_EQ(service.received()[0]["body"], "“Tom &amp; Jerry” &lt;draft> \"2\"");
}

TEST(DesktopNotifier, NoServiceOnTheBusAnswersAnErrorAtOnce) {
  PrivateBus bus;
  std::expected<void, std::string> shown;
  const auto took = timed([&] { shown = make_desktop_notifier(bus.address())->show("Quillbrook", "hello"); });
  ASSERT_FALSE(shown.has_value());
  EXPECT_EQ(shown.error(), "No notification service is running on this desktop.");
  // Well under the ten-second default limit, so the error can't have come from waiting that limit
  // out.
  EXPECT_LT(took, 2s);
}

TEST(DesktopNotifier, AServiceThatRefusesGivesItsOwnWords) {
  PrivateBus bus;
  FakeNotificationService service(bus, {"--mode", "error"});
  const auto shown = make_desktop_notifier(bus.address())->show("Quillbrook", "hello");
  ASSERT_FALSE(shown.has_value());
  EXPECT_EQ(shown.error(), "The fake notification service refuses this one.");
  // The refused call was still received, so the error text is the service's answer and not a
  // failure to reach it.
  EXPECT_EQ(service.received().size(), 1u);
}

TEST(DesktopNotifier, AHungServiceCostsNoMoreThanTheAnswerLimit) {
  PrivateBus bus;
  FakeNotificationService service(bus, {"--mode", "hang"});
  std::expected<void, std::string> shown;
  // The second argument replaces the default answer limit. The lower bound below shows that the
  // notifier waited for it, the upper one that it didn't fall back to ten seconds.
  const auto took = timed([&] { shown = make_desktop_notifier(bus.address(), 300ms)->show("Quillbrook", "hello"); });
  ASSERT_FALSE(shown.has_value());
  EXPECT_EQ(shown.error(), "The desktop's notification service didn't say whether it showed the notification.");
  EXPECT_GE(took, 300ms);
  EXPECT_LT(took, 2s);
}

// Has a suite name of its own, so a test filter can leave out its ten-second wait.
TEST(DesktopNotifierSlow, AHungServiceIsGivenUpAfterTenSeconds) {
  PrivateBus bus;
  FakeNotificationService service(bus, {"--mode", "hang"});
  std::expected<void, std::string> shown;
  // No limit is passed, so this measures the default one, with two seconds allowed on top for
  // making the notifier and the call.
  const auto took = timed([&] { shown = make_desktop_notifier(bus.address())->show("Quillbrook", "hello"); });
  ASSERT_FALSE(shown.has_value());
  EXPECT_GE(took, 10s);
  EXPECT_LT(took, 12s);
}

}  // namespace
}  // namespace qb::platform
