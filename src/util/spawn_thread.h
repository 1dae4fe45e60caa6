#pragma once
// Starting a long-lived thread of the program. A thread that cannot be
// started ends the process: the program cannot keep its promises without it.

#include <functional>
#include <thread>

namespace qb::util {

std::thread spawn_thread(std::function<void()> work);

}  // namespace qb::util
