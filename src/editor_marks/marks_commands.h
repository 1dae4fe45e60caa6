#pragma once
// The command by which the panel hands its marks to the native side.

#include "app/dispatcher.h"

namespace qb::editor_marks {

// editor_show_marks {path, marks, chars, paras?, order?}: replaces the marks
// job; answers null in every case, a refusal included.
app::Reply cmd_editor_show_marks(app::App& app, const app::Args& args);

}  // namespace qb::editor_marks
