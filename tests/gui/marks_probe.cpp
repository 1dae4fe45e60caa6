// The marks over another program's window, as the program draws them: the
// program's commands through its real dispatcher and command table, with the
// real desktop, accessibility, follow thread and overlay, over a recording
// stand-in for the window shell, and the toolkit's loop on the main thread
// (where the overlay lives and synchronous commands run). One JSON request a
// line on stdin, one JSON answer a line on stdout. The data folder (and so
// the log) is the one XDG_DATA_HOME names.
//
// Requests: {"track": path} -> the tracked path or {"err"}; {"call": name,
// "args": {...}} -> the command's answer, or {"err": text}; {"events": true}
// -> the names of the events sent to the page so far, in order;
// {"overlay": true} -> the overlay window's number (0 before it exists).

#include <gtk/gtk.h>

#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/dispatcher.h"
#include "app/settings.h"
#include "documents/tracking.h"
#include "editor_marks/overlay.h"
#include "platform/linux/main_thread.h"
#include "probe_app.h"
#include "support/fake_shell.h"

namespace {

using nlohmann::json;

json answer(qb::app::App& app, qb::testing::FakeShell& shell, const json& request) {
  if (request.contains("track")) {
    const auto tracked = qb::platform::gtk::call_on_main(
        [&] { return qb::documents::track(app, request.at("track").get<std::string>()); });
    if (!tracked) return {{"err", tracked.error()}};
    return {{"ok", *tracked}};
  }
  if (request.contains("events")) {
    json names = json::array();
    for (const auto& e : shell.events()) names.push_back(e.name);
    return {{"ok", names}};
  }
  if (request.contains("overlay")) return {{"ok", qb::editor_marks::overlay_number().load()}};
  auto reply = std::make_shared<std::promise<qb::app::Reply>>();
  auto result = reply->get_future();
  const auto name = request.at("call").get<std::string>();
  const bool found = qb::platform::gtk::call_on_main([&] {
    return qb::app::dispatch(app, qb::app::command_table(), name, request.value("args", json::object()),
                             [reply](qb::app::Reply r) { reply->set_value(std::move(r)); });
  });
  if (!found) return {{"err", qb::app::command_not_found(name)}};
  return qb::testing::probe_reply(result);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  qb::platform::gtk::mark_main_thread();
  qb::testing::FakeShell shell;
  qb::app::App app(shell, qb::app::settings());
  if (const auto failed = qb::testing::start_probe_app(app)) {
    std::cerr << *failed << "\n";
    return 1;
  }
  std::thread requests([&] {
    std::string line;
    while (std::getline(std::cin, line)) std::cout << answer(app, shell, json::parse(line)).dump() << std::endl;
    qb::platform::gtk::run_on_main([] { gtk_main_quit(); });
  });
  gtk_main();
  requests.join();
  return 0;
}
