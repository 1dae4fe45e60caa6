#pragma once
// The page's Google commands: a token, forgetting it, signing out, the
// signed-in address, and the Drive request proxy.

#include "app/dispatcher.h"
#include "cloud/agent.h"

namespace qb::google {

app::Reply cmd_google_token(app::App& app, const app::Args& args);
app::Reply cmd_google_forget_token(app::App& app, const app::Args& args);
app::Reply cmd_google_sign_out(app::App& app, const app::Args& args);
app::Reply cmd_google_account(app::App& app, const app::Args& args);
app::Reply cmd_drive_request(app::App& app, const app::Args& args);

// A status and body as the panel reads them: {"status", "body"} in that order.
nlohmann::ordered_json answer_json(const DriveAnswer& answer);

}  // namespace qb::google
