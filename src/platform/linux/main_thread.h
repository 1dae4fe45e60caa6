#pragma once
// Reaching GTK from other threads: work is carried to the main thread, where
// the toolkit lives. On the main thread it runs at once.

#include <functional>
#include <future>
#include <type_traits>

namespace qb::platform::gtk {

// Marks the calling thread as the main thread; called once before the loop.
void mark_main_thread();
bool on_main_thread();

// Runs the work on the main thread later (or now, when already there).
void run_on_main(std::function<void()> work);

// Runs the work on the main thread and waits for its result.
template <typename F>
auto call_on_main(F work) -> std::invoke_result_t<F> {
  using Result = std::invoke_result_t<F>;
  if (on_main_thread()) return work();
  std::promise<Result> done;
  auto result = done.get_future();
  run_on_main([&] {
    if constexpr (std::is_void_v<Result>) {
      work();
      done.set_value();
    } else {
      done.set_value(work());
    }
  });
  return result.get();
}

}  // namespace qb::platform::gtk
