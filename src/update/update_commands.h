#pragma once
// The page's update commands and the move into an applications folder.

#include "app/dispatcher.h"

namespace qb::update {

app::Reply cmd_check_for_updates(app::App& app, const app::Args& args);
app::Reply cmd_update_ready(app::App& app, const app::Args& args);
app::Reply cmd_restart_to_update(app::App& app, const app::Args& args);
app::Reply cmd_move_offer(app::App& app, const app::Args& args);
app::Reply cmd_move_to_applications(app::App& app, const app::Args& args);

}  // namespace qb::update
