#pragma once
// What the GUI tests' command probes share: the program's state over the data
// folder XDG_DATA_HOME names, loaded as at start, and a dispatched command's
// answer as the JSON a probe writes back.

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/dispatcher.h"
#include "app/settings.h"
#include "app/startup_loader.h"
#include "platform/data_folder.h"
#include "source/watch.h"

namespace qb::testing {

// Installs the state and what the program loads at start; the error text
// when there is no data folder.
inline std::optional<std::string> start_probe_app(app::App& app) {
  app.set_watch_starter(source::make_watch_starter([](const std::string&) {}));
  const auto dir = platform::application_data_folder(app.settings().bundle_identifier);
  if (!dir) return dir.error();
  std::filesystem::create_directories(*dir);
  app.install_state(std::make_unique<app::AppState>(*dir));
  app::load_and_install(app);
  return std::nullopt;
}

// {"ok": the command's answer} or {"err": its error text, or "no answer"
// after two minutes}.
inline nlohmann::json probe_reply(std::future<app::Reply>& result) {
  if (result.wait_for(std::chrono::seconds(120)) != std::future_status::ready) return {{"err", "no answer"}};
  const auto reply = result.get();
  if (!reply) return {{"err", reply.error()}};
  return {{"ok", nlohmann::json::parse(reply->dump())}};
}

}  // namespace qb::testing
