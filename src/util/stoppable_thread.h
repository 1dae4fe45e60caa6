#pragma once
// A long-lived thread that sleeps on an injected clock and that its owner
// stops: stopping wakes it at once, so dropping the owner waits only for work
// the thread is already doing, never for a sleep to run out.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "util/clock.h"

namespace qb::util {

class StoppableThread {
 public:
  // What the thread and its owner share. Owners keep their own state in a
  // type made from this one, under the same lock.
  struct Shared {
    explicit Shared(Clock& clock) : clock(clock) {}
    Clock& clock;
    std::mutex lock;
    std::condition_variable_any wake;
    bool stopped = false;

    // Sleeps (lock held) until `deadline`; answers false once stopped.
    bool sleep_until(std::unique_lock<std::mutex>& held, SteadyTime deadline) {
      clock.sleep_until(held, wake, deadline, [this] { return stopped; });
      return !stopped;
    }
  };

  // Starts `body` on a thread of its own; `shared` stays alive as long as either side needs it.
  StoppableThread(std::shared_ptr<Shared> shared, std::function<void()> body);
  StoppableThread(const StoppableThread&) = delete;
  StoppableThread& operator=(const StoppableThread&) = delete;
  // Sets the stop flag, wakes the thread and waits for it to end (unless the
  // thread itself is dropping its owner, which it then outlives).
  ~StoppableThread();

 private:
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace qb::util
