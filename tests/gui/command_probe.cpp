// Runs the program's commands through its real dispatcher and command table,
// with the real editor, accessibility and screen code, over a recording
// stand-in for the window shell: one JSON request a line on stdin, one JSON
// answer a line on stdout. The data folder (and so the log) is the one
// XDG_DATA_HOME names.
//
// Requests: {"track": path} -> the tracked path or {"err"}; {"call": name,
// "args": {...}} -> the command's answer, or {"err": text}.

#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/app.h"
#include "app/dispatcher.h"
#include "app/settings.h"
#include "documents/tracking.h"
#include "probe_app.h"
#include "support/fake_shell.h"

namespace {

using nlohmann::json;

json answer(qb::app::App& app, const json& request) {
  if (request.contains("track")) {
    const auto tracked = qb::documents::track(app, request.at("track").get<std::string>());
    if (!tracked) return {{"err", tracked.error()}};
    return {{"ok", *tracked}};
  }
  auto reply = std::make_shared<std::promise<qb::app::Reply>>();
  auto result = reply->get_future();
  const auto name = request.at("call").get<std::string>();
  if (!qb::app::dispatch(app, qb::app::command_table(), name, request.value("args", json::object()),
                         [reply](qb::app::Reply r) { reply->set_value(std::move(r)); })) {
    return {{"err", qb::app::command_not_found(name)}};
  }
  return qb::testing::probe_reply(result);
}

}  // namespace

int main() {
  qb::testing::FakeShell shell;
  qb::app::App app(shell, qb::app::settings());
  if (const auto failed = qb::testing::start_probe_app(app)) {
    std::cerr << *failed << "\n";
    return 1;
  }
  std::string line;
  while (std::getline(std::cin, line)) std::cout << answer(app, json::parse(line)).dump() << std::endl;
  return 0;
}
