#pragma once
// The page's Dropbox and OneDrive commands: a sign-in that answers the
// authorization code, and the request proxy.

#include "app/dispatcher.h"

namespace qb::cloud {

app::Reply cmd_cloud_sign_in(app::App& app, const app::Args& args);
app::Reply cmd_cloud_request(app::App& app, const app::Args& args);

}  // namespace qb::cloud
