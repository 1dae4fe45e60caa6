// The timers' thread: the earliest piece of work first, sleeping until it is due.

#include "util/timers.h"

#include <thread>

namespace qb::util {

// Every waiting piece of work has one entry in `due` and one in `work`; both change together under
// `lock`, so an id at the front of `due` is found in `work`.
struct Timers::State : StoppableThread::Shared {
  explicit State(Clock& clock) : Shared(clock) {}
  std::multimap<SteadyTime, Id> due;
  // Each entry keeps its iterator into `due`, so cancel erases exactly its own entry even when
  // several timers share a moment.
  std::map<Id, std::pair<std::multimap<SteadyTime, Id>::iterator, std::function<void()>>> work;
  Id next_id = 1;
  Id running = 0;
  std::thread::id thread;

  void run() {
    std::unique_lock held(lock);
    thread = std::this_thread::get_id();
    while (!stopped) {
      if (due.empty()) {
        wake.wait(held);
        continue;
      }
      const auto [when, id] = *due.begin();
      if (clock.now() < when) {
        // A new timer may be earlier than this one, so after a wake-up the loop picks the front
        // entry again.
        clock.wait_until(held, wake, when);
        continue;
      }
      due.erase(due.begin());
      auto found = work.find(id);
      // The job leaves both maps before the lock is released, so it may call `at` or `cancel`
      // itself without a deadlock.
      auto job = std::move(found->second.second);
      work.erase(found);
      running = id;
      held.unlock();
      job();
      held.lock();
      running = 0;
      wake.notify_all();
    }
  }
};

Timers::Timers(Clock& clock)
    : clock_(clock), state_(std::make_shared<State>(clock)), thread_(state_, [state = state_] { state->run(); }) {}

Timers::~Timers() = default;

Timers::Id Timers::at(SteadyTime when, std::function<void()> job) {
  Id id = 0;
  {
    std::lock_guard held(state_->lock);
    id = state_->next_id++;
    auto slot = state_->due.emplace(when, id);
    state_->work.emplace(id, std::pair{slot, std::move(job)});
  }
  state_->wake.notify_all();
  return id;
}

void Timers::cancel(Id id) {
  std::unique_lock held(state_->lock);
  if (auto found = state_->work.find(id); found != state_->work.end()) {
    state_->due.erase(found->second.first);
    state_->work.erase(found);
  }
  // A job cancelling itself would otherwise wait here for its own end.
  if (std::this_thread::get_id() == state_->thread) return;
  state_->wake.wait(held, [&] { return state_->running != id || state_->stopped; });
}

Timers& real_timers() {
  static Timers timers(real_clock());
  return timers;
}

}  // namespace qb::util
