// The loaded flag that guards the document list.
#include "app/app_state.h"

namespace qb::app {

LockedTracker AppState::tracker() {
  {
    std::unique_lock wait(loaded_lock_);
    loaded_changed_.wait(wait, [this] { return loaded_; });
  }
  // Nothing sets `loaded_` back to false, so it still holds after the loaded lock is released.
  return LockedTracker(std::unique_lock(tracker_lock_), tracker_);
}

void AppState::loaded(documents::Tracker tracker) {
  {
    std::lock_guard hold(tracker_lock_);
    // Installed before the flag is set, so a waiter that sees the flag never gets the empty list.
    tracker_ = std::move(tracker);
  }
  {
    std::lock_guard hold(loaded_lock_);
    loaded_ = true;
  }
  loaded_changed_.notify_all();
}

bool AppState::is_loaded() {
  std::lock_guard hold(loaded_lock_);
  return loaded_;
}

}  // namespace qb::app
