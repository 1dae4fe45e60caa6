// enter_focus and retry_focus run switch_editor on the worker their command
// runs on; the focus target's lock is held only to read, store or take it.
#include "editor/focus_commands.h"

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/quoted.h"
#include "app/window_presentation.h"
#include "editor/open.h"
#include "source/path_parts.h"

namespace qb::editor {
namespace {

using json = nlohmann::ordered_json;
using Outcome = std::expected<std::optional<std::string>, FocusError>;

// Switches the editor into its focus view and back while the window is a badge. cmd_enter_focus
// copies the active document's path and kind, shows the badge and calls switch_editor, which opens
// the document, runs the switcher and stores a FocusTarget. cmd_retry_focus runs switch_editor
// again for a target without undo text, and cmd_exit_focus takes the target and uses that text to
// undo the switch. A failed switch is still a normal reply, with a note for the writer.
json focus_started(const std::optional<std::string>& note, bool accessibility) {
  json reply;
  reply["note"] = note ? json(*note) : json(nullptr);
  reply["accessibility"] = accessibility;
  return reply;
}

json worded(const Outcome& outcome, source::Kind kind) {
  if (outcome) return focus_started(std::nullopt, false);
  const std::string name = focus_view_name(kind);
  switch (outcome.error().which) {
    case FocusError::Case::accessibility:
      return focus_started("For " + name + ", allow Quillbrook under Privacy & Security \u2192 Accessibility.", true);
    case FocusError::Case::automation:
      return focus_started(
          "For " + name + ", allow Quillbrook to control System Events under Privacy & Security \u2192 Automation.",
          false);
    case FocusError::Case::other: break;
  }
  return focus_started("Couldn't switch to " + name + ": " + outcome.error().text, false);
}

json switch_editor(app::App& app, const std::string& path, source::Kind kind, bool again) {
  auto& state = app.state();
  Outcome outcome;
  // A failure to open becomes an ordinary outcome, so it is logged, stored and worded like a
  // failed switch.
  if (auto opened = open(app.shell(), path); !opened)
    outcome = std::unexpected(FocusError{FocusError::Case::other, opened.error()});
  else
    outcome = enter_focus(state.focus_runner, kind, path);

  app.log(std::string("focus ") + std::string(source::kind_name(kind)) + (again ? " (again)" : "") + ": " +
          focus_outcome(outcome));
  {
    // A failed switch stores a target too, with no undo text; that is what lets cmd_retry_focus
    // find the document again.
    std::lock_guard hold(state.focus.lock);
    // A retry that ends after the writer left focus mode leaves it left.
    if (!again || state.focus.value)
      state.focus.value = app::FocusTarget{kind, path, outcome ? *outcome : std::nullopt};
  }
  return worded(outcome, kind);
}

}  // namespace

std::string focus_view_name(source::Kind kind) {
  switch (kind) {
    case source::Kind::scrivener: return "Scrivener's Composition Mode";
    case source::Kind::pages: return "Pages' focus view";
    case source::Kind::vellum: return "Vellum's focus view";
    case source::Kind::docx:
    case source::Kind::odt: break;
  }
  return "LibreOffice's focus view";
}

std::string focus_outcome(const Outcome& outcome) {
  // The outer optional says the switch worked, the inner one whether there is text for undoing it.
  if (outcome) return *outcome ? "ok " + app::quoted_literal(**outcome) : "ok";
  switch (outcome.error().which) {
    case FocusError::Case::accessibility: return "accessibility";
    case FocusError::Case::automation: return "automation";
    case FocusError::Case::other: break;
  }
  return "other " + app::quoted_literal(outcome.error().text);
}

app::Reply cmd_enter_focus(app::App& app, const app::Args&) {
  std::string path;
  source::Kind kind{};
  {
    // Path and kind are copied out because entry points into the locked list, and the lock must be
    // free before the slow work of switching.
    auto tracker = app.state().tracker();
    if (!tracker->active) return std::unexpected(std::string("Nothing tracked yet."));
    const documents::Tracked* entry = tracker->entry(*tracker->active);
    // An entry without a kind is a missing document, so there is nothing to open.
    if (entry == nullptr || !entry->kind)
      return std::unexpected("Couldn't find " + source::path_text(*tracker->active) + ".");
    path = source::path_text(entry->path);
    kind = *entry->kind;
  }
  // The badge comes first: if it fails, the editor has not been touched and no target is stored.
  if (auto badge = app::show_badge(app, true); !badge) return std::unexpected(badge.error());
  return switch_editor(app, path, kind, false);
}

app::Reply cmd_retry_focus(app::App& app, const app::Args&) {
  std::optional<app::FocusTarget> target;
  {
    auto& focus = app.state().focus;
    std::lock_guard hold(focus.lock);
    target = focus.value;
  }
  // With no target, focus mode was left or never entered; with undo text, the switch already
  // worked. Both answer like a success, without a note.
  if (!target || target->how) return focus_started(std::nullopt, false);
  return switch_editor(app, target->path, target->kind, true);
}

app::Reply cmd_exit_focus(app::App& app, const app::Args&) {
  std::optional<app::FocusTarget> target;
  {
    auto& focus = app.state().focus;
    std::lock_guard hold(focus.lock);
    // Reading and clearing under one lock means a second exit finds nothing to undo, and a retry
    // still running sees the empty value and stores no target.
    target = std::exchange(focus.value, std::nullopt);
  }
  if (auto shape = app::show_badge(app, false); !shape) return std::unexpected(shape.error());
  // Best effort: the editor left in its focus view is the writer's to undo.
  if (target && target->how) (void)exit_focus(app.state().focus_runner, target->kind, target->path, *target->how);
  return nullptr;
}

}  // namespace qb::editor
