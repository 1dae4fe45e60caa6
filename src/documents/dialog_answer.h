#pragma once
// Waiting on a worker for a native dialog, which the shell answers on the
// main thread through a callback. Never call this on the main thread.

#include <functional>
#include <future>
#include <memory>

namespace qb::documents {

// Shows the dialog with a callback and waits for its answer. A dialog that
// goes away without answering (its callback dropped) counts as `unanswered`.
template <typename Answer>
Answer wait_for_dialog(const std::function<void(std::function<void(Answer)>)>& show, Answer unanswered) {
  auto promise = std::make_shared<std::promise<Answer>>();
  auto answer = promise->get_future();
  show([promise = std::move(promise)](Answer given) {
    try {
      promise->set_value(std::move(given));
    } catch (const std::future_error&) {
      // A second answer to the same dialog changes nothing.
    }
  });
  try {
    return answer.get();
  } catch (const std::future_error&) {
    return unanswered;
  }
}

}  // namespace qb::documents
