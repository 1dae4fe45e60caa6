// The command table: every command the page can call, where it runs and the
// function that answers it.
#include "app/alarms.h"
#include "app/app_commands.h"
#include "app/dispatcher.h"
#include "cloud/cloud_commands.h"
#include "cloud/google_commands.h"
#include "documents/document_commands.h"
#include "editor/focus_commands.h"
#include "editor/word_command.h"
#include "editor_marks/marks_commands.h"
#include "editor_marks/paragraph_commands.h"
#include "editor_marks/save_commands.h"
#include "editor_marks/scene_show_command.h"
#include "editor_marks/scroll_to_commands.h"
#include "editor_marks/text_commands.h"
#include "notify/notify.h"
#include "update/update_commands.h"

#include <array>

namespace qb::app {
namespace {

using enum Runs;

// Each row ties the name the page calls to the way the command runs and to its handler. The name
// is the contract with the page: a handler can be renamed freely, but a changed string leaves the
// page's calls without their row. The middle word is chosen per command, not per group:
// ext_storage_load is sync while ext_storage_save, ext_storage_read and ext_storage_update are
// async, and google_forget_token is sync beside an async google_sign_out. Both words come from
// Runs through the using enum above. The array's length is deduced from the rows, and constexpr
// has the table built at compile time, so a handler whose type does not fit Command stops the
// build.
constexpr std::array kCommands = {
    // Window, keep on top and the badge: app_commands.cpp, window_presentation.cpp
    Command{"keep_on_top", sync, cmd_keep_on_top},
    Command{"set_keep_on_top", sync, cmd_set_keep_on_top},
    Command{"set_interface_mode", sync, cmd_set_interface_mode},
    Command{"fit_badge", sync, cmd_fit_badge},
    // Storage areas and app-level commands: app_commands.cpp, storage_areas.cpp
    Command{"log_line", sync, cmd_log_line},
    Command{"ext_storage_load", sync, cmd_ext_storage_load},
    Command{"ext_storage_save", async, cmd_ext_storage_save},
    Command{"ext_storage_read", async, cmd_ext_storage_read},
    Command{"ext_storage_update", async, cmd_ext_storage_update},
    Command{"save_file", async, cmd_save_file},
    Command{"system_locale", sync, cmd_system_locale},
    Command{"setup_pending", sync, cmd_setup_pending},
    Command{"setup_done", sync, cmd_setup_done},
    Command{"open_external", sync, cmd_open_external},
    Command{"open_accessibility_settings", sync, cmd_open_accessibility_settings},
    Command{"set_ask_move", sync, cmd_set_ask_move},
    Command{"ask_new_documents", sync, cmd_ask_new_documents},
    Command{"set_ask_new_documents", sync, cmd_set_ask_new_documents},
    // Documents: documents/document_commands.cpp
    Command{"documents", async, documents::cmd_documents},
    Command{"add_document", async, documents::cmd_add_document},
    Command{"track_document", async, documents::cmd_track_document},
    Command{"remove_document", async, documents::cmd_remove_document},
    Command{"set_active_document", async, documents::cmd_set_active_document},
    Command{"open_document", async, documents::cmd_open_document},
    Command{"read_document", async, documents::cmd_read_document},
    Command{"suggest_documents", async, documents::cmd_suggest_documents},
    Command{"front_document", async, documents::cmd_front_document},
    Command{"open_files_settings", sync, documents::cmd_open_files_settings},
    // Editor integration and focus mode: editor_marks/paragraph_commands.cpp, text_commands.cpp,
    // marks_commands.cpp, scroll_to_commands.cpp, save_commands.cpp, scene_show_command.cpp,
    // editor/word_command.cpp,
    // editor/focus_commands.cpp
    Command{"enter_focus", async, editor::cmd_enter_focus},
    Command{"retry_focus", async, editor::cmd_retry_focus},
    Command{"exit_focus", async, editor::cmd_exit_focus},
    Command{"word_script", async, editor::cmd_word_script},
    Command{"editor_text", async, editor_marks::cmd_editor_text},
    Command{"editor_show_marks", sync, editor_marks::cmd_editor_show_marks},
    Command{"editor_paragraphs", sync, editor_marks::cmd_editor_paragraphs},
    Command{"editor_scroll_to", async, editor_marks::cmd_editor_scroll_to},
    Command{"editor_scroll_to_para", async, editor_marks::cmd_editor_scroll_to_para},
    Command{"scene_show", async, editor_marks::cmd_scene_show},
    Command{"editor_replace", async, cmd_not_built},
    Command{"editor_replace_para", async, cmd_not_built},
    Command{"editor_undo", async, editor_marks::cmd_editor_undo},
    Command{"editor_save", async, editor_marks::cmd_editor_save},
    Command{"accessibility_allowed", sync, editor_marks::cmd_accessibility_allowed},
    Command{"accessibility_ask", sync, editor_marks::cmd_accessibility_ask},
    // Cloud sync: cloud/google_commands.cpp, cloud/cloud_commands.cpp
    Command{"google_token", async, google::cmd_google_token},
    Command{"google_forget_token", sync, google::cmd_google_forget_token},
    Command{"google_sign_out", async, google::cmd_google_sign_out},
    Command{"google_account", sync, google::cmd_google_account},
    Command{"drive_request", async, google::cmd_drive_request},
    Command{"cloud_sign_in", async, cloud::cmd_cloud_sign_in},
    Command{"cloud_request", async, cloud::cmd_cloud_request},
    // Reminders and notifications: alarms.cpp, notify/notify.cpp
    Command{"set_alarms", sync, cmd_set_alarms},
    Command{"notify", async, notify::cmd_notify},
    // Updates and installation: update/update_commands.cpp
    Command{"check_for_updates", async, update::cmd_check_for_updates},
    Command{"update_ready", sync, update::cmd_update_ready},
    Command{"restart_to_update", sync, update::cmd_restart_to_update},
    Command{"move_offer", sync, update::cmd_move_offer},
    Command{"move_to_applications", async, update::cmd_move_to_applications},
};

// Pins the number of rows, so one lost or added by accident, in a merge for instance, stops the
// build; a deliberate change must update the number as well. The groups above add up as 4 + 14 +
// 10 + 16 + 7 + 2 + 5 = 58. Only the count is checked: swapping one row for another, or writing
// one name twice in place of another, still gives 58 and compiles.
static_assert(kCommands.size() == 58);

}  // namespace

// The table itself sits in the unnamed namespace, so other source files reach it through this
// function. The span copies nothing and owns nothing; it points at an array with static storage,
// so it stays valid for the whole run and may be kept by the caller. Rows come in the order
// written above, grouped by subject and not sorted by name, so a binary search over them would not
// work. They are constant, so reading them from several threads needs no lock.
std::span<const Command> command_table() { return kCommands; }

}  // namespace qb::app
