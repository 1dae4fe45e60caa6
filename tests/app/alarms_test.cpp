/*
 * Checks how a list of named alarms is read, stored, logged and fired. Some tests call the helpers
 * that parse a list or word its log line, others send the set_alarms command through a TestApp,
 * and the rest run the pass that fires due alarms, or the loop around it. `store` and `stored`
 * reach the shared list directly, under its lock, and a fired alarm shows up as an "alarm" event
 * of the shell. The passes and the loop take their time from the test, so seconds and hours go by
 * without waiting.
 */
#include "app/alarms.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <limits>

namespace qb::app {
namespace {

using namespace std::chrono_literals;
using testing::read_file;
using testing::TestApp;

constexpr std::int64_t kNow = 1'780'000'000'000;  // a spring morning in 2026

// The payload must be the bare name: get<std::string>() throws on any other JSON type, which fails
// the test.
std::vector<std::string> alarm_events(TestApp& t) {
  std::vector<std::string> names;
  for (const auto& event : t.shell.events())
    if (event.name == "alarm") names.push_back(event.payload.get<std::string>());
  return names;
}

// Goes past the command's parsing, so a test can start from any list, with past times and
// duplicates in it.
void store(TestApp& t, std::vector<Alarm> alarms) {
  std::lock_guard guard(t.app.state().alarms.lock);
  t.app.state().alarms.value = std::move(alarms);
}

// Answers a copy, so the comparison runs after the lock is released.
std::vector<Alarm> stored(TestApp& t) {
  std::lock_guard guard(t.app.state().alarms.lock);
  return t.app.state().alarms.value;
}

std::string log_of(TestApp& t) { return read_file(t.dir / "quillbrook.log"); }

TEST(Alarms, SetLineGivesWholeSecondsLeftAndZeroForThePast) {
  struct Case {
    std::vector<Alarm> alarms;
    std::int64_t now;
    std::string line;
  };
  // Seconds are rounded down (1999 ms is 1s), and the line keeps the order of the list rather than
  // sorting by time.
  const std::vector<Case> cases = {
      {{}, kNow, "alarms set: "},
      {{{"reminder|a", kNow + 1999}}, kNow, "alarms set: reminder|a in 1s"},
      {{{"reminder|a", kNow + 3'600'000}, {"sprint|5", kNow - 1}, {"ms|m|r", kNow}},
       kNow,
       "alarms set: reminder|a in 3600s, sprint|5 in 0s, ms|m|r in 0s"},
      // A clock before the epoch shows the time itself.
      {{{"reminder|a", 5'500}}, -20, "alarms set: reminder|a in 5s"},
      // Names come from stored data: they never break the log line.
      {{{"reminder|x\nalarm due: forged\x01", kNow}}, kNow, "alarms set: reminder|x\\nalarm due: forged\\u{1} in 0s"},
  };
  for (const auto& c : cases) EXPECT_EQ(alarms_set_line(c.alarms, c.now), c.line);
}

TEST(Alarms, ListsAreReadAsObjectsOrPairs) {
  // Above the largest signed 64-bit number, so the test fails if a time is squeezed through
  // std::int64_t on the way.
  const auto big = std::numeric_limits<std::uint64_t>::max();
  // Both shapes may stand in one list. Key order does not matter, an extra key is passed over, and
  // a float is accepted when it is whole: 1e3 is read as 1000.
  const nlohmann::json list = {
      {{"name", "reminder|a"}, {"when", 1000}, {"extra", true}},
      {"ms|m|r", 2000},
      {{"when", 1e3}, {"name", "whole float"}},
      {{"name", "far"}, {"when", big}},
  };
  const auto read = read_alarms(list);
  ASSERT_TRUE(read.has_value()) << read.error();
  EXPECT_EQ(read->alarms,
            (std::vector<Alarm>{{"reminder|a", 1000}, {"ms|m|r", 2000}, {"whole float", 1000}, {"far", big}}));
  EXPECT_TRUE(read->skipped.empty());
}

TEST(Alarms, ABadEntryIsLeftOutAndLoggedAndTheOthersAreSet) {
  const nlohmann::json good = {{"name", "reminder|ok"}, {"when", kNow + 60'000}};
  const nlohmann::json later = {"sprint|1", kNow + 90'000};
  struct Case {
    nlohmann::json bad;
    std::string why;
  };
  // The refused value is quoted as JSON and cut after 80 characters: for the long text that is the
  // opening quote and 79 times "x", followed by "...".
  const std::vector<Case> cases = {
      // A reminder time no clock shows, as the page once sent it.
      {{{"name", "reminder|bad"}, {"when", nullptr}}, "`when` must be a whole number of milliseconds >= 0, got null"},
      {{{"name", "fraction"}, {"when", 1.5}}, "`when` must be a whole number of milliseconds >= 0, got 1.5"},
      {{{"name", "negative"}, {"when", -1}}, "`when` must be a whole number of milliseconds >= 0, got -1"},
      {{{"name", "text time"}, {"when", "1000"}}, "`when` must be a whole number of milliseconds >= 0, got \"1000\""},
      {{{"name", "long"}, {"when", std::string(200, 'x') + "\u00fc"}},
       "`when` must be a whole number of milliseconds >= 0, got \"" + std::string(79, 'x') + "..."},
      {{{"name", "no time"}}, "`when` is missing"},
      {{{"when", 1000}}, "`name` must be a text"},
      {{{"name", 7}, {"when", 1000}}, "`name` must be a text"},
      {{"three", 1000, 2000}, "expected {name, when} or [name, when], got array"},
      {nlohmann::json(nullptr), "expected {name, when} or [name, when], got null"},
  };
  for (const auto& c : cases) {
    TestApp t;
    // The bad entry stands between two good ones, which shows that reading goes on behind it. The
    // command as a whole still succeeds.
    const auto answer = t.call("set_alarms", {{"alarms", {good, c.bad, later}}});
    ASSERT_TRUE(answer.has_value()) << c.bad.dump() << ": " << answer.error();
    EXPECT_EQ(stored(t), (std::vector<Alarm>{{"reminder|ok", kNow + 60'000}, {"sprint|1", kNow + 90'000}}))
        << c.bad.dump();
    // Entries are counted from 0, so the middle one is alarm 1. The newline in the search makes
    // sure nothing follows the reason.
    EXPECT_NE(log_of(t).find("] alarms: left out alarm 1: " + c.why + "\n"), std::string::npos) << log_of(t);
  }
}

TEST(Alarms, AValueThatIsNoListIsRefusedAndKeepsTheOldList) {
  TestApp t;
  ASSERT_TRUE(t.call("set_alarms", {{"alarms", {{{"name", "old"}, {"when", kNow + 60'000}}}}}).has_value());
  const auto log_before = log_of(t);
  EXPECT_FALSE(t.call("set_alarms", {{"alarms", "not a list"}}).has_value());
  EXPECT_EQ(stored(t), (std::vector<Alarm>{{"old", kNow + 60'000}}));
  EXPECT_EQ(log_of(t), log_before) << "a refused list logs nothing";
}

TEST(Alarms, SetReplacesTheListWholeAndAnEmptyListLogsNothingBehindTheColon) {
  TestApp t;
  // One alarm is already due and missing from the new list, the other is given a later time there;
  // neither old entry may survive.
  store(t, {{"left out", kNow}, {"reminder|a", kNow + 1000}});
  // The arrays are spelled out because nlohmann reads a braced list of pairs that start with a
  // text as an object, which would turn this one-entry list into one.
  ASSERT_EQ(
      t.call("set_alarms", {{"alarms", nlohmann::json::array({nlohmann::json::array({"reminder|a", kNow + 90'000})})}})
          .value(),
      nullptr);
  EXPECT_EQ(stored(t), (std::vector<Alarm>{{"reminder|a", kNow + 90'000}}));
  ASSERT_EQ(t.call("set_alarms", {{"alarms", nlohmann::json::array()}}).value(), nullptr);
  EXPECT_TRUE(stored(t).empty());
  EXPECT_TRUE(log_of(t).ends_with("] alarms set: \n")) << log_of(t);
  // This moment is past every time used above, so an alarm still held anywhere would fire now.
  EXPECT_EQ(alarms_pass(t.app, kNow + 100'000), kAlarmsIdleSleep);
  EXPECT_TRUE(alarm_events(t).empty()) << "an alarm left out of a new list never fires";
}

TEST(Alarms, DueAlarmsFireOnceInListOrderAndNeverEarly) {
  TestApp t;
  store(t, {{"later", kNow + 1000},
            {"past", kNow - 5000},
            {"same time 1", kNow},
            {"same time 2", kNow},
            {"twice", kNow},
            {"twice", kNow}});
  // A time equal to now counts as due. Two equal entries are two alarms, and each of them fires.
  alarms_pass(t.app, kNow);
  EXPECT_EQ(alarm_events(t), (std::vector<std::string>{"past", "same time 1", "same time 2", "twice", "twice"}));
  EXPECT_EQ(stored(t), (std::vector<Alarm>{{"later", kNow + 1000}}));

  alarms_pass(t.app, kNow + 999);
  EXPECT_EQ(alarm_events(t).size(), 5u) << "not a millisecond early";
  alarms_pass(t.app, kNow + 1000);
  // Nothing is left for this pass: firing took the alarm off the list, so the count stays at 6.
  alarms_pass(t.app, kNow + 2000);
  EXPECT_EQ(alarm_events(t).back(), "later");
  EXPECT_EQ(alarm_events(t).size(), 6u) << "each alarm fires once";
  EXPECT_NE(log_of(t).find("] alarm due: past\n"), std::string::npos);
  EXPECT_NE(log_of(t).find("] alarm due: later\n"), std::string::npos);
}

TEST(Alarms, SleepIsTheShortestWaitHeldBetween100MsAnd5S) {
  const auto far = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::vector<Alarm> alarms;
    std::chrono::milliseconds sleep;
  };
  // A wait of 50 ms is raised to 100 and an hour is cut to 5000. With two alarms the nearer one
  // counts, though it stands second.
  const std::vector<Case> cases = {
      {{}, 5000ms},
      {{{"soon", kNow + 50}}, 100ms},
      {{{"hour", kNow + 3'600'000}, {"soon", kNow + 2300}}, 2300ms},
      {{{"hour", kNow + 3'600'000}}, 5000ms},
      {{{"due", kNow}}, 5000ms},  // fired in this pass: nothing pending
      {{{"far", far}}, 5000ms},   // an unsigned time far ahead never wraps into the past
  };
  for (const auto& c : cases) {
    TestApp t;
    store(t, c.alarms);
    EXPECT_EQ(alarms_pass(t.app, kNow), c.sleep) << alarms_set_line(c.alarms, kNow);
  }
}

TEST(Alarms, TheThreadWakesAtTheAlarmOnItsOwnClockAndSleeper) {
  TestApp t;
  std::int64_t now = kNow;
  std::vector<std::chrono::milliseconds> sleeps;
  store(t, {{"reminder|a", kNow + 12'000}});
  // The loop makes a pass and then sleeps. 12 seconds are covered as 5, 5 and 2, the next pass
  // fires the alarm, and the fourth sleep is the idle one.
  alarms_loop(
      t.app, [&] { return now; },
      [&](std::chrono::milliseconds wait) {
        sleeps.push_back(wait);
        now += wait.count();
        // The answer tells the loop whether to go on; false, once the alarm has fired, is what
        // ends this test.
        return alarm_events(t).empty();
      });
  EXPECT_EQ(sleeps, (std::vector<std::chrono::milliseconds>{5000ms, 5000ms, 2000ms, 5000ms}));
  EXPECT_EQ(alarm_events(t), (std::vector<std::string>{"reminder|a"}));
}

TEST(Alarms, BeforeTheEpochTheThreadTakesNowAsZero) {
  TestApp t;
  store(t, {{"zero", 0}, {"one", 1}});
  // With now taken as 0, "zero" is due at once and "one" is 1 ms away, which the lower bound
  // raises to 100 ms. Reckoned from -5000, neither would be due.
  EXPECT_EQ(alarms_pass(t.app, -5000), 100ms);
  EXPECT_EQ(alarm_events(t), (std::vector<std::string>{"zero"}));
}

}  // namespace
}  // namespace qb::app
