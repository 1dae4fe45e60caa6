#pragma once
// Every request the page sends: the shell's own services it may call, then
// the program's commands.

#include "app/dispatcher.h"

#include <nlohmann/json.hpp>

#include <string>

namespace qb::app {

class App;

void handle_page_request(App& app, std::span<const Command> table, const std::string& name, nlohmann::json args,
                         Respond respond);

}  // namespace qb::app
