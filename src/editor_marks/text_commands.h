#pragma once
// The commands that read the editor's text for the panel, and tell whether
// this session lets the program reach editors through accessibility.

#include "app/dispatcher.h"

namespace qb::editor_marks {

app::Reply cmd_editor_text(app::App& app, const app::Args& args);
app::Reply cmd_accessibility_allowed(app::App& app, const app::Args& args);
app::Reply cmd_accessibility_ask(app::App& app, const app::Args& args);

}  // namespace qb::editor_marks
