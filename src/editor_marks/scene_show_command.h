#pragma once
// The command that makes Scrivener or Vellum show the part of a tracked
// document that holds a finding.

#include "app/dispatcher.h"

namespace qb::editor_marks {

app::Reply cmd_scene_show(app::App& app, const app::Args& args);

}  // namespace qb::editor_marks
