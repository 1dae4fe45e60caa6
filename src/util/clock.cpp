// The real and the manual clock.

#include "util/clock.h"

#include <algorithm>

namespace qb::util {
namespace {

class RealClock final : public Clock {
 public:
  SteadyTime now() const override { return std::chrono::steady_clock::now(); }
  void wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wake, SteadyTime deadline) override {
    wake.wait_until(lock, deadline);
  }
};

// The sleeper's own lock and the clock's lock, released together as the
// sleeper goes to sleep: advance() holds the clock's lock while it notifies,
// so a sleeper that has seen the old time is already waiting when the new
// time is announced.
struct BothLocks {
  std::unique_lock<std::mutex>& sleeper;
  std::unique_lock<std::mutex>& clock;
  void lock() {
    sleeper.lock();
    clock.lock();
  }
  void unlock() {
    clock.unlock();
    sleeper.unlock();
  }
};

}  // namespace

Clock& real_clock() {
  static RealClock clock;
  return clock;
}

SteadyTime ManualClock::now() const {
  std::lock_guard guard(lock_);
  return now_;
}

void ManualClock::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wake,
                             SteadyTime deadline) {
  std::unique_lock own(lock_);
  if (now_ >= deadline) return;
  sleeping_.push_back(&wake);
  BothLocks both{lock, own};
  wake.wait(both);
  sleeping_.erase(std::ranges::find(sleeping_, &wake));
}

void ManualClock::advance(std::chrono::steady_clock::duration by) {
  std::lock_guard guard(lock_);
  now_ += by;
  for (std::condition_variable_any* wake : sleeping_) wake->notify_all();
}

}  // namespace qb::util
