#pragma once
// Making the editor save a document, and waiting until the file on disk
// shows it. Editors with menus are saved through "File" › "Save"; the
// word processor read off the screen through its Save key, only while it
// shows that one document.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "editor_marks/editor_world.h"
#include "editor_marks/open_editor.h"

namespace qb::editor_marks {

struct SaveWays {
  std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
  // Why a save is held up in the editor ("editor save: ..."), for the log.
  std::function<void(const std::string&)> log = [](const std::string&) {};
};

// True when the editor saved: for an editor saved through its menu, a
// pressed Save with no dialog left waiting (even when nothing needed
// writing); for the word processor read off the screen, a changed file.
bool save(const EditorWorld& world, const std::filesystem::path& path, const SaveWays& ways);

// The screen-read word processor's save of an opened document: `undo_steps`
// Undo keys first (80 ms apart), then the Save key, into its document
// window; true when the file's time changed. False, with no key sent, unless
// exactly one of its windows shows a document.
bool keyed_save(const EditorWorld& world, const Opened& opened, const std::filesystem::path& path,
                std::uint64_t undo_steps, const SaveWays& ways);

}  // namespace qb::editor_marks
