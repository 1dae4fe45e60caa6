#pragma once
// Another program's windows, and keys, typing and clicks sent to it. The
// window system delivers input to the focused window only, so each sender
// first checks that the active window is the program's, and sends nothing
// otherwise: never into the writer's other windows.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace qb::editor_marks::ax {

struct WindowEntry {
  std::uint64_t number = 0;
  platform::ScreenRect bounds;
  bool operator==(const WindowEntry&) const = default;
};

// The process's windows on screen (mapped, not minimised, normal or dialog), front to back.
std::vector<WindowEntry> windows_of(platform::Desktop& desktop, int pid);

// Whether the active window belongs to the process.
bool active_is(platform::Desktop& desktop, int pid);

// Types the text in chunks of at most 20 UTF-16 units (one unit more rather
// than splitting a surrogate pair). Empty text sends nothing and is true.
bool type_to(platform::Desktop& desktop, int pid, const std::string& text);

// One key press. Key codes are the editor code's (6 z, 1 s, 8 c, 124 right,
// 51 delete backwards, 121 page down, 116 page up, 53 escape); Command is the
// Control key, the editors' shortcut key here. False when nothing was sent.
bool key_with(platform::Desktop& desktop, int pid, std::uint16_t key_code, bool command, bool shift);

// A click of the first button at the screen point.
bool click_to(platform::Desktop& desktop, int pid, double x, double y);

}  // namespace qb::editor_marks::ax
