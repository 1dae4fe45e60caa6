#pragma once
// What a document is called, and which names say something about it: an
// editor's "untitled" default, a lock file, a backup copy, a place no writer
// keeps a manuscript.

#include <filesystem>
#include <optional>
#include <string>

namespace qb::source {

// The file stem as text; "" when the path has no last component.
std::string name_of(const std::filesystem::path& path);

// Names compared as text without regard to letter case; two absent names are the same.
bool same_name(const std::optional<std::filesystem::path>& a, const std::optional<std::filesystem::path>& b);

// Whether the document still carries an editor's default name ("Untitled 3", "Document1").
bool is_untitled(const std::filesystem::path& path);

// Whether a path found by a search may be offered to the writer.
bool is_suggestible(const std::filesystem::path& path);

// Whether a Word document is a backup copy of another: "Backup of ..." or a
// name ending in the name of a document beside it. Looks at the folder.
bool is_backup_copy(const std::filesystem::path& path);

}  // namespace qb::source
