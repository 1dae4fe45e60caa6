// Starting and stopping the program's sleeping threads.

#include "util/stoppable_thread.h"

#include "util/spawn_thread.h"

namespace qb::util {

StoppableThread::StoppableThread(std::shared_ptr<Shared> shared, std::function<void()> body)
    : shared_(std::move(shared)) {
  // The thread holds the shared state itself, so it may outlive its owner.
  thread_ = spawn_thread([keep = shared_, body = std::move(body)] { body(); });
}

StoppableThread::~StoppableThread() {
  {
    std::lock_guard guard(shared_->lock);
    shared_->stopped = true;
  }
  shared_->wake.notify_all();
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

}  // namespace qb::util
