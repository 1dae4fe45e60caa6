#pragma once
// What other threads report to a test, kept in order, and waiting (with a
// generous limit, never a fixed sleep) until it shows what the test expects.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace qb::testing {

template <typename T>
class Recorder {
 public:
  void add(T item) {
    {
      std::lock_guard guard(lock_);
      items_.push_back(std::move(item));
    }
    added_.notify_all();
  }

  std::vector<T> items() const {
    std::lock_guard guard(lock_);
    return items_;
  }

  std::size_t size() const {
    std::lock_guard guard(lock_);
    return items_.size();
  }

  // Waits until `done` holds for what was recorded; false when it still does not after `limit`.
  bool wait_until(const std::function<bool(const std::vector<T>&)>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    std::unique_lock held(lock_);
    return added_.wait_for(held, limit, [&] { return done(items_); });
  }

  bool wait_for_size(std::size_t count) const {
    return wait_until([count](const std::vector<T>& items) { return items.size() >= count; });
  }

  bool wait_for(const T& item) const {
    return wait_until(
        [&](const std::vector<T>& items) { return std::find(items.begin(), items.end(), item) != items.end(); });
  }

 private:
  mutable std::mutex lock_;
  mutable std::condition_variable added_;
  std::vector<T> items_;
};

}  // namespace qb::testing
