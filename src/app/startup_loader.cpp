// Runs once at start-up on its own thread.
#include "app/startup_loader.h"

#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace qb::app {

void start_startup_loader(App& app) {
  try {
    std::thread([&app] { app.state().loaded(documents::Tracker{}); }).detach();
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::exit(101);
  }
}

}  // namespace qb::app
