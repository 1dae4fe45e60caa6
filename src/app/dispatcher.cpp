// Runs a command where its table entry says and answers once.
#include "app/dispatcher.h"

#include "app/app.h"

#include <exception>

namespace qb::app {
namespace {

// Finds a command by name in the table and runs its body, at once on the calling thread or later
// on the app's pool. Both ways go through run_guarded, which turns an exception into an error
// reply, so a throwing body still answers. A true result from dispatch means the command was
// found, not that it has finished; on false, respond was not called and the caller has to answer.
Reply run_guarded(const Command& command, App& app, const Args& args) {
  try {
    return command.body(app, args);
  } catch (const std::exception& error) {
    return std::unexpected("Command " + std::string(command.name) + " failed: " + error.what());
  } catch (...) {
    return std::unexpected("Command " + std::string(command.name) + " failed");
  }
}

}  // namespace

std::string command_not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }

bool dispatch(App& app, std::span<const Command> table, const std::string& name, nlohmann::json args, Respond respond) {
  const Command* found = nullptr;
  for (const auto& command : table)
    if (command.name == name) found = &command;
  if (found == nullptr) return false;

  if (found->runs == Runs::sync) {
    respond(run_guarded(*found, app, Args(name, std::move(args))));
    return true;
  }
  // The job keeps a pointer into the table and a reference to app, so both must outlive it; name,
  // args and respond travel inside the job.
  app.pool().post([&app, found, name, args = std::move(args), respond = std::move(respond)]() mutable {
    respond(run_guarded(*found, app, Args(name, std::move(args))));
  });
  return true;
}

}  // namespace qb::app
