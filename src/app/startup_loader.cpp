// Runs once at start-up on its own thread.
#include "app/startup_loader.h"

#include "app/app.h"
#include "documents/load.h"
#include "documents/tracked_list.h"
#include "util/spawn_thread.h"

namespace qb::app {

void load_and_install(App& app) {
  AppState& state = app.state();
  auto loaded = documents::load_documents(app, state.dir());
  state.loaded(std::move(loaded.tracker));
  // A failed save is made good by the next change, which saves the whole list.
  if (loaded.save_now) (void)documents::save_list(state);
}

void start_startup_loader(App& app) {
  util::spawn_thread([&app] { load_and_install(app); }).detach();
}

}  // namespace qb::app
