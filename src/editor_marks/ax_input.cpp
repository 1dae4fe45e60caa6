// Windows of a process and input sent to it through the desktop.
#include "editor_marks/ax_input.h"

#include "util/utf16.h"

namespace qb::editor_marks::ax {

namespace {

// Turns a process id into its usable windows, and passes typing, key presses and clicks on to the
// desktop. The three senders share active_is as their gate and call it just before they send.
// Nothing is remembered between calls, so the gate judges by the desktop's state at that moment.
constexpr std::int64_t kTypingChunk = 20;

std::optional<platform::Key> key_of(std::uint16_t key_code) {
  using platform::Key;
  switch (key_code) {
    case 6: return Key::z;
    case 1: return Key::s;
    case 8: return Key::c;
    case 124: return Key::right;
    case 51: return Key::backspace;
    case 121: return Key::page_down;
    case 116: return Key::page_up;
    case 53: return Key::escape;
    default: return std::nullopt;
  }
}

}  // namespace

// Keeps the order of the desktop's own list; the follow loop relies on that when it takes the
// first entry as the process's front window.
std::vector<WindowEntry> windows_of(platform::Desktop& desktop, int pid) {
  std::vector<WindowEntry> out;
  if (pid <= 0) return out;
  for (const auto& w : desktop.windows()) {
    if (w.pid != pid || !w.mapped || w.hidden || !w.normal || w.id == 0) continue;
    out.push_back({w.id, w.frame});
  }
  return out;
}

bool active_is(platform::Desktop& desktop, int pid) {
  const auto active = desktop.active_window();
  if (!active || pid <= 0) return false;
  for (const auto& w : desktop.windows()) {
    if (w.id == *active) return w.pid == pid;
  }
  // The active window can be absent from the list; its owner is then unknown and counts as not
  // ours.
  return false;
}

bool type_to(platform::Desktop& desktop, int pid, const std::string& text) {
  if (text.empty()) return true;
  if (!active_is(desktop, pid)) return false;
  for (const auto& chunk : util::utf16_chunks(text, kTypingChunk)) {
    // A failure here leaves the earlier chunks typed, so false does not mean that the editor's
    // text is unchanged.
    if (!desktop.type(chunk)) return false;
  }
  return true;
}

bool key_with(platform::Desktop& desktop, int pid, std::uint16_t key_code, bool command, bool shift) {
  const auto key = key_of(key_code);
  if (!key || !active_is(desktop, pid)) return false;
  return desktop.key(*key, command, shift);
}

bool click_to(platform::Desktop& desktop, int pid, double x, double y) {
  if (!active_is(desktop, pid)) return false;
  return desktop.click(x, y);
}

}  // namespace qb::editor_marks::ax
