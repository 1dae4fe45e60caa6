#pragma once
// Turns a document's file events into announcements: a burst of events is
// announced once, when the document has been quiet for QUIET_PERIOD.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "util/clock.h"
#include "util/timers.h"

namespace qb::source {

inline constexpr std::chrono::milliseconds QUIET_PERIOD{1500};

// The quiet-period rule on the times of the events alone: each burst owes one
// announcement, due QUIET_PERIOD after its last event. An event at or after
// the moment a burst fell due starts a new burst.
class QuietPeriod {
 public:
  void signal(util::SteadyTime at);
  // When the burst in progress falls due; none when there is none.
  std::optional<util::SteadyTime> due() const { return due_; }
  // The announcements owed by `now`, each answered once.
  int take_owed(util::SteadyTime now);

 private:
  std::optional<util::SteadyTime> due_;
  int owed_ = 0;
};

// Runs the quiet-period rule on the shared timers' thread, calling `announce`
// there. Dropping it abandons a quiet period in progress without an
// announcement, and no announcement comes after the drop returns.
class Debouncer {
 public:
  Debouncer(util::Timers& timers, std::function<void()> announce);
  Debouncer(const Debouncer&) = delete;
  Debouncer& operator=(const Debouncer&) = delete;
  ~Debouncer();

  // One file event, now. Any thread.
  void signal();

 private:
  struct State;
  util::Timers& timers_;
  std::shared_ptr<State> state_;
};

}  // namespace qb::source
