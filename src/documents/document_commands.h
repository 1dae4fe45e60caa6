#pragma once
// The document commands the panel calls: thin adapters from their JSON
// arguments to the tracked list, the path checks and the reader.

#include "app/dispatcher.h"

namespace qb::documents {

app::Reply cmd_documents(app::App& app, const app::Args& args);
app::Reply cmd_add_document(app::App& app, const app::Args& args);
app::Reply cmd_track_document(app::App& app, const app::Args& args);
app::Reply cmd_remove_document(app::App& app, const app::Args& args);
app::Reply cmd_set_active_document(app::App& app, const app::Args& args);
app::Reply cmd_open_document(app::App& app, const app::Args& args);
app::Reply cmd_read_document(app::App& app, const app::Args& args);
app::Reply cmd_suggest_documents(app::App& app, const app::Args& args);
app::Reply cmd_front_document(app::App& app, const app::Args& args);
app::Reply cmd_open_files_settings(app::App& app, const app::Args& args);

}  // namespace qb::documents
