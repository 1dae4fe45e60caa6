// Starting threads, fatally when the system refuses.

#include "util/spawn_thread.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace qb::util {

std::thread spawn_thread(std::function<void()> work) {
  try {
    return std::thread(std::move(work));
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::exit(101);
  }
}

}  // namespace qb::util
