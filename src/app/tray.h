#pragma once
// The tray icon and its four-item menu.

#include <expected>
#include <string>

namespace qb::app {

class App;

// Builds the tray; keeps the "Keep on Top" and update items in the state.
std::expected<void, std::string> build_tray(App& app, bool keep_on_top);

// Relabels the update item "Restart to Update (<version>)".
void update_tray_for(App& app, const std::string& version);

// What a menu item does, by its id.
void handle_tray_item(App& app, const std::string& id);

}  // namespace qb::app
