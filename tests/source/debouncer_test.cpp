// The debouncer: a burst of file events is announced once, when the document
// has been quiet for 1.5 s; the rule alone on event times, then its thread on
// a manual clock.

#include "source/debouncer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/recorder.h"

namespace qb::source {
namespace {

using namespace std::chrono_literals;
using testing::Recorder;

util::SteadyTime at(std::chrono::milliseconds ms) { return util::SteadyTime{} + ms; }

TEST(QuietPeriod, ABurstIsOwedOnceWhenQuietForTheWholePeriod) {
  QuietPeriod period;
  EXPECT_EQ(period.take_owed(at(0ms)), 0);
  period.signal(at(0ms));
  period.signal(at(1000ms));
  EXPECT_EQ(period.due(), at(2500ms));
  EXPECT_EQ(period.take_owed(at(2499ms)), 0);
  EXPECT_EQ(period.take_owed(at(2500ms)), 1);
  EXPECT_EQ(period.take_owed(at(9000ms)), 0);
  EXPECT_EQ(period.due(), std::nullopt);
}

TEST(QuietPeriod, AnEventOnceTheBurstFellDueStartsAnother) {
  QuietPeriod period;
  period.signal(at(0ms));
  period.signal(at(1500ms));
  EXPECT_EQ(period.take_owed(at(1600ms)), 1);
  EXPECT_EQ(period.take_owed(at(2999ms)), 0);
  EXPECT_EQ(period.take_owed(at(3000ms)), 1);
}

class DebouncerOnAManualClock : public ::testing::Test {
 protected:
  util::ManualClock clock;
  util::Timers timers{clock};
  Recorder<int> announced;
  std::optional<Debouncer> debouncer{std::in_place, timers, [this] { announced.add(1); }};

  // Whatever was announced by the end of the debouncer's life.
  std::size_t announcements_in_all() {
    debouncer.reset();
    return announced.size();
  }
};

TEST_F(DebouncerOnAManualClock, AnnouncesOnceAtTheLastEventPlusTheQuietPeriod) {
  debouncer->signal();
  clock.advance(1000ms);
  debouncer->signal();
  clock.advance(1499ms);
  EXPECT_EQ(announced.size(), 0u);
  clock.advance(1ms);
  ASSERT_TRUE(announced.wait_for_size(1));
  clock.advance(10s);
  EXPECT_EQ(announcements_in_all(), 1u);
}

TEST_F(DebouncerOnAManualClock, EventsEverySecondForTenSecondsGiveOne) {
  for (int second = 0; second <= 10; ++second) {
    debouncer->signal();
    clock.advance(1s);
  }
  EXPECT_EQ(announced.size(), 0u);
  clock.advance(500ms);
  ASSERT_TRUE(announced.wait_for_size(1));
  EXPECT_EQ(announcements_in_all(), 1u);
}

TEST_F(DebouncerOnAManualClock, BurstsApartGiveOneEach) {
  debouncer->signal();
  clock.advance(1500ms);
  ASSERT_TRUE(announced.wait_for_size(1));
  debouncer->signal();
  clock.advance(1500ms);
  ASSERT_TRUE(announced.wait_for_size(2));
  EXPECT_EQ(announcements_in_all(), 2u);
}

// The clock never reaches the end of the quiet period: dropping must wake the
// sleeping thread rather than wait for it, and announce nothing.
TEST_F(DebouncerOnAManualClock, DroppingItDuringTheQuietAnnouncesNothing) {
  debouncer->signal();
  clock.advance(1000ms);
  debouncer.reset();
  clock.advance(10s);
  EXPECT_EQ(announced.size(), 0u);
}

// A large project: every document's quiet period is kept by the one timers'
// thread, and each document is announced on its own.
TEST(DebouncersSharingTimers, ThreeHundredDocumentsAreEachAnnouncedOnce) {
  util::ManualClock clock;
  util::Timers timers{clock};
  Recorder<int> announced;
  std::vector<std::unique_ptr<Debouncer>> debouncers;
  for (int i = 0; i < 300; ++i)
    debouncers.push_back(std::make_unique<Debouncer>(timers, [&announced, i] { announced.add(i); }));
  for (int round = 0; round < 3; ++round) {
    for (auto& d : debouncers) d->signal();
    clock.advance(500ms);
  }
  EXPECT_EQ(announced.size(), 0u);
  clock.advance(1000ms);
  ASSERT_TRUE(announced.wait_for_size(300));
  auto all = announced.items();
  std::ranges::sort(all);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(all[i], i);
  debouncers.clear();
  EXPECT_EQ(announced.size(), 300u);
}

}  // namespace
}  // namespace qb::source
