// The switcher's error words become the cases the commands word for the writer.
#include "editor/focus.h"

namespace qb::editor {

// Runs the window switcher through a replaceable function and sorts its answer into a result or a
// FocusError. enter_focus and exit_focus build the argument list, verb first, and both go through
// run_focus. The text that entering returns is what exit_focus takes as how.
FocusRunner system_focus_runner() {
  return [](const std::vector<std::string>& args) { return switch_window(system_switcher_world(), args); };
}

std::expected<std::optional<std::string>, FocusError> run_focus(const FocusRunner& runner,
                                                                const std::vector<std::string>& args) {
  const FocusAnswer answer = runner(args);
  if (!answer.error) return answer.how;
  using enum FocusError::Case;
  const std::string& error = *answer.error;
  // The texts are sentence endings, as worded puts them after "Couldn't switch to" and the view's
  // name.
  if (error == "no-window") return std::unexpected(FocusError{other, "its window didn't open in time."});
  if (error == "not-running") return std::unexpected(FocusError{other, "couldn't find the app it opened in."});
  // The permission cases carry no text, since their callers word them from the case alone.
  if (error == "automation") return std::unexpected(FocusError{automation, ""});
  if (error == "accessibility") return std::unexpected(FocusError{accessibility, ""});
  return std::unexpected(FocusError{other, error});
}

std::expected<std::optional<std::string>, FocusError> enter_focus(const FocusRunner& runner, source::Kind kind,
                                                                  const std::string& path) {
  return run_focus(runner, {"enter", std::string(source::kind_name(kind)), path});
}

std::expected<void, FocusError> exit_focus(const FocusRunner& runner, source::Kind kind, const std::string& path,
                                           const std::string& how) {
  const auto done = run_focus(runner, {"exit", std::string(source::kind_name(kind)), path, how});
  // Any text a successful exit answers with is dropped.
  if (!done) return std::unexpected(done.error());
  return {};
}

}  // namespace qb::editor
