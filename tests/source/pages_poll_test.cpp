// The Pages poll on a manual clock: a report every 5 s while Pages runs, none
// while Pages is not running or the document is being read, none once dropped.

#include "source/pages_poll.h"

#include <gtest/gtest.h>

#include <atomic>

#include "source/pages.h"
#include "support/recorder.h"

namespace qb::source {
namespace {

using namespace std::chrono_literals;
using testing::Recorder;

class PagesPollOnAManualClock : public ::testing::Test {
 protected:
  const std::filesystem::path document = "/u/Chapter 1.pages";
  util::ManualClock clock;
  std::atomic<bool> pages_running = true;
  Recorder<int> asked;  // each time the poll asked whether Pages runs
  Recorder<int> reported;
  std::optional<PagesPoll> poll{std::in_place, clock, document,
                                [this] {
                                  const bool answer = pages_running.load();
                                  asked.add(1);
                                  return answer;
                                },
                                [this] { reported.add(1); }};

  // One poll period; answers once the poll has asked Pages that many times in
  // all. The poll that asked before has finished by then, report and all.
  bool next_poll_asks(std::size_t times) {
    clock.advance(PAGES_POLL_EVERY);
    return asked.wait_for_size(times);
  }
};

TEST_F(PagesPollOnAManualClock, ReportsEveryFiveSecondsWhilePagesRuns) {
  clock.advance(4999ms);
  EXPECT_EQ(reported.size(), 0u);
  clock.advance(1ms);
  ASSERT_TRUE(reported.wait_for_size(1));
  clock.advance(5s);
  ASSERT_TRUE(reported.wait_for_size(2));
}

TEST_F(PagesPollOnAManualClock, StopsReportingWhenPagesQuits) {
  ASSERT_TRUE(next_poll_asks(1));
  pages_running = false;
  ASSERT_TRUE(next_poll_asks(2));
  ASSERT_TRUE(next_poll_asks(3));
  poll.reset();
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(PagesPollOnAManualClock, DroppedItAsksAndReportsNothingMore) {
  poll.reset();
  clock.advance(1min);
  EXPECT_EQ(asked.size(), 0u);
  EXPECT_EQ(reported.size(), 0u);
}

// Reading a Pages document asks Pages itself; meanwhile the poll asks nothing.
TEST(PagesPollDue, NotWhileTheDocumentIsBeingRead) {
  const std::filesystem::path document = "/u/Chapter 1.pages";
  int asked = 0;
  auto running = [&] {
    ++asked;
    return true;
  };
  {
    PagesRead reading(document);
    EXPECT_FALSE(pages_poll_due(document, running));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(pages_poll_due("/u/Chapter 2.pages", running));
  }
  EXPECT_TRUE(pages_poll_due(document, running));
  EXPECT_FALSE(pages_poll_due(document, [] { return false; }));
}

}  // namespace
}  // namespace qb::source
