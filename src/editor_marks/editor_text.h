#pragma once
// The text the editor shows for a tracked document, read through the
// accessibility bus, or the one word that says why it cannot be read.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor_marks/editor_world.h"
#include "editor_marks/open_editor.h"

namespace qb::editor_marks {

// Exactly one of text and error; app (the editor's name) exactly with text.
// `marks` is "x11" when the editor has no window on this display (a Wayland
// session), where its text can be read but nothing placed over it.
struct EditorText {
  std::optional<std::string> text;
  std::optional<std::string> error;
  std::optional<std::string> app;
  std::optional<std::string> marks;
};

// What a reading needs besides the editor world.
struct TextReading {
  // Whether the session's accessibility bus answers.
  std::function<bool()> accessibility_on;
  // Starts the text recogniser's warm-up, the first time only; the editor
  // read off the screen asks for it at each reading.
  std::function<void()> warm_recogniser;
};

// Errors: "not-marked", "accessibility" (no accessibility bus, or the
// editor runs without publishing itself on it), "not-running", "not-open",
// "view" (no text element the program can read), "asleep" (the elements
// are there but give no text).
EditorText text(const EditorWorld& world, const TextReading& reading, std::string_view path);

// The reading once the document's window is known, by editor.
EditorText text_in(const EditorWorld& world, const TextReading& reading, const Opened& opened);

}  // namespace qb::editor_marks
