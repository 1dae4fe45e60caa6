#pragma once
// Waiting for a condition that nothing announces (another process's state):
// asked again every few milliseconds, with a generous limit.

#include <chrono>
#include <thread>

namespace qb::testing {

template <typename Condition>
bool eventually(Condition holds, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace qb::testing
