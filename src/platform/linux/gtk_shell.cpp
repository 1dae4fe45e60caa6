// The shell on GTK 3 + WebKitGTK: one window showing the page, the tray,
// dialogs, the opener, and the event loop with its signals.
#include "platform/shell_host.h"

#include "platform/data_folder.h"

#include "platform/linux/gtk_dialogs.h"
#include "platform/linux/gtk_page.h"
#include "platform/linux/gtk_tray.h"
#include "platform/linux/gtk_window.h"
#include "platform/linux/main_thread.h"
#include "platform/linux/tray_icon.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace qb::platform {

std::string page_origin(const PageSetup& page) { return page.scheme + "://" + page.host; }

bool display_available() {
  gdk_set_allowed_backends("x11");
  return gtk_init_check(nullptr, nullptr) != FALSE;
}

namespace gtk {
namespace {

class GtkShell final : public Shell {
 public:
  GtkShell(WindowSetup window_setup, PageSetup page_setup, ShellHandlers handlers)
      : window_setup_(std::move(window_setup)), page_setup_(std::move(page_setup)), handlers_(std::move(handlers)) {}

  MainWindow* main_window() override { return main_window_.get(); }

  std::expected<std::vector<std::shared_ptr<TrayItem>>, std::string> create_tray(const TraySetup& setup,
                                                                                 TrayHandlers handlers) override {
    return call_on_main([&] { return create_indicator_tray(setup, std::move(handlers)); });
  }

  void show_message(MessageDialog dialog, std::function<void(bool)> answer) override {
    run_on_main([this, dialog = std::move(dialog), answer = std::move(answer)]() mutable {
      show_message_dialog(window_, dialog, std::move(answer));
    });
  }

  void choose_save_path(SaveDialog dialog, std::function<void(std::optional<std::string>)> answer) override {
    run_on_main([this, dialog = std::move(dialog), answer = std::move(answer)]() mutable {
      show_save_dialog(window_, dialog, std::move(answer));
    });
  }

  void choose_open_path(OpenDialog dialog, std::function<void(std::optional<std::string>)> answer) override {
    run_on_main([this, dialog = std::move(dialog), answer = std::move(answer)]() mutable {
      show_open_dialog(window_, dialog, std::move(answer));
    });
  }

  Status open_with_default(const std::string& target) override {
    return call_on_main([&]() -> Status {
      std::string uri = target;
      if (target.starts_with("/")) {
        gchar* file_uri = g_filename_to_uri(target.c_str(), nullptr, nullptr);
        if (file_uri == nullptr) return std::unexpected("Couldn't open " + target);
        uri = file_uri;
        g_free(file_uri);
      }
      GError* error = nullptr;
      if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
        std::string message = error != nullptr ? error->message : "no handler";
        g_clear_error(&error);
        return std::unexpected(message);
      }
      return {};
    });
  }

  void emit(const std::string& event, const nlohmann::ordered_json& payload) override {
    run_on_main([this, event, payload] {
      if (view_ != nullptr) deliver_event(view_, event, payload);
    });
  }

  void quit(int status) override {
    // From an idle turn of the loop, so whatever asked (a tray menu click
    // arrives as a D-Bus call) is answered before the loop ends.
    struct Quit {
      GtkShell* shell;
      int status;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
          const auto* quit = static_cast<Quit*>(data);
          quit->shell->exit_status_ = quit->status;
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        std::make_unique<Quit>(Quit{this, status}).release(), [](gpointer data) { delete static_cast<Quit*>(data); });
  }

  Status restart() override {
    if (program_.empty() || ::access(program_.c_str(), X_OK) != 0)
      return std::unexpected("Couldn't restart Quillbrook: " + program_.string() + " can't be run");
    restart_requested_ = true;
    quit(0);
    return {};
  }

  // After the loop has ended: hands the single-instance guard over and runs
  // the program file recorded at start. Returns only when that fails.
  void exec_restart() {
    if (handlers_.before_restart) handlers_.before_restart();
    const std::string program = program_.string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "Quillbrook couldn't restart itself: %s\n", std::strerror(errno));
    exit_status_ = 1;
  }

  bool restart_requested() const { return restart_requested_; }

