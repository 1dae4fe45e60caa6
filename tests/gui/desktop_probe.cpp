// The desktop's windows, input and clipboard for the GUI tests, in two roles.
//
// `desktop_probe --window TITLE` shows a window with one text entry and
// answers lines on stdin: "offer" puts an image/png and a text on the
// clipboard; "copy TEXT" puts that text there; "read FORM" prints the
// clipboard's bytes in that form as hex ("none" when it has none).
//
// `desktop_probe` alone drives other programs: one JSON request a line
// ({"op": ...}), one JSON answer a line. "windows" -> every window front to
// back; "windows_of" {pid}; "active"; "activate" {id}; "type" {pid, text};
// "key" {pid, code, command, shift}; "keep" -> the kept forms as
// [name, hex]; "put_back"; "count"; "text".

#include <gtk/gtk.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "editor_marks/ax_input.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/linux/main_thread.h"

namespace {

using nlohmann::json;

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// A PNG signature and a few bytes after it, a NUL among them.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDRpicture", 24);

void offer_picture_and_text() {
  static const GtkTargetEntry kForms[] = {{const_cast<gchar*>("image/png"), 0, 0},
                                          {const_cast<gchar*>("UTF8_STRING"), 0, 1}};
  gtk_clipboard_set_with_data(
      gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), kForms, 2,
      +[](GtkClipboard*, GtkSelectionData* selection, guint info, gpointer) {
        const std::string bytes = info == 0 ? kPicture : std::string("kept words");
        gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                               reinterpret_cast<const guchar*>(bytes.data()), gint(bytes.size()));
      },
      nullptr, nullptr);
}

gboolean window_line(GIOChannel* channel, GIOCondition, gpointer) {
  gchar* raw = nullptr;
  if (g_io_channel_read_line(channel, &raw, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
    gtk_main_quit();
    return FALSE;
  }
  std::string line(raw);
  g_free(raw);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (line == "offer") {
    offer_picture_and_text();
    std::cout << "offered" << std::endl;
  } else if (line.starts_with("copy ")) {
    gtk_clipboard_set_text(clipboard, line.substr(5).c_str(), -1);
    std::cout << "copied" << std::endl;
  } else if (line.starts_with("read ")) {
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern(line.substr(5).c_str(), FALSE));
    gint length = -1;
    const guchar* bytes = data ? gtk_selection_data_get_data_with_length(data, &length) : nullptr;
    std::cout << (data && length >= 0 ? hex(std::string_view(reinterpret_cast<const char*>(bytes), length)) : "none")
              << std::endl;
    if (data) gtk_selection_data_free(data);
  }
  return TRUE;
}

int show_window(const char* title) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), title);
  gtk_window_set_default_size(GTK_WINDOW(window), 480, 120);
  GtkWidget* entry = gtk_entry_new();
  gtk_container_add(GTK_CONTAINER(window), entry);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  GIOChannel* in = g_io_channel_unix_new(0);
  g_io_add_watch(in, GIOCondition(G_IO_IN | G_IO_HUP), window_line, nullptr);
  std::cout << "ready" << std::endl;
  gtk_main();
  return 0;
}

struct Driver {
  std::shared_ptr<qb::platform::Desktop> desktop = qb::platform::session_desktop();
  std::shared_ptr<qb::platform::Clipboard> clipboard = qb::platform::session_clipboard();
  qb::platform::KeptClipboard kept;

  json answer(const json& request) {
    const auto op = request.value("op", "");
    if (op == "windows") {
      json out = json::array();
      for (const auto& w : desktop->windows()) {
        out.push_back({{"id", w.id},
                       {"pid", w.pid},
                       {"title", w.title},
                       {"hidden", w.hidden},
                       {"mapped", w.mapped},
                       {"normal", w.normal}});
      }
      return out;
    }
    if (op == "windows_of") {
      json out = json::array();
      for (const auto& w : qb::editor_marks::ax::windows_of(*desktop, request.value("pid", 0))) out.push_back(w.number);
      return out;
    }
    if (op == "active") {
      const auto active = desktop->active_window();
      return active ? json(*active) : json(nullptr);
    }
    if (op == "activate") return desktop->activate(request.value("id", std::uint64_t(0)));
    if (op == "type")
      return qb::editor_marks::ax::type_to(*desktop, request.value("pid", 0), request.value("text", ""));
    if (op == "key") {
      return qb::editor_marks::ax::key_with(*desktop, request.value("pid", 0), request.value("code", 0),
                                            request.value("command", false), request.value("shift", false));
    }
    if (op == "keep") {
      kept = clipboard->keep();
      json out = json::array();
      for (const auto& [form, bytes] : kept.forms) out.push_back({form, hex(bytes)});
      return out;
    }
    if (op == "put_back") {
      clipboard->put_back(std::move(kept));
      kept = {};
      return true;
    }
    if (op == "count") return clipboard->count();
    if (op == "text") {
      const auto text = clipboard->text();
      return text ? json(*text) : json(nullptr);
    }
    return nullptr;
  }
};

int drive() {
  qb::platform::gtk::mark_main_thread();
  std::thread requests([] {
    Driver driver;
    std::string line;
    while (std::getline(std::cin, line)) {
      json reply;
      try {
        reply = {{"ok", driver.answer(json::parse(line))}};
      } catch (const std::exception& e) {
        reply = {{"err", e.what()}};
      }
      std::cout << reply.dump() << std::endl;
    }
    qb::platform::gtk::run_on_main([] { gtk_main_quit(); });
  });
  gtk_main();
  requests.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc == 3 && std::string_view(argv[1]) == "--window") return show_window(argv[2]);
  return drive();
}
