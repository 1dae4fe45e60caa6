// Both commands run on the blocking worker they are given: a save holds it
// for a few seconds while the file is watched.
#include "editor_marks/save_commands.h"

#include <exception>
#include <functional>

#include "app/app.h"
#include "documents/path_checks.h"
#include "editor_marks/save.h"
#include "editor_marks/undo.h"

namespace qb::editor_marks {

namespace {

// Runs the save or undo against the real system; any failure on the way
// is a plain false, as the panel reads it.
bool run(app::App& app, const std::function<bool(const EditorWorld&, const SaveWays&)>& work) {
  try {
    auto world = system_world();
    world.libreoffice_as_openoffice = app.settings().libreoffice_as_openoffice;
    const SaveWays ways{.log = [&app](const std::string& line) { app.log(line); }};
    return work(world, ways);
  } catch (const std::exception& e) {
    app.log(std::string("editor save: failed: ") + e.what());
    return false;
  }
}

}  // namespace

app::Reply cmd_editor_save(app::App& app, const app::Args& args) {
  QB_TRY_ARG(path, args.text("path"));
  const auto tracked = documents::tracked_doc(app, "editor_save", path);
  if (!tracked) return false;
  return run(app, [&](const EditorWorld& world, const SaveWays& ways) { return save(world, *tracked, ways); });
}

app::Reply cmd_editor_undo(app::App& app, const app::Args& args) {
  QB_TRY_ARG(path, args.text("path"));
  QB_TRY_ARG(times, args.whole("times"));
  const auto tracked = documents::tracked_doc(app, "editor_undo", path);
  if (!tracked) return false;
  return run(app, [&](const EditorWorld& world, const SaveWays& ways) { return undo(world, *tracked, times, ways); });
}

}  // namespace qb::editor_marks
