#pragma once
// The program's sense of time for delays: what time it is, and how a thread
// sleeps until a moment comes or it is woken. The real clock follows the
// system's steady clock; the manual clock stands still until a test moves it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace qb::util {

using SteadyTime = std::chrono::steady_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;

  virtual SteadyTime now() const = 0;

  // Sleeps on `wake` (with `lock` held, as for a condition variable) until it
  // is notified or `deadline` has come. May return early, so callers check
  // their own condition and the time again.
  virtual void wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wake,
                          SteadyTime deadline) = 0;

  // Sleeps until `done()` holds or `deadline` has come; answers done().
  template <typename Done>
  bool sleep_until(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wake, SteadyTime deadline,
                   Done done) {
    while (!done()) {
      if (now() >= deadline) return false;
      wait_until(lock, wake, deadline);
    }
    return true;
  }
};

// The system's steady clock, shared by the whole program.
Clock& real_clock();

// A clock that moves only when advanced; sleepers whose moment has come wake then.
class ManualClock final : public Clock {
 public:
  SteadyTime now() const override;
  void wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wake, SteadyTime deadline) override;

  void advance(std::chrono::steady_clock::duration by);

 private:
  mutable std::mutex lock_;
  SteadyTime now_{};
  std::vector<std::condition_variable_any*> sleeping_;
};

}  // namespace qb::util