  // Builds the window and its page, then runs set-up. Main thread.
  bool start() {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, window_setup_.title.c_str());
    gtk_window_set_default_size(window_, window_setup_.width, window_setup_.height);
    GdkPixbuf* icon = draw_glyph(32);
    gtk_window_set_icon(window_, icon);
    g_object_unref(icon);
    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);

    view_ = create_page_view(page_setup_,
                             {
                                 .request = handlers_.page_request,
                                 .open_outside = [this](const std::string& uri) { (void)open_with_default(uri); },
                                 .log =
                                     [this](const std::string& line) {
                                       if (handlers_.log) handlers_.log(line);
                                     },
                             });
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    accept_file_drops();
    main_window_ = std::make_unique<GtkMainWindow>(window_);
    // Set-up does not wait for the window manager; the window is shaped
    // again each time it is mapped (window_mapped).
    g_signal_connect(window_, "map-event", G_CALLBACK(on_map), this);
    gtk_widget_show_all(GTK_WIDGET(window_));

    if (handlers_.setup) {
      if (auto ready = handlers_.setup(*this); !ready) {
        std::fprintf(stderr, "Quillbrook couldn't start: %s\n", ready.error().c_str());
        exit_status_ = 1;
        return false;
      }
    }
    return true;
  }

  int exit_status() const { return exit_status_; }

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    if (shell->handlers_.close_requested) shell->handlers_.close_requested();
    return TRUE;  // the window is never destroyed by its close button
  }

  static gboolean on_map(GtkWidget*, GdkEvent*, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    if (shell->handlers_.window_mapped) shell->handlers_.window_mapped();
    return FALSE;
  }

  // Files dropped anywhere on the window go to the program, not to the page.
  void accept_file_drops() {
    gtk_drag_dest_unset(GTK_WIDGET(view_));
    static const GtkTargetEntry kUriList = {const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_dest_set(GTK_WIDGET(window_), GTK_DEST_DEFAULT_ALL, &kUriList, 1, GDK_ACTION_COPY);
    g_signal_connect(window_, "drag-data-received", G_CALLBACK(on_drop), this);
  }

  static void on_drop(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    gchar** uris = gtk_selection_data_get_uris(data);
    if (uris == nullptr) return;
    std::vector<std::string> paths;
    for (gchar** uri = uris; *uri != nullptr; ++uri) {
      if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
        paths.emplace_back(path);
        g_free(path);
      }
    }
    g_strfreev(uris);
    if (!paths.empty() && shell->handlers_.files_dropped) shell->handlers_.files_dropped(std::move(paths));
  }

  WindowSetup window_setup_;
  PageSetup page_setup_;
  ShellHandlers handlers_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::unique_ptr<GtkMainWindow> main_window_;
  int exit_status_ = 0;
  // The program file as it was when this process started: after an update
  // has replaced the bundle, this path names the new version, while
  // /proc/self/exe still names the old, deleted file.
  const std::filesystem::path program_ = executable_path();
  std::atomic<bool> restart_requested_ = false;
};

gboolean on_termination_signal(gpointer shell) {
  static_cast<GtkShell*>(shell)->quit(0);
  return G_SOURCE_CONTINUE;
}

}  // namespace
}  // namespace gtk

int run_shell(const WindowSetup& window, const PageSetup& page, ShellHandlers handlers) {
  gtk::mark_main_thread();
  gtk::GtkShell shell(window, page, std::move(handlers));
  g_unix_signal_add(SIGTERM, gtk::on_termination_signal, &shell);
  g_unix_signal_add(SIGINT, gtk::on_termination_signal, &shell);
  bool started = false;
  // The window is made once the loop runs, then set-up follows.
  struct Start {
    gtk::GtkShell* shell;
    bool* started;
  } start{&shell, &started};
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        auto* s = static_cast<Start*>(data);
        *s->started = s->shell->start();
        if (!*s->started) gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      &start, nullptr);
  gtk_main();
  // Replies still queued on the session bus (the tray's last answer) go out first.
  if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
  }
  if (shell.restart_requested()) shell.exec_restart();
  return shell.exit_status();
}

}  // namespace qb::platform
