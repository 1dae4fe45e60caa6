// The set-up steps in their order: data folder (and the temporary files an
// interrupted save left there), first start, preferences,
// state, window shape, tray, keep on top, the start-up loader, the
// new-document watcher, the alarms thread, the update schedule, the start page
// and the "started" log line.
#include "app/setup.h"

#include "app/alarms.h"
#include "app/app.h"
#include "app/atomic_file.h"
#include "app/prefs.h"
#include "app/startup_loader.h"
#include "app/tray.h"
#include "app/window_presentation.h"
#include "documents/new_document_watch.h"
#include "platform/data_folder.h"
#include "update/updates.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace qb::app {
namespace {

bool exists_here(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error) && !error;
}

std::optional<std::string_view> first_start_variable() {
  const char* value = std::getenv("QUILLBROOK_FIRST_START");
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

}  // namespace

bool is_first_start(const std::filesystem::path& data_folder, std::optional<std::string_view> variable) {
  const bool fresh = !exists_here(data_folder / "welcomed") && !exists_here(data_folder / "ext-local.json") &&
                     !exists_here(data_folder / "desktop.json");
  return fresh || variable == "1";
}

platform::Status setup(App& app) {
  auto dir = platform::application_data_folder(app.settings().bundle_identifier);
  if (!dir) return std::unexpected(dir.error());
  std::error_code error;
  std::filesystem::create_directories(*dir, error);
  if (error) return std::unexpected("Couldn't create " + dir->string() + ": " + error.message());
  ::chmod(dir->c_str(), 0700);  // the folder holds the writer's data and sign-in tokens
  // Nothing of ours writes here yet, and the single-instance lock keeps any
  // other copy of the program out: every temporary file found is a leftover.
  const std::size_t leftovers = remove_leftover_temp_files(*dir);

  const bool first = is_first_start(*dir, first_start_variable());
  if (!exists_here(*dir / "welcomed")) std::ofstream(*dir / "welcomed").close();
  if (first) (void)set_pref(*dir, pref_key::kSetupPending, true);

  const std::string mode = saved_interface_mode(*dir);
  const bool keep_on_top = keep_on_top_pref(*dir);

  app.install_state(std::make_unique<AppState>(*dir));
  for (const auto& note : app.settings().override_notes) app.log(note);
  if (leftovers > 0) app.log("removed " + std::to_string(leftovers) + " temporary files an interrupted save left");

  if (auto shaped = apply_interface_mode(app, mode); !shaped) return shaped;
  if (auto tray = build_tray(app, keep_on_top); !tray) return std::unexpected(tray.error());
  if (auto on_top = apply_keep_on_top(app, keep_on_top); !on_top) return on_top;

  start_startup_loader(app);
  app.keep_new_document_watch(documents::watch_for_new_documents(app));
  run_alarms(app);
  update::start(app);

  if (first) (void)app.shell().open_with_default(app.settings().start_page_url());
  app.log("started " + platform::executable_path().string() + " (built)");
  return {};
}

}  // namespace qb::app
