#pragma once
// The editor's focus view: running the window switcher and reading its
// answer as the how-to-undo text or why switching failed.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/window_switcher.h"
#include "source/kind.h"

namespace qb::editor {

// Why the editor could not be switched. The two permission cases come from
// systems that ask the writer for them; the window switcher here never needs one.
struct FocusError {
  enum class Case { accessibility, automation, other };
  Case which = Case::other;
  std::string text;  // for other

  bool operator==(const FocusError&) const = default;
};

// Runs the switcher once with its arguments; the real one is switch_window
// over the session's desktop.
using FocusRunner = std::function<FocusAnswer(const std::vector<std::string>& args)>;
FocusRunner system_focus_runner();

// The switcher's answer as the how-to-undo text (none: nothing to undo) or
// the error: "no-window", "not-running", "automation" and "accessibility"
// are words for known cases, any other text is said as it is.
std::expected<std::optional<std::string>, FocusError> run_focus(const FocusRunner& runner,
                                                                const std::vector<std::string>& args);

std::expected<std::optional<std::string>, FocusError> enter_focus(const FocusRunner& runner, source::Kind kind,
                                                                  const std::string& path);
std::expected<void, FocusError> exit_focus(const FocusRunner& runner, source::Kind kind, const std::string& path,
                                           const std::string& how);

}  // namespace qb::editor
