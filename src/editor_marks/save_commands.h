#pragma once
// The commands that make the editor save a tracked document, and take typed
// changes back and save again. Both answer true or false only.

#include "app/dispatcher.h"

namespace qb::editor_marks {

app::Reply cmd_editor_save(app::App& app, const app::Args& args);
app::Reply cmd_editor_undo(app::App& app, const app::Args& args);

}  // namespace qb::editor_marks
