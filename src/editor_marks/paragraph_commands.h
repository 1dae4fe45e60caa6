#pragma once
// The command that tells the native side the book's paragraphs, in order,
// before a change by paragraph in an editor read paragraph by paragraph.

#include "app/dispatcher.h"

namespace qb::editor_marks {

app::Reply cmd_editor_paragraphs(app::App& app, const app::Args& args);

}  // namespace qb::editor_marks
