#pragma once
// Native dialogs that answer through a callback: no nested main loop.

#include "platform/shell.h"

#include <gtk/gtk.h>

namespace qb::platform::gtk {

// Each must run on the main thread; the parent may be null.
void show_message_dialog(GtkWindow* parent, const MessageDialog& dialog, std::function<void(bool ok)> answer);
void show_save_dialog(GtkWindow* parent, const SaveDialog& dialog,
                      std::function<void(std::optional<std::string>)> answer);
void show_open_dialog(GtkWindow* parent, const OpenDialog& dialog,
                      std::function<void(std::optional<std::string>)> answer);

}  // namespace qb::platform::gtk
