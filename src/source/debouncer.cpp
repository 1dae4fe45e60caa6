// The quiet period and the thread that keeps it.

#include "source/debouncer.h"

#include <condition_variable>
#include <mutex>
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

struct Debouncer::State {
  std::function<void()> announce;
  std::mutex lock;
  std::condition_variable done;
  QuietPeriod period;
  std::optional<util::Timers::Id> timer;
  bool firing = false;
  bool stopped = false;

  // Arms the timer for the burst in progress unless it is armed already (lock held).
  static void arm(const std::shared_ptr<State>& state, util::Timers& timers) {
    if (state->timer || state->stopped) return;
    if (std::optional<util::SteadyTime> due = state->period.due())
      state->timer = timers.at(*due, [weak = std::weak_ptr(state), &timers] {
        if (auto alive = weak.lock()) fire(alive, timers);
      });
  }

  static void fire(const std::shared_ptr<State>& state, util::Timers& timers) {
    std::unique_lock held(state->lock);
    state->timer.reset();
    if (state->stopped) return;
    int owed = state->period.take_owed(timers.clock().now());
    arm(state, timers);  // a later event moved the end of the quiet period on
    state->firing = true;
    for (; owed > 0 && !state->stopped; --owed) {
      held.unlock();
      state->announce();
      held.lock();
    }
    state->firing = false;
    state->done.notify_all();
  }
};

Debouncer::Debouncer(util::Timers& timers, std::function<void()> announce)
    : timers_(timers), state_(std::make_shared<State>()) {
  state_->announce = std::move(announce);
}

Debouncer::~Debouncer() {
  std::optional<util::Timers::Id> timer;
  {
    std::unique_lock held(state_->lock);
    state_->stopped = true;
    timer = state_->timer;
    state_->done.wait(held, [this] { return !state_->firing; });
  }
  if (timer) timers_.cancel(*timer);
}

void Debouncer::signal() {
  std::lock_guard held(state_->lock);
  if (state_->stopped) return;
  state_->period.signal(timers_.clock().now());
  State::arm(state_, timers_);
}

}  // namespace qb::source
