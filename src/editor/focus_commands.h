#pragma once
// Focus mode's commands: the editor switched into its focus view and back
// while the program's window is the badge.

#include <string>

#include "app/dispatcher.h"
#include "editor/focus.h"
#include "source/kind.h"

namespace qb::editor {

app::Reply cmd_enter_focus(app::App& app, const app::Args& args);
app::Reply cmd_retry_focus(app::App& app, const app::Args& args);
app::Reply cmd_exit_focus(app::App& app, const app::Args& args);

// The editor's view, named for the application that opens the kind here:
// LibreOffice opens Word's documents as well as its own.
std::string focus_view_name(source::Kind kind);

// The outcome as one log line shows it: ok, ok with the how-to-undo text,
// or the failure's case with its text, texts quoted.
std::string focus_outcome(const std::expected<std::optional<std::string>, FocusError>& outcome);

}  // namespace qb::editor
