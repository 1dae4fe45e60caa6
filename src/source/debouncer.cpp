// The quiet period and the thread that keeps it.

#include "source/debouncer.h"

#include <utility>

namespace qb::source {

void QuietPeriod::signal(util::SteadyTime at) {
  if (due_ && at >= *due_) ++owed_;
  due_ = at + QUIET_PERIOD;
}

int QuietPeriod::take_owed(util::SteadyTime now) {
  if (due_ && now >= *due_) {
    ++owed_;
    due_.reset();
  }
  return std::exchange(owed_, 0);
}

struct Debouncer::State : util::StoppableThread::Shared {
  State(util::Clock& clock, std::function<void()> announce) : Shared(clock), announce(std::move(announce)) {}
  std::function<void()> announce;
  QuietPeriod period;

  void run() {
    std::unique_lock held(lock);
    while (!stopped) {
      if (int owed = period.take_owed(clock.now()); owed > 0) {
        held.unlock();
        for (; owed > 0; --owed) announce();
        held.lock();
      } else if (std::optional<util::SteadyTime> due = period.due()) {
        sleep_until(held, *due);
      } else {
        wake.wait(held, [this] { return stopped || period.due(); });
      }
    }
  }
};

Debouncer::Debouncer(util::Clock& clock, std::function<void()> announce)
    : state_(std::make_shared<State>(clock, std::move(announce))),
      thread_(state_, [state = state_] { state->run(); }) {}

void Debouncer::signal() {
  {
    std::lock_guard guard(state_->lock);
    if (state_->stopped) return;
    state_->period.signal(state_->clock.now());
  }
  state_->wake.notify_all();
}

}  // namespace qb::source
