// Tray menu items, their texts and their handlers.
#include "app/tray.h"

#include "app/app.h"
#include "app/config.h"
#include "app/window_presentation.h"
#include "update/updates.h"

namespace qb::app {

// Builds the tray and carries out what is picked in its menu. Choices reach handle_tray_item by
// id, while the tray's toggle callback goes to toggle_window. Two items are kept in the app state,
// each behind its own lock, so that their check mark and title can be changed later.
std::expected<void, std::string> build_tray(App& app, bool keep_on_top) {
  const platform::TraySetup setup{
      .id = "main",
      .tooltip = std::string(kProductName),
      .items = {{.id = "show", .title = "Show Quillbrook"},
                {.id = "keep-on-top", .title = "Keep on Top", .check = true, .checked = keep_on_top},
                {.id = "update", .title = "Check for Updates\u2026"},
                {.id = "quit", .title = "Quit Quillbrook"}},
  };
  auto items =
      app.shell().create_tray(setup, {.on_menu_item = [&app](const std::string& id) { handle_tray_item(app, id); },
                                      .on_toggle = [&app] { toggle_window(app); }});
  if (!items) return std::unexpected(items.error());
  {
    std::lock_guard hold(app.state().keep_on_top_item.lock);
    // Index 1 here and 2 below follow the order of the items in the setup above; reordering them
    // there means changing both.
    app.state().keep_on_top_item.value = (*items)[1];
  }
  std::lock_guard hold(app.state().update_item.lock);
  app.state().update_item.value = (*items)[2];
  return {};
}

void update_tray_for(App& app, const std::string& version) {
  auto& item = app.state().update_item;
  std::lock_guard hold(item.lock);
  // Until build_tray has stored the item, there is nothing to relabel.
  if (item.value) (void)item.value->set_title("Restart to Update (" + version + ")");
}

void handle_tray_item(App& app, const std::string& id) {
  if (id == "show") {
    show_window(app);
  } else if (id == "keep-on-top") {
    (void)set_keep_on_top(app, !keep_on_top_pref(app.state().dir()));
  } else if (id == "update") {
    if (update::ready(app)) {
      if (auto restarted = update::restart_to_update(app); !restarted) app.log("update: " + restarted.error());
      return;
    }
    show_window(app);
    // The check runs as a pool task; its answer or its error text goes out under the same event
    // name.
    app.pool().post([&app] {
      const auto answer = update::check(app);
      app.emit("update-status", answer ? *answer : answer.error());
    });
  } else if (id == "quit") {
    app.shell().quit(0);
  }
}

}  // namespace qb::app
