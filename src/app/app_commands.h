#pragma once
// Command bodies of the application shell: storage areas, files the writer
// saves, the locale, the first-start flag, addresses, the log, preferences
// and the window.

#include "app/dispatcher.h"

#include <string>
#include <string_view>

namespace qb::app {

Reply cmd_ext_storage_load(App& app, const Args& args);
Reply cmd_ext_storage_save(App& app, const Args& args);
Reply cmd_ext_storage_read(App& app, const Args& args);
Reply cmd_ext_storage_update(App& app, const Args& args);
Reply cmd_save_file(App& app, const Args& args);
// The name the Save dialog suggests: a base name only (no "/", no control
// character, no leading or trailing dots or spaces), so a name the page sends
// can never point the dialog outside the folder the writer picks.
std::string save_base_name(std::string_view name);
Reply cmd_system_locale(App& app, const Args& args);
Reply cmd_setup_pending(App& app, const Args& args);
Reply cmd_setup_done(App& app, const Args& args);
Reply cmd_open_external(App& app, const Args& args);
Reply cmd_open_accessibility_settings(App& app, const Args& args);
Reply cmd_log_line(App& app, const Args& args);
Reply cmd_set_ask_move(App& app, const Args& args);
Reply cmd_ask_new_documents(App& app, const Args& args);
Reply cmd_set_ask_new_documents(App& app, const Args& args);

Reply cmd_keep_on_top(App& app, const Args& args);
Reply cmd_set_keep_on_top(App& app, const Args& args);
Reply cmd_set_interface_mode(App& app, const Args& args);
Reply cmd_fit_badge(App& app, const Args& args);

// The answer of a command whose part of the program is not in this build yet.
Reply cmd_not_built(App& app, const Args& args);

}  // namespace qb::app
