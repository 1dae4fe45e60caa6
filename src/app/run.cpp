// run: the single instance, the configuration built on a thread with a large
// stack, then the shell with the program's handlers and its event loop.
#include "app/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/config.h"
#include "app/page_requests.h"
#include "app/setup.h"
#include "app/storage_areas.h"
#include "app/window_presentation.h"
#include "documents/drops.h"
#include "platform/data_folder.h"
#include "platform/notifications.h"
#include "platform/page_files.h"
#include "platform/shell_host.h"
#include "platform/single_instance.h"
#include "source/search.h"
#include "source/watch.h"
#include "update/updater.h"

namespace qb::app {
namespace {

// Starts the program and stays in it until the shell's loop ends. It claims the single instance,
// checks for a display, builds the Config on its own thread and gives run_shell a set of handlers.
// Those handlers share run's local variables by reference, chiefly app, which the setup handler
// creates, and early_requests, which holds page requests until set-up succeeds. Unsaved storage is
// written both before a restart and after the loop.
constexpr std::size_t kConfigStackBytes = 8 * 1024 * 1024;

// The configuration is large, so it is built on a thread of its own with an
// 8 MiB stack; the caller waits for it.
Config build_config_on_large_stack(const Settings& settings) {
  // Lives on the caller's stack, which is sound because the caller joins the thread before it
  // reads the result or returns. The result starts as an error, so a thread that stored nothing
  // would be reported as a failed build.
  struct Job {
    const Settings* settings;
    std::expected<Config, std::string> result = std::unexpected(std::string("not built"));
  } job{&settings};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kConfigStackBytes);
  pthread_t thread{};
  const int created = pthread_create(
      &thread, &attributes,
      [](void* data) -> void* {
        auto* j = static_cast<Job*>(data);
        j->result = build_config(*j->settings);
        return nullptr;
      },
      &job);
  // A thread already created does not depend on its attributes, so they are released here, ahead
  // of the check, for success and failure alike.
  pthread_attr_destroy(&attributes);
  if (created != 0) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::exit(101);
  }
  pthread_join(thread, nullptr);
  if (!job.result) {
    std::fprintf(stderr, "Quillbrook's built-in configuration is broken: %s\n", job.result.error().c_str());
    std::exit(101);
  }
  return std::move(*job.result);
}

}  // namespace

int run(int, char**) {
  const Settings& config_settings = settings();

  const auto data_folder = platform::application_data_folder(config_settings.bundle_identifier);
  // When there is no data folder, the runtime folder is derived from the temporary directory
  // instead. The claim must live as long as the handlers, which use its instance.
  auto claim = platform::claim_single_instance(
      platform::runtime_folder(data_folder ? *data_folder : std::filesystem::temp_directory_path()),
      config_settings.bundle_identifier);
  // The launch was handed over, so this process ends with success before it looks for a display or
  // builds anything.
  if (claim.launch == platform::Launch::handed_over) return 0;

  if (!platform::display_available()) {
    std::fputs("Quillbrook needs a graphical display to run, and none was found (is DISPLAY set?).\n", stderr);
    return 1;
  }

  const Config config = build_config_on_large_stack(config_settings);
  if (!platform::register_page_files()) {
    std::fputs("error while starting Quillbrook\n", stderr);
    return 1;
  }

  // Stays empty until the setup handler runs, so the callbacks below test it, and mostly
  // has_state() too, before they use it.
  std::unique_ptr<App> app;
  // Storage changes a failed write kept in memory go to their files before
  // the program quits or restarts.
  const auto save_unsaved_areas = [&app] {
    if (!app || !app->has_state()) return;
    for (const auto& line : save_unsaved_ext_storage(app->state())) app->log("storage: " + line);
  };
  // Requests the page sends before set-up is done wait for it (main thread only).
  std::vector<std::tuple<std::string, nlohmann::json, platform::PageRespond>> early_requests;
  // Listening begins before the app exists; a call that arrives before the state is ready does
  // nothing.
  claim.instance->listen([&app] {
    if (app && app->has_state()) show_window(*app);
  });

  platform::ShellHandlers handlers{
      .setup = [&](platform::Shell& shell) -> platform::Status {
        app = std::make_unique<App>(shell, config_settings);
        // The updater, watch starter, search place and notifier are attached before setup() and
        // before queued requests are replayed, so a replayed command finds them in place.
        app->set_updater(update::plugin(config.updater, config.product.bundle_identifier, platform::executable_path()));
        app->set_watch_starter(source::make_watch_starter([app = app.get()](const std::string& path) {
          app->emit("document-changed", {{"path", path}});
        }));
        app->set_search_place(source::system_search_place());
        app->set_notifier(platform::make_desktop_notifier());
        auto ready = setup(*app);
        if (ready) {
          // The exchange empties the shared queue first, so the loop walks a list of its own that
          // later additions cannot disturb. Requests are replayed in the order they arrived.
          for (auto& [name, args, respond] : std::exchange(early_requests, {}))
            handle_page_request(*app, command_table(), name, std::move(args), std::move(respond));
        }
        return ready;
      },
      .page_request =
          [&app, &early_requests](const std::string& name, nlohmann::json args, platform::PageRespond respond) {
            if (!app || !app->has_state()) {
              early_requests.emplace_back(name, std::move(args), std::move(respond));
              return;
            }
            handle_page_request(*app, command_table(), name, std::move(args), std::move(respond));
          },
      .close_requested =
          [&app] {
            // A close request hides the window and leaves the program running; the result of
            // hide() is ignored on purpose.
            if (app && app->shell().main_window() != nullptr) (void)app->shell().main_window()->hide();
          },
      .window_mapped =
          [&app] {
            if (app && app->has_state()) reapply_window_state(*app);
          },
      .files_dropped =
          [&app](std::vector<std::string> paths) {
            if (app && app->has_state()) documents::track_dropped(*app, std::move(paths));
          },
      .before_restart =
          [&claim, &save_unsaved_areas] {
            // Storage is saved before the claim is released, so the files are written before a
            // successor can take over the instance.
            save_unsaved_areas();
            claim.instance->release();
          },
      .log =
          [&app](const std::string& line) {
            if (app) app->log(line);
          },
  };
  const platform::WindowSetup window{
      .title = config.window.title, .width = config.window.width, .height = config.window.height};
  // Everything in here, page_settings included, is worked out once before the shell starts.
  platform::PageSetup page{
      .page = config.window.page,
      .content_policy = config.content_policy,
      .mime_type = [](std::string_view path) { return std::string(page_mime_type(path)); },
      .page_settings = page_settings(config_settings),
#ifdef QB_DEVELOPER_EXTRAS
      .developer_extras = true,
#endif
  };
  const int status = platform::run_shell(window, page, std::move(handlers));
  // Needed here as well as in before_restart, since an ordinary end of the loop does not pass
  // through that handler.
  save_unsaved_areas();
  // Workers may still be waiting on the main thread, which has stopped:
  // end the process here rather than unwinding under them.
  std::fflush(nullptr);
  // _Exit runs no destructors or atexit handlers and need not flush stdio, hence the fflush above.
  // Clean-up placed in a destructor of run's locals would not happen on this path.
  std::_Exit(status);
}

}  // namespace qb::app
