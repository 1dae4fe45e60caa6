#pragma once
// An application handle over a fake shell and a temporary data folder, with
// a way to call commands through the real dispatcher and wait for the answer.

#include "app/app.h"
#include "app/dispatcher.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

#include <chrono>
#include <future>

namespace qb::testing {

struct TestApp {
  TempDir dir;
  FakeShell shell;
  app::Settings settings = app::default_settings();
  app::App app{shell, settings};

  TestApp() { app.install_state(std::make_unique<app::AppState>(dir.path())); }

  // Calls a command by name as the page would; an unknown name answers the shell's text.
  app::Reply call(const std::string& name, nlohmann::json args = nlohmann::json::object()) {
    auto answer = std::make_shared<std::promise<app::Reply>>();
    auto result = answer->get_future();
    const bool known = app::dispatch(app, app::command_table(), name, std::move(args),
                                     [answer](app::Reply reply) { answer->set_value(std::move(reply)); });
    if (!known) return std::unexpected(app::command_not_found(name));
    if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
      return std::unexpected(std::string("no answer within 30 s"));
    return result.get();
  }
};

}  // namespace qb::testing
