// The overlay over a plain window, for the GUI tests. It shows a white
// window titled "Overlay target" that counts the clicks it gets, and answers
// one JSON request a line on stdin with one JSON answer a line:
// "target" -> {number, x, y, width, height, clicks}; "show" {frame, area,
// marks, bars?, front, above?, reorder, clear} where a rectangle is
// [x, y, width, height] and a mark [x, y, width, height, colour]; "hide";
// "clear"; "cover" {x, y, width, height} shows a blue window there.
// Drawing messages are sent from the reading thread, as the follow thread
// sends them, and answered once the main thread has applied them.

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <atomic>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "editor_marks/overlay.h"
#include "platform/linux/main_thread.h"

namespace {

using nlohmann::json;
using qb::editor_marks::ColoredRect;
using qb::editor_marks::Draw;
using qb::platform::ScreenRect;

std::atomic<int> clicks{0};

ScreenRect rect_of(const json& r) { return ScreenRect{r.at(0), r.at(1), r.at(2), r.at(3)}; }

std::vector<ColoredRect> marks_of(const json& list) {
  std::vector<ColoredRect> out;
  for (const auto& m : list) out.push_back(ColoredRect{rect_of(m), m.at(4).get<std::string>()});
  return out;
}

GtkWidget* painted_window(const char* title, double red, double green, double blue) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), title);
  gtk_widget_set_app_paintable(window, TRUE);
  auto* colour = new double[3]{red, green, blue};  // lives as long as the window: for the whole run
  g_signal_connect(window, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer data) -> gboolean {
                     const auto* c = static_cast<const double*>(data);
                     cairo_set_source_rgb(cr, c[0], c[1], c[2]);
                     cairo_paint(cr);
                     return TRUE;
                   }),
                   colour);
  return window;
}

GtkWidget* target = nullptr;

void show_target() {
  target = painted_window("Overlay target", 1, 1, 1);
  gtk_window_set_default_size(GTK_WINDOW(target), 400, 300);
  gtk_window_move(GTK_WINDOW(target), 100, 100);
  gtk_widget_add_events(target, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(target, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton*, gpointer) -> gboolean {
                     ++clicks;
                     return TRUE;
                   }),
                   nullptr);
  gtk_widget_show_all(target);
}

json target_place() {
  return qb::platform::gtk::call_on_main([] {
    GdkWindow* w = gtk_widget_get_window(target);
    int x = 0, y = 0;
    gdk_window_get_origin(w, &x, &y);
    return json{{"number", GDK_WINDOW_XID(gdk_window_get_toplevel(w))},
                {"x", x},
                {"y", y},
                {"width", gdk_window_get_width(w)},
                {"height", gdk_window_get_height(w)},
                {"clicks", clicks.load()}};
  });
}

// Waits until the main thread has applied every message sent before.
void settle() {
  qb::platform::gtk::call_on_main([] { gdk_display_sync(gdk_display_get_default()); });
}

json answer(const json& request) {
  const auto op = request.value("op", "");
  if (op == "target") return target_place();
  if (op == "show") {
    Draw::Show show{.marks = marks_of(request.at("marks")),
                    .frame = rect_of(request.at("frame")),
                    .area = rect_of(request.at("area")),
                    .front = request.value("front", false),
                    .reorder = request.value("reorder", false),
                    .clear = request.value("clear", false)};
    if (request.contains("above")) show.above = request.at("above").get<std::uint64_t>();
    if (request.contains("bars")) show.bars = marks_of(request.at("bars"));
    qb::editor_marks::draw(Draw{show});
  } else if (op == "hide") {
    qb::editor_marks::draw(Draw{Draw::Hide{}});
  } else if (op == "clear") {
    qb::editor_marks::draw(Draw{Draw::Clear{}});
  } else if (op == "cover") {
    qb::platform::gtk::call_on_main([&] {
      GtkWidget* cover = painted_window("Overlay cover", 0, 0, 1);
      gtk_window_set_default_size(GTK_WINDOW(cover), request.at("width"), request.at("height"));
      gtk_window_move(GTK_WINDOW(cover), request.at("x"), request.at("y"));
      gtk_widget_show_all(cover);
    });
  } else {
    throw std::runtime_error("unknown op " + op);
  }
  settle();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  qb::platform::gtk::mark_main_thread();
  show_target();
  std::thread requests([] {
    std::string line;
    while (std::getline(std::cin, line)) {
      json reply;
      try {
        reply = {{"ok", answer(json::parse(line))}};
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
