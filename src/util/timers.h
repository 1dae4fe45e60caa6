#pragma once
// One thread for many timers: each piece of work runs on that thread once its
// moment has come on the injected clock. A large project's documents all
// share it, rather than each keeping a sleeping thread of its own.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "util/clock.h"
#include "util/stoppable_thread.h"

namespace qb::util {

class Timers {
 public:
  using Id = std::uint64_t;

  explicit Timers(Clock& clock);
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;
  // Stops the thread; work not yet due never runs.
  ~Timers();

  Clock& clock() const { return clock_; }

  // Runs `work` on the timers' thread at `when` (at once when it has passed).
  Id at(SteadyTime when, std::function<void()> work);

  // Once this returns, the work neither runs nor will run, unless it is
  // called from the timers' thread (from a piece of work itself).
  void cancel(Id id);

 private:
  struct State;
  Clock& clock_;
  std::shared_ptr<State> state_;
  StoppableThread thread_;
};

// The process's timers on the real clock.
Timers& real_timers();

}  // namespace qb::util
