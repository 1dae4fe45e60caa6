// The Pages poll thread.

#include "source/pages_poll.h"

#include "source/pages.h"

namespace qb::source {

namespace fs = std::filesystem;

bool pages_poll_due(const fs::path& path, const std::function<bool()>& pages_running) {
  // A read asks Pages itself; asking again meanwhile would only report the
  // document the read is about to count.
  if (PAGES_READING.contains(path)) return false;
  return pages_running();
}

struct PagesPoll::State : util::StoppableThread::Shared {
  State(util::Clock& clock, fs::path path, std::function<bool()> pages_running, std::function<void()> announce)
      : Shared(clock),
        path(std::move(path)),
        pages_running(std::move(pages_running)),
        announce(std::move(announce)),
        next(clock.now() + PAGES_POLL_EVERY) {}
  const fs::path path;
  const std::function<bool()> pages_running;
  const std::function<void()> announce;
  util::SteadyTime next;

  void run() {
    std::unique_lock held(lock);
    while (sleep_until(held, next)) {
      // The polls keep their rhythm, but a poll that comes late (the machine
      // slept) is not made up for.
      next += PAGES_POLL_EVERY;
      if (const util::SteadyTime now = clock.now(); next <= now) next = now + PAGES_POLL_EVERY;
      held.unlock();
      if (pages_poll_due(path, pages_running)) announce();
      held.lock();
    }
  }
};

PagesPoll::PagesPoll(util::Clock& clock, fs::path path, std::function<bool()> pages_running,
                     std::function<void()> announce)
    : state_(std::make_shared<State>(clock, std::move(path), std::move(pages_running), std::move(announce))),
      thread_(state_, [state = state_] { state->run(); }) {}

}  // namespace qb::source
