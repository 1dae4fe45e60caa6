#pragma once
// Finding the editor that shows a tracked document and the window it shows
// it in, the window system's number for that window, bringing it to the
// front of its program, and waiting for the editor's text to show.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "editor_marks/ax_element.h"
#include "editor_marks/editor_world.h"
#include "editor_marks/editors.h"

namespace qb::editor_marks {

struct Opened {
  int pid = 0;
  ax::El app;
  Editor editor = Editor::Word;
  ax::El window;
};

// The editor and window showing the document, or the outcome word:
// "not-marked" (no editor opens such a file), "not-running" (none of its
// editors runs), "not-open" (one runs, but no window shows the document).
std::expected<Opened, std::string> open_editor(const EditorWorld& world, std::string_view path);

// The program's window titled by the stem, the best match of title_match
// first, in the program's order among equals.
std::optional<ax::El> find_window(const ax::El& app, std::string_view stem);

// The window system's number of the process's window: by its exact title,
// else by a frame within 2 points in x, y and width.
std::optional<std::uint64_t> window_number(const EditorWorld& world, int pid, const ax::El& window);

// Brings the window to the front of its program when another of the
// program's windows is above it.
void raise(const EditorWorld& world, int pid, const ax::El& window);

// Whether the editor shows its text, waiting a little for it, and bringing
// the editor to the front for a further while if need be (the front is given
// back to this program if it had it).
bool wake(const EditorWorld& world, Editor editor, int pid, const ax::El& window);

}  // namespace qb::editor_marks
