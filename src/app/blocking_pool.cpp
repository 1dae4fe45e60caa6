// Workers are started when nobody is idle, and end after idling too long.
#include "app/blocking_pool.h"

#include <algorithm>

namespace qb::app {

// Runs posted work on threads that share one queue, with lock_ guarding all the changing state.
// post starts a worker or wakes an idle one; a worker drains the queue, waits, and ends after the
// idle limit or on stopping. An ended worker leaves its handle in finished_, for a later post or
// the destructor to join.
BlockingPool::BlockingPool(std::chrono::milliseconds idle_limit) : idle_limit_(idle_limit) {}

BlockingPool::~BlockingPool() {
  std::vector<std::thread> all;
  {
    std::unique_lock hold(lock_);
    stopping_ = true;
    changed_.notify_all();
    // Waiting releases the lock, so workers can empty the queue first; they look at stopping_ only
    // once it is empty.
    changed_.wait(hold, [this] { return running_ == 0; });
    all.swap(workers_);
    for (auto& t : finished_) all.push_back(std::move(t));
    finished_.clear();
  }
  for (auto& t : all)
    if (t.joinable()) t.join();
}

void BlockingPool::post(std::function<void()> work) {
  std::vector<std::thread> to_join;
  {
    std::lock_guard hold(lock_);
    queue_.push_back(std::move(work));
    to_join.swap(finished_);
    // Woken workers count as idle until they run again, hence the comparison with the queue's
    // length: with one idle worker, a second quick post sees 1 < 2 and starts another.
    if (idle_ < queue_.size()) {
      ++running_;
      // The new thread needs lock_ to begin, so its handle is stored before it can search for it.
      workers_.emplace_back([this] { work_loop(); });
    } else {
      changed_.notify_one();
    }
  }
  for (auto& t : to_join)
    if (t.joinable()) t.join();
}

void BlockingPool::work_loop() {
  std::unique_lock hold(lock_);
  for (;;) {
    if (!queue_.empty()) {
      auto work = std::move(queue_.front());
      queue_.pop_front();
      // Work runs unlocked, so it may itself post.
      hold.unlock();
      work();
      hold.lock();
      continue;
    }
    if (stopping_) break;
    ++idle_;
    const bool woken = changed_.wait_for(hold, idle_limit_, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (!woken) break;
  }
  // Hand this thread to whoever joins next; it never joins itself.
  const auto me = std::find_if(workers_.begin(), workers_.end(),
                               [](const std::thread& t) { return t.get_id() == std::this_thread::get_id(); });
  if (me != workers_.end()) {
    finished_.push_back(std::move(*me));
    workers_.erase(me);
  }
  --running_;
  // The destructor waits on this same condition for running_ to reach zero.
  changed_.notify_all();
}

}  // namespace qb::app
