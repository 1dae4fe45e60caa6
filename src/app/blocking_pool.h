#pragma once
// A pool of worker threads that grows on demand: sign-ins, notifications and
// editor commands can hold a worker for minutes, and a fast command must
// still find one free. Idle workers end after a while.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qb::app {

class BlockingPool {
 public:
  explicit BlockingPool(std::chrono::milliseconds idle_limit = std::chrono::seconds(30));
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;
  // Waits for the work already posted, then ends every worker.
  ~BlockingPool();

  void post(std::function<void()> work);

 private:
  void work_loop();

  const std::chrono::milliseconds idle_limit_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  std::size_t idle_ = 0;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> finished_;  // ended workers waiting to be joined
  std::vector<std::thread> workers_;
};

}  // namespace qb::app
