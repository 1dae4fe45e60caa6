// GtkDialog shown non-modally to the loop; the answer comes from "response".
#include "platform/linux/gtk_dialogs.h"

#include <memory>

namespace qb::platform::gtk {
namespace {

// Builds message, save and open dialogs and returns at once, leaving the answer to a callback.
// Each show function moves its callback into a lambda that turns GTK's response code into a bool
// or an optional path, and connect_once puts that lambda on the heap as the signal's data. When a
// response comes, on_response takes the lambda back, calls it and destroys the dialog. The dialog
// must outlive the call, because chosen_path still reads the file name from it.
template <typename Answer>
void on_response(GtkDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Answer> answer(static_cast<Answer*>(data));
  (*answer)(dialog, response);
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

template <typename Answer>
void connect_once(GtkWidget* dialog, Answer answer) {
  // Ownership passes to the signal as a raw pointer; on_response, instantiated for the same Answer
  // type, is what frees it.
  g_signal_connect(dialog, "response", G_CALLBACK(on_response<Answer>),
                   std::make_unique<Answer>(std::move(answer)).release());
}

std::optional<std::string> chosen_path(GtkDialog* dialog, gint response) {
  // Cancel and closing the window both end here, since only the accept button sends this code.
  if (response != GTK_RESPONSE_ACCEPT) return std::nullopt;
  gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
  // A chosen location without a local path has no file name and is reported like a cancelled
  // dialog.
  if (file == nullptr) return std::nullopt;
  std::string path(file);
  g_free(file);
  return path;
}

}  // namespace

void show_message_dialog(GtkWindow* parent, const MessageDialog& request, std::function<void(bool ok)> answer) {
  // The message goes in as an argument to "%s", so a percent sign in it, as in "50% done", is not
  // read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_INFO, GTK_BUTTONS_NONE,
                                             "%s", request.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
  if (!request.cancel_label.empty())
    gtk_dialog_add_button(GTK_DIALOG(dialog), request.cancel_label.c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), request.ok_label.c_str(), GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  // Closing the window sends a code other than OK, so it answers false even when there is no
  // cancel button.
  connect_once(dialog,
               [answer = std::move(answer)](GtkDialog*, gint response) { answer(response == GTK_RESPONSE_OK); });
  gtk_widget_show_all(dialog);
}

void show_save_dialog(GtkWindow* parent, const SaveDialog& request,
                      std::function<void(std::optional<std::string>)> answer) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(nullptr, parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  // GTK asks about an existing file before it sends the accept response, so the callback gets the
  // path only after the user has agreed.
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), request.suggested_name.c_str());
  connect_once(dialog, [answer = std::move(answer)](GtkDialog* d, gint response) { answer(chosen_path(d, response)); });
  gtk_widget_show_all(dialog);
}

void show_open_dialog(GtkWindow* parent, const OpenDialog& request,
                      std::function<void(std::optional<std::string>)> answer) {
  GtkWidget* dialog =
      gtk_file_chooser_dialog_new(request.title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  // Without patterns no filter is added and the chooser lists every file; with several, a file
  // matching any one of them is shown.
  if (!request.patterns.empty()) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, request.filter_name.empty() ? "Documents" : request.filter_name.c_str());
    for (const auto& pattern : request.patterns) gtk_file_filter_add_pattern(filter, pattern.c_str());
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
  }
  connect_once(dialog, [answer = std::move(answer)](GtkDialog* d, gint response) { answer(chosen_path(d, response)); });
  gtk_widget_show_all(dialog);
}

}  // namespace qb::platform::gtk
