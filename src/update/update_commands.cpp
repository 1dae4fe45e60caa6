// Thin adapters from the page's update commands to the updater.
#include "update/update_commands.h"

#include "platform/data_folder.h"
#include "platform/processes.h"
#include "update/place.h"
#include "update/updates.h"

namespace qb::update {

// Turns each page command into one updater or move call, and its outcome into a reply: text, an
// object, null or an error. The page's arguments are ignored, and both move commands work from the
// path of the running executable.
app::Reply cmd_check_for_updates(app::App& app, const app::Args&) {
  auto answer = check(app);
  if (!answer) return std::unexpected(answer.error());
  return *answer;
}

app::Reply cmd_update_ready(app::App& app, const app::Args&) {
  const auto version = ready(app);
  // Null tells the page that no version is waiting, which is a normal answer and not an error.
  if (!version) return nullptr;
  return *version;
}

app::Reply cmd_restart_to_update(app::App& app, const app::Args&) { return app::null_or(restart_to_update(app)); }

app::Reply cmd_move_offer(app::App& app, const app::Args&) {
  const auto offer = move_offer(app, platform::executable_path());
  if (!offer) return nullptr;
  return nlohmann::ordered_json{{"canUpdate", offer->can_update}};
}

app::Reply cmd_move_to_applications(app::App& app, const app::Args&) {
  return app::null_or(move_to_applications(app, platform::executable_path(), [](const std::vector<std::string>& args) {
    return platform::start_detached("/bin/sh", args);
  }));
}

}  // namespace qb::update
