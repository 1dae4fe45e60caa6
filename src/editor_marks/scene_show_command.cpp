// scene_show works on the blocking worker it runs on: it may take several
// hundred milliseconds of editor requests and waits.
#include "editor_marks/scene_show_command.h"

#include "app/app.h"
#include "documents/path_checks.h"
#include "editor_marks/scene_show.h"
#include "platform/accessibility_switch.h"

namespace qb::editor_marks {

app::Reply cmd_scene_show(app::App& app, const app::Args& args) {
  QB_TRY_ARG(path, args.text("path"));
  QB_TRY_ARG(titles, args.texts("titles"));
  QB_TRY_ARG(nth, args.whole("nth"));
  const auto tracked = documents::tracked_doc(app, "scene_show", path);
  if (!tracked) return false;

  std::string outcome;
  try {
    auto world = system_world();
    outcome =
        scene_show::show(world, platform::accessibility_bus_answers, tracked->string(), titles, nth).value_or("ok");
  } catch (...) {
    outcome = "failed";
  }
  app.log("marks scene: " + outcome);
  return outcome == "ok";
}

}  // namespace qb::editor_marks
