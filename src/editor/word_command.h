#pragma once
// The command that asks the writer's LibreOffice, through the document
// script, to probe, save, select in or fix a tracked document.

#include "app/dispatcher.h"

namespace qb::editor {

app::Reply cmd_word_script(app::App& app, const app::Args& args);

}  // namespace qb::editor
