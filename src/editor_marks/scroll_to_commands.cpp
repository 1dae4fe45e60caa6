// editor_scroll_to and editor_scroll_to_para: each checks the path, scrolls
// on the blocking worker it runs on, and logs the outcome with its time.
#include "editor_marks/scroll_to_commands.h"

#include <chrono>

#include "app/app.h"
#include "documents/path_checks.h"
#include "editor_marks/scroll_to.h"
#include "editor_marks/scroll_to_para.h"
#include "editor_marks/seen_scroll.h"
#include "platform/accessibility_switch.h"

namespace qb::editor_marks {

namespace {

// Built afresh for each command from the current settings. seen_scroll builds a world of its own
// and sets the same switch there, so both open the editor under the same rule.
EditorWorld world_of(app::App& app) {
  auto world = system_world();
  world.libreoffice_as_openoffice = app.settings().libreoffice_as_openoffice;
  return world;
}

ScrollWays ways() { return ScrollWays{.accessibility_on = platform::accessibility_bus_answers}; }

// The error is read only when the outcome failed, since an expected that holds a value has none to
// give.
void log_outcome(app::App& app, const std::expected<void, std::string>& outcome,
                 std::chrono::steady_clock::time_point started) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  app.log("marks scroll: " + (outcome ? std::string("ok") : outcome.error()) + " (" + std::to_string(ms.count()) +
          " ms)");
}

}  // namespace

// Replies only true or false; the failure word, such as "changed" when chars differs from the
// editor's text length, goes to the log alone.
app::Reply cmd_editor_scroll_to(app::App& app, const app::Args& args) {
  QB_TRY_ARG(path, args.text("path"));
  QB_TRY_ARG(start, args.whole("start"));
  QB_TRY_ARG(len, args.whole("len"));
  QB_TRY_ARG(chars, args.whole("chars"));
  const auto tracked = documents::tracked_doc(app, "editor_scroll_to", path);
  if (!tracked) return false;

  // Started after the path check, so the logged time covers the scroll and its waits only.
  const auto started = std::chrono::steady_clock::now();
  const auto outcome = scroll_to(world_of(app), ways(), app.state().marks, tracked->string(), start, len, chars);
  log_outcome(app, outcome, started);
  return outcome.has_value();
}

// Unlike editor_scroll_to, this replies with a word: "ok", "not-tracked" or the scroll's own
// failure word.
app::Reply cmd_editor_scroll_to_para(app::App& app, const app::Args& args) {
  QB_TRY_ARG(path, args.text("path"));
  QB_TRY_ARG(n, args.whole("n"));
  QB_TRY_ARG(text, args.text("text"));
  QB_TRY_ARG(at, args.whole("at"));
  QB_TRY_ARG(len, args.whole("len"));
  const auto tracked = documents::tracked_doc(app, "editor_scroll_to_para", path);
  if (!tracked) return "not-tracked";

  const auto started = std::chrono::steady_clock::now();
  // Called only for an editor opened as OpenOffice. Holding app by reference is enough, as
  // scroll_to_finding calls it before returning and does not keep it.
  const SeenScroll seen = [&app](std::string_view doc, std::int64_t n, const std::string& text, std::int64_t at,
                                 std::int64_t len) { return seen_scroll(app, doc, n, text, at, len); };
  const auto outcome =
      scroll_to_finding(world_of(app), ways(), ParaScrollShared{.book = app.state().book, .marks = app.state().marks},
                        seen, tracked->string(), n, text, at, len);
  log_outcome(app, outcome, started);
  return outcome ? "ok" : outcome.error();
}

}  // namespace qb::editor_marks
