// The alarm list and the thread that fires it. The thread polls: it wakes at
// least every 5 s, so an alarm is never early and at most about 5 s late.
#include "app/alarms.h"

#include "app/app.h"
#include "app/quoted.h"
#include "util/spawn_thread.h"

#include <algorithm>
#include <thread>

namespace qb::app {
namespace {

// How much of a bad value the log line shows.
constexpr std::size_t kShownValueMax = 80;

// Both accepted shapes end as the same two pointers into `item`, so one set of checks serves them.
// A pair must have exactly two elements: ["tea", 5, 6] is refused for its shape, while an object
// that lacks a key gets past this step and is refused below.
std::expected<Alarm, std::string> read_alarm(const nlohmann::json& item) {
  const nlohmann::json* name = nullptr;
  const nlohmann::json* when = nullptr;
  if (item.is_object()) {
    if (auto it = item.find("name"); it != item.end()) name = &*it;
    if (auto it = item.find("when"); it != item.end()) when = &*it;
  } else if (item.is_array() && item.size() == 2) {
    name = &item[0];
    when = &item[1];
  } else {
    return std::unexpected(std::string("expected {name, when} or [name, when], got ") + item.type_name());
  }
  if (name == nullptr || !name->is_string()) return std::unexpected(std::string("`name` must be a text"));
  if (when == nullptr) return std::unexpected(std::string("`when` is missing"));
  const auto ms = whole_number(*when);
  if (!ms) {
    // ASCII only, so the cut never splits a character.
    std::string got = when->dump(-1, ' ', true);
    // At most 80 characters of the value are kept, so one bad entry with a huge `when` can't flood
    // the log line built from this text.
    if (got.size() > kShownValueMax) got = got.substr(0, kShownValueMax) + "...";
    return std::unexpected("`when` must be a whole number of milliseconds >= 0, got " + got);
  }
  return Alarm{name->get<std::string>(), *ms};
}

}  // namespace

WallClock system_wall_clock() {
  return [] {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
  };
}

// An empty list succeeds with no alarms, which is how the page clears them.
std::expected<ReadAlarms, std::string> read_alarms(const nlohmann::json& list) {
  if (!list.is_array()) return std::unexpected(std::string("expected a list of alarms, got ") + list.type_name());
  ReadAlarms read;
  read.alarms.reserve(list.size());
  for (std::size_t at = 0; at < list.size(); ++at) {
    auto alarm = read_alarm(list[at]);
    if (alarm)
      read.alarms.push_back(std::move(*alarm));
    else
      read.skipped.push_back("alarm " + std::to_string(at) + ": " + alarm.error());
  }
  return read;
}

std::string alarms_set_line(const std::vector<Alarm>& alarms, std::int64_t now_ms) {
  std::string line = "alarms set: ";
  for (std::size_t at = 0; at < alarms.size(); ++at) {
    const Alarm& alarm = alarms[at];
    // Stays 0 for an alarm already due; the comparison below comes before the unsigned
    // subtraction, which would otherwise wrap to a huge number. Seconds round down: `when` 5999 at
    // 1000 gives 4999 / 1000 = 4. A clock before the epoch counts from 0.
    std::uint64_t seconds = 0;
    if (now_ms < 0) {
      seconds = alarm.when / 1000;
    } else if (const auto now = static_cast<std::uint64_t>(now_ms); alarm.when > now) {
      seconds = (alarm.when - now) / 1000;
    }
    if (at > 0) line += ", ";
    line += controls_escaped(alarm.name) + " in " + std::to_string(seconds) + "s";
  }
  return line;
}

std::vector<std::string> due_alarms(std::vector<Alarm>& list, std::uint64_t now_ms) {
  std::vector<std::string> due;
  std::vector<Alarm> pending;
  for (Alarm& alarm : list) {
    // An alarm set for exactly `now_ms` is due, so whatever stays in the list lies strictly later.
    // alarms_pass relies on that when it subtracts.
    if (alarm.when <= now_ms)
      due.push_back(std::move(alarm.name));
    else
      pending.push_back(std::move(alarm));
  }
  list = std::move(pending);
  return due;
}

std::chrono::milliseconds alarms_pass(App& app, std::int64_t now_ms) {
  const std::uint64_t now = now_ms < 0 ? 0 : static_cast<std::uint64_t>(now_ms);
  std::vector<std::string> due;
  std::optional<std::uint64_t> shortest;
  {
    auto& alarms = app.state().alarms;
    std::lock_guard guard(alarms.lock);
    // Taking the due alarms out under the same lock that cmd_set_alarms stores with means each
    // stored alarm is handed out once.
    due = due_alarms(alarms.value, now);
    for (const Alarm& alarm : alarms.value)
      if (!shortest || alarm.when - now < *shortest) shortest = alarm.when - now;
  }
  // Logged and emitted after unlocking, so a slow log never holds up set_alarms.
  for (const std::string& name : due) {
    app.log("alarm due: " + controls_escaped(name));
    app.emit("alarm", name);
  }
  if (!shortest) return kAlarmsIdleSleep;
  // Capped while still unsigned: a `when` near the top of 64 bits would turn negative as
  // milliseconds and make the wait the shortest one. A gap of 40 ms sleeps 100, 2300 sleeps 2300
  // and 60000 sleeps 5000.
  const auto capped = std::min<std::uint64_t>(*shortest, kAlarmsIdleSleep.count());
  return std::max(kAlarmsShortestSleep, std::chrono::milliseconds(capped));
}

void alarms_loop(App& app, const WallClock& clock, const Sleeper& sleep) {
  // The clock is read again for each pass, so a changed system time counts from the next pass on.
  while (sleep(alarms_pass(app, clock()))) {
  }
}

void run_alarms(App& app) {
  // The detached thread keeps a reference to `app` and is never joined, so `app` has to outlive
  // it.
  util::spawn_thread([&app] {
    alarms_loop(app, system_wall_clock(), [](std::chrono::milliseconds wait) {
      std::this_thread::sleep_for(wait);
      return true;
    });
  }).detach();
}

Reply cmd_set_alarms(App& app, const Args& args) {
  QB_TRY_ARG(list, args.list("alarms"));
  auto read = read_alarms(list);
  if (!read) return args.invalid("alarms", read.error());
  for (const auto& why : read->skipped) app.log("alarms: left out " + why);
  // Logged before the list is moved into the state below, which leaves `read->alarms` unusable.
  app.log(alarms_set_line(read->alarms, system_wall_clock()()));
  auto& stored = app.state().alarms;
  std::lock_guard guard(stored.lock);
  // The new list replaces the old one whole; nothing is merged. An alarm whose time has already
  // passed is stored too and fires on the next pass.
  stored.value = std::move(read->alarms);
  return nullptr;
}

}  // namespace qb::app
