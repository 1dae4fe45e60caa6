// An indicator has no primary-click signal: its menu opens on a click. The
// secondary (middle) click reaches the indicator as a D-Bus call, which would
// only activate a visible menu item; the call is taken off the session bus
// before the indicator sees it and toggles the window instead.
#include "platform/linux/gtk_tray.h"

#include "platform/linux/main_thread.h"
#include "platform/linux/tray_icon.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <string_view>

namespace qb::platform::gtk {
namespace {

struct TrayState {
  TrayHandlers handlers;
  AppIndicator* indicator = nullptr;
};

class IndicatorItem final : public TrayItem {
 public:
  IndicatorItem(GtkWidget* item, bool check) : item_(GTK_WIDGET(g_object_ref(item))), check_(check) {}
  ~IndicatorItem() override {
    run_on_main([item = item_] { g_object_unref(item); });
  }

  void set_handler(gulong handler) { handler_ = handler; }

  Status set_title(const std::string& title) override {
    return call_on_main([&]() -> Status {
      gtk_menu_item_set_label(GTK_MENU_ITEM(item_), title.c_str());
      return {};
    });
  }

  Status set_checked(bool checked) override {
    if (!check_) return std::unexpected(std::string("not a check item"));
    return call_on_main([&]() -> Status {
      set_checked_quietly(GTK_CHECK_MENU_ITEM(item_), handler_, checked);
      return {};
    });
  }

  // Code setting the mark must not run the item's own handler, or setting it
  // would flip the preference again.
  static void set_checked_quietly(GtkCheckMenuItem* item, gulong handler, bool checked) {
    g_signal_handler_block(item, handler);
    gtk_check_menu_item_set_active(item, checked);
    g_signal_handler_unblock(item, handler);
  }

 private:
  GtkWidget* item_;
  bool check_;
  gulong handler_ = 0;
};

struct ItemActivation {
  TrayState* tray;
  std::string id;
  bool check;
  gulong handler = 0;
};

void on_item_activate(GtkMenuItem* item, gpointer data) {
  auto* activation = static_cast<ItemActivation*>(data);
  if (activation->check) {
    // The toolkit has already flipped the mark; put it back and let the
    // program set it from the preference it stores.
    auto* check_item = GTK_CHECK_MENU_ITEM(item);
    IndicatorItem::set_checked_quietly(check_item, activation->handler, !gtk_check_menu_item_get_active(check_item));
  }
  if (activation->tray->handlers.on_menu_item) activation->tray->handlers.on_menu_item(activation->id);
}

// Runs on the bus's worker thread, for every message before it is dispatched.
GDBusMessage* take_secondary_activation(GDBusConnection* connection, GDBusMessage* message, gboolean incoming,
                                        gpointer data) {
  if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return message;
  const std::string_view interface = g_dbus_message_get_interface(message) ? g_dbus_message_get_interface(message) : "";
  const std::string_view member = g_dbus_message_get_member(message) ? g_dbus_message_get_member(message) : "";
  const std::string_view path = g_dbus_message_get_path(message) ? g_dbus_message_get_path(message) : "";
  if (interface != "org.kde.StatusNotifierItem" || !path.starts_with("/org/ayatana/NotificationItem/") ||
      (member != "SecondaryActivate" && member != "XAyatanaSecondaryActivate"))
    return message;
  GDBusMessage* reply = g_dbus_message_new_method_reply(message);
  g_dbus_connection_send_message(connection, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
  g_object_unref(reply);
  g_object_unref(message);
  auto* tray = static_cast<TrayState*>(data);
  run_on_main([tray] {
    if (tray->handlers.on_toggle) tray->handlers.on_toggle();
  });
  return nullptr;
}

}  // namespace

std::expected<std::vector<std::shared_ptr<TrayItem>>, std::string> create_indicator_tray(const TraySetup& setup,
                                                                                         TrayHandlers handlers) {
  auto icon = write_tray_icon();
  if (!icon) return std::unexpected(icon.error());

  // The tray lives as long as the program.
  static TrayState tray;
  tray.handlers = std::move(handlers);
  tray.indicator =
      app_indicator_new(("quillbrook-" + setup.id).c_str(), icon->c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  if (tray.indicator == nullptr) return std::unexpected(std::string("Couldn't create the tray icon"));
  app_indicator_set_title(tray.indicator, setup.tooltip.c_str());

  GtkWidget* menu = gtk_menu_new();
  std::vector<std::shared_ptr<TrayItem>> items;
  for (const auto& item_setup : setup.items) {
    GtkWidget* item = item_setup.check ? gtk_check_menu_item_new_with_label(item_setup.title.c_str())
                                       : gtk_menu_item_new_with_label(item_setup.title.c_str());
    if (item_setup.check) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), item_setup.checked);
    auto* activation = new ItemActivation{&tray, item_setup.id, item_setup.check};  // freed with the item
    activation->handler = g_signal_connect_data(
        item, "activate", G_CALLBACK(on_item_activate), activation,
        [](gpointer data, GClosure*) { delete static_cast<ItemActivation*>(data); }, GConnectFlags(0));
    auto wrapped = std::make_shared<IndicatorItem>(item, item_setup.check);
    wrapped->set_handler(activation->handler);
    items.push_back(std::move(wrapped));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  gtk_widget_show_all(menu);
  app_indicator_set_menu(tray.indicator, GTK_MENU(menu));

  if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
    g_dbus_connection_add_filter(bus, take_secondary_activation, &tray, nullptr);
    g_object_unref(bus);  // the bus connection is shared and outlives the tray
  }
  app_indicator_set_status(tray.indicator, APP_INDICATOR_STATUS_ACTIVE);
  return items;
}

}  // namespace qb::platform::gtk
