#pragma once
// The commands that bring the editor to a finding the writer tapped.

#include "app/dispatcher.h"

namespace qb::editor_marks {

app::Reply cmd_editor_scroll_to(app::App& app, const app::Args& args);
app::Reply cmd_editor_scroll_to_para(app::App& app, const app::Args& args);

}  // namespace qb::editor_marks
