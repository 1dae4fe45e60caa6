#pragma once
// Switching a document's window into the focus view on an X11 desktop and
// back: find the window titled by the document, bring it to the front, and
// fill the work area of its monitor with it, or give it its old frame back.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace qb::editor {

// The switcher's answer: the how-to-undo text (none: nothing to undo) after
// its work, or an error word ("no-window") or text.
struct FocusAnswer {
  std::optional<std::string> how;
  std::optional<std::string> error;

  bool operator==(const FocusAnswer&) const = default;
};

struct SwitcherWorld {
  std::shared_ptr<platform::Desktop> desktop;  // none: no desktop to switch on
  std::function<void(std::chrono::milliseconds)> sleep;
};

// The real desktop, waiting for real.
SwitcherWorld system_switcher_world();

// Runs once with "enter", the kind's name and the path, or "exit", the kind's
// name, the path and the how-to-undo text (any first argument but "enter"
// leaves). Entering leaves a full-screen or maximised window as it is (how
// none); otherwise how is {"frame":[left,top,width,height],"hid":""}, the old
// outer frame. Leaving sets that frame back; a how that is not such a text
// does nothing.
FocusAnswer switch_window(const SwitcherWorld& world, const std::vector<std::string>& args);

}  // namespace qb::editor
