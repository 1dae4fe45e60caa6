#pragma once
// The panel's alarms: the list it sends with set_alarms, and the alarms
// thread that takes each alarm out when its time has come and hands its name
// back to the page as an `alarm` event. The names mean nothing here.

#include "app/app_state.h"
#include "app/dispatcher.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

namespace qb::app {

class App;

// The longest the alarms thread sleeps, so an alarm fires at most this late
// (a new list does not wake it), and the shortest, so it never spins.
inline constexpr std::chrono::milliseconds kAlarmsIdleSleep{5000};
inline constexpr std::chrono::milliseconds kAlarmsShortestSleep{100};

// Milliseconds since the epoch; negative when the clock reads before it.
using WallClock = std::function<std::int64_t()>;
// Sleeps for the time given; answers false to end the thread (tests only).
using Sleeper = std::function<bool(std::chrono::milliseconds)>;

WallClock system_wall_clock();

// The page's list as read: the alarms, and why each entry left out was.
struct ReadAlarms {
  std::vector<Alarm> alarms;
  std::vector<std::string> skipped;  // "alarm <index>: <why>"
};

// Reads the page's list: each alarm an object {name: text, when: whole number
// >= 0} (other keys ignored) or a pair [name, when]. A bad entry (from stored
// data the page could not read) is left out, so it never keeps the others
// from being set; only a value that is no list at all is refused.
std::expected<ReadAlarms, std::string> read_alarms(const nlohmann::json& list);

// "alarms set: <name> in <seconds>s, ..." for the list at `now_ms`.
std::string alarms_set_line(const std::vector<Alarm>& alarms, std::int64_t now_ms);

// Takes the alarms due at `now_ms` out of `list` (the pending ones keep their
// order) and answers their names in list order.
std::vector<std::string> due_alarms(std::vector<Alarm>& list, std::uint64_t now_ms);

// One pass of the alarms thread at `now_ms`: takes the due alarms out, logs
// and emits each, and answers how long to sleep before the next pass.
std::chrono::milliseconds alarms_pass(App& app, std::int64_t now_ms);

// Runs passes until the sleeper says stop; the program's sleeper never does.
void alarms_loop(App& app, const WallClock& clock, const Sleeper& sleep);

// Starts the alarms thread for the life of the process (set-up calls it once).
void run_alarms(App& app);

Reply cmd_set_alarms(App& app, const Args& args);

}  // namespace qb::app
