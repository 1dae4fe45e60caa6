/*
 * Checks that a reader asking for the tracker blocks until loaded() hands over the startup load.
 */
#include "app/app_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace qb::app {
namespace {

TEST(AppState, TrackerWaitsForTheStartupLoad) {
  AppState state("/nonexistent");
  std::atomic<bool> got_it = false;
  std::thread reader([&] {
    auto tracker = state.tracker();
    got_it = true;
  });
  // Gives the reader time to reach tracker() before the still-waiting checks.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(got_it);
  EXPECT_FALSE(state.is_loaded());
  state.loaded(documents::Tracker{});
  reader.join();
  EXPECT_TRUE(got_it);
  EXPECT_TRUE(state.is_loaded());
}

}  // namespace
}  // namespace qb::app
